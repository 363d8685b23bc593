#include "forms/kinds/vyuctovani/SpravaFormVyuctovaniSD.h"

#include <utility>

#include "forms/kinds/vyuctovani/GenerujVyuctovaniSD.h"
#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"

namespace forms {

TSpravaFormVyuctovaniSD::TSpravaFormVyuctovaniSD(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Vyúčtování srážkové daně", "VySrDane.fr3", true, "Vyúčtování srážkové daně",
                           "V příloze posílám vyúčtování srážkové daně v elektronické podobě"},
                          {{"SouborXML", "Report", &FXMLVyucSrazDane}})
{
}

void TSpravaFormVyuctovaniSD::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupceVyuctovani, SpocitejSloupceVyuctovani);
}

void TSpravaFormVyuctovaniSD::Uloz(const std::string& Soubor)
{
    TGenerujVyuctovaniSD generator;
    generator.SetDataSetVyucSrazDane(FXMLVyucSrazDane);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
