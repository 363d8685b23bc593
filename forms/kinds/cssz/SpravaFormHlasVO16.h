#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "HlasVO": the employer's monthly statement of social-security premiums, one statement in
// the current row of the data file of the INI key "HlasVO". Adds the printed bank connection
// "BankSpojeni", prints through "HlasVO.fr3" with the alias "HlasVO", saves and mails the
// filing "pvpoj" (TGenerujPrehledOSSZ16) and copies the data file.
class TSpravaFormHlasVO16 : public TSpravaFormAbstract {
public:
    TSpravaFormHlasVO16(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLHlasVO = nullptr;
};

} // namespace forms
