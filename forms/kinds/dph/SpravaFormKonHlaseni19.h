#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "KHlaseni": the VAT control statement, from the data files "UdFirmy" (the company block),
// "HlavaDPH" (the header) and "RadkyKHl" (one row per reported document, printed under the
// alias "RadkyHlaseni"). Saves and mails the filing "DPHKH1" (TGenerujKonHlaseni19) and copies
// the three files; "Tisk formuláře" stays disabled.
class TSpravaFormKonHlaseni19 : public TSpravaFormAbstract {
public:
    TSpravaFormKonHlaseni19(TfrmTiskFormular& Form, std::string CestaINI);

    void NastavFormular() override;
    void Uloz(const std::string& Soubor) override;

private:
    platform::ClientDataSet* FXMLUdFirmy = nullptr;
    platform::ClientDataSet* FXMLHlavaDPH = nullptr;
    platform::ClientDataSet* FXMLRadkyHlaseni = nullptr;
};

} // namespace forms
