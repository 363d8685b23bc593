#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "Vykazy": the financial statements of a company keeping double-entry books, from the data
// files "UdFirmy", "Vysledovka", "Aktiva" and "Pasiva" (INI keys of those names). Prints them
// through "Vykazy.fr3", saves and mails the filing "DPPDP8" (TGenerujVykazy17) and copies the
// four files.
class TSpravaVykazyPU17 : public TSpravaFormAbstract {
public:
    TSpravaVykazyPU17(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

private:
    platform::ClientDataSet* FXMLUdFirmy = nullptr;
    platform::ClientDataSet* FXMLVysledovka = nullptr;
    platform::ClientDataSet* FXMLAktiva = nullptr;
    platform::ClientDataSet* FXMLPasiva = nullptr;
};

} // namespace forms
