#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "SHlaseni": the EC sales list, from the data files of the company block (INI key "UdFirmy"),
// the header ("HlavaDPH") and the partner rows ("RadkySHl"). Adds to the company block the
// representative's identification "IdentifikaceZast" and name "NazevZast", prints through
// "SHlaseni.fr3" with the aliases "UdFirmy", "HlavaSHl" and "RadkySHl", saves and mails the
// filing "DPHSHV" (TGenerujSHlaseni) and copies the three files.
class TSpravaFormSHlaseni : public TSpravaFormAbstract {
public:
    TSpravaFormSHlaseni(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLUdFirmy = nullptr;
    platform::ClientDataSet* FXMLHlavaSHl = nullptr;
    platform::ClientDataSet* FXMLRadkySHl = nullptr;
};

} // namespace forms
