#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "VyZaDane": the settlement of the advance tax on wages, from the data files "VyucZalDane"
// (the settlement, one row), "Zamestnanci" (the employees) and "TabPril" (the establishments).
// The settlement gets the calculated columns of the settlements (SloupceVyuctovani.h). Prints
// "VyZaDane.fr3" and, after its preview is closed, the annex "PrilohaZD.fr3"; saves and mails
// the filing "DPZVD6" (TGenerujVyuctovaniZD19) and copies the three files.
class TSpravaFormVyuctovaniZD19 : public TSpravaFormAbstract {
public:
    TSpravaFormVyuctovaniZD19(TfrmTiskFormular& Form, std::string CestaINI);

    void Tisk() override;
    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLVyucZalDane = nullptr;
    platform::ClientDataSet* FXMLZamestnanci = nullptr;
    platform::ClientDataSet* FXMLProvozovny = nullptr;
};

} // namespace forms
