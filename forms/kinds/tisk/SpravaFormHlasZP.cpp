#include "forms/kinds/tisk/SpravaFormHlasZP.h"

#include <utility>

#include "forms/common/Orizni.h"

namespace forms {

TSpravaFormHlasZP::TSpravaFormHlasZP(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Přehled o výši pojistného", "", false},
                          {{"HlZdrPoj", "HlasZP", &FXMLHlasZP}})
{
}

void TSpravaFormHlasZP::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FPojistovna = CtiKlic(ini, "Pojistovna");
    CtiDatoveSoubory(ini);
}

void TSpravaFormHlasZP::Tisk()
{
    TiskniReport(DejNazevReportu());
}

void TSpravaFormHlasZP::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupce, SpocitejSloupce);
}

// One template per insurer; the code is not checked here, the report refuses a name with a
// path.
std::string TSpravaFormHlasZP::DejNazevReportu() const
{
    return "HlasZP" + FPojistovna + ".fr3";
}

void TSpravaFormHlasZP::PridejSloupce(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("KrizekIsRadne", 1);
    Sloupce.PridejSloupecString("KrizekIsOpravne", 1);
    Sloupce.PridejSloupecString("Obdobi", 10);
    Sloupce.PridejSloupecString("CisloDomu", 10);
}

void TSpravaFormHlasZP::SpocitejSloupce(platform::ClientDataSet& HlasZP)
{
    const auto text = [&HlasZP](const char* Sloupec) { return HlasZP.FieldByName(Sloupec).AsString(); };
    const std::string typ = text("TypHlaseni");
    const std::string mesic = text("Mesic");
    const std::string rok = text("Rok");
    const std::string cisPop = text("CisPop");
    const std::string cisOr = text("CisOr");
    HlasZP.FieldByName("KrizekIsRadne").SetAsString(typ == "R" ? "X" : "");
    HlasZP.FieldByName("KrizekIsOpravne").SetAsString(typ == "O" ? "X" : "");
    HlasZP.FieldByName("Obdobi").SetAsString(mesic + "/" + rok);
    HlasZP.FieldByName("CisloDomu").SetAsString(Orizni(cisOr).empty() ? cisPop : cisPop + "/" + cisOr);
}

} // namespace forms
