#include "forms/kinds/dph/SpravaFormDPH.h"

#include <utility>

#include "forms/kinds/dph/SloupceDPH.h"
#include "forms/kinds/dph/GenerujDPH.h"

namespace forms {

namespace {

void PridejSloupceHlavy(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("KrizekIsRadne", 1);
    Sloupce.PridejSloupecString("KrizekIsDodatecne", 1);
    Sloupce.PridejSloupecString("KrizekIsOpravne", 1);
    PridejTiskObdobi(Sloupce);
}

// The cross of the return's type by the first character of "Typ" ("R", "D", "O"; letter case
// counts); the other crosses, and all three for any other character, hold one blank.
void SpocitejSloupceHlavy(platform::ClientDataSet& Hlava)
{
    const std::string typ = Hlava.FieldByName("Typ").AsString();
    const char prvni = typ.empty() ? '\0' : typ.front();
    Hlava.FieldByName("KrizekIsRadne").SetAsString(prvni == 'R' ? "X" : " ");
    Hlava.FieldByName("KrizekIsDodatecne").SetAsString(prvni == 'D' ? "X" : " ");
    Hlava.FieldByName("KrizekIsOpravne").SetAsString(prvni == 'O' ? "X" : " ");
    SpocitejTiskObdobi(Hlava);
}

} // namespace

TSpravaFormDPH::TSpravaFormDPH(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(
        Form, std::move(CestaINI),
        {"Přiznání k DPH", "DPH.fr3", true, "Přiznání k DPH", "V příloze posílám přiznání k DPH v elektronické podobě"},
        {{"UdFirmy", "UdFirmy", &FXMLUdFirmy},
         {"HlavaDPH", "HlavaDPH", &FXMLHlavaDPH},
         {"TabDPH", "TabDPH", &FXMLTabDPH}})
{
}

void TSpravaFormDPH::PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet)
{
    if (Soubor.DataSet == &FXMLUdFirmy)
        PripojSloupce(DataSet, PridejSloupceFirmy, SpocitejSloupceFirmy);
    else if (Soubor.DataSet == &FXMLHlavaDPH)
        PripojSloupce(DataSet, PridejSloupceHlavy, SpocitejSloupceHlavy);
}

void TSpravaFormDPH::Uloz(const std::string& Soubor)
{
    TGenerujDPH generator;
    generator.SetDataSetUdFirmy(FXMLUdFirmy);
    generator.SetDataSetHlavaDPH(FXMLHlavaDPH);
    generator.SetDataSetTabDPH(FXMLTabDPH);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
