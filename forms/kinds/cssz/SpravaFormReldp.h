#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"
#include "platform/dataset/DataSource.h"

namespace forms {

// "RELDP": the pension-insurance record sheets, the sheets "EvListy" (master) and their rows
// "RadkyEL" (detail), both in order of "Poradi" and linked on it. Saves and mails the filing
// "RELDP" (TGenerujRELDP); its print writes the filing as "reldp.xml" into the program's folder
// and hands it to the form filler (SpustFormFiller), in edit mode as well. The data copy holds
// every sheet and every row of every sheet.
class TSpravaFormReldp : public TSpravaFormAbstract {
public:
    TSpravaFormReldp(TfrmTiskFormular& Form, std::string CestaINI);

    void Tisk() override;
    void KopieDat() override;
    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLRELDP = nullptr;
    platform::ClientDataSet* FXMLRadkyRELDP = nullptr;
    // The link of the rows to the sheets; the window's datasets outlive it.
    platform::DataSource FdsRELDP;
};

} // namespace forms
