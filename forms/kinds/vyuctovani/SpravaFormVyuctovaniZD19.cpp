#include "forms/kinds/vyuctovani/SpravaFormVyuctovaniZD19.h"

#include <utility>

#include "forms/kinds/vyuctovani/GenerujVyuctovaniZD19.h"
#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"

namespace forms {

TSpravaFormVyuctovaniZD19::TSpravaFormVyuctovaniZD19(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Vyúčtování zálohové daně", "VyZaDane.fr3", true, "Vyúčtování zálohové daně",
                           "V příloze posílám vyúčtování zálohové daně v elektronické podobě"},
                          {{"VyucZalDane", "Report", &FXMLVyucZalDane},
                           {"Zamestnanci", "", &FXMLZamestnanci},
                           {"TabPril", "TabPril", &FXMLProvozovny}})
{
}

void TSpravaFormVyuctovaniZD19::PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet)
{
    if (Soubor.DataSet == &FXMLVyucZalDane)
        PripojSloupce(DataSet, PridejSloupceVyuctovani, SpocitejSloupceVyuctovani);
}

void TSpravaFormVyuctovaniZD19::Tisk()
{
    TiskniReport("VyZaDane.fr3", {{"Report", FXMLVyucZalDane}});
    TiskniReport("PrilohaZD.fr3", {{"Firma", FXMLVyucZalDane}, {"TabPril", FXMLProvozovny}});
}

void TSpravaFormVyuctovaniZD19::Uloz(const std::string& Soubor)
{
    TGenerujVyuctovaniZD19 generator;
    generator.SetDataSetVyucZalDane(FXMLVyucZalDane);
    generator.SetDataSetZamestnanci(FXMLZamestnanci);
    generator.SetDataSetProvozovny(FXMLProvozovny);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
