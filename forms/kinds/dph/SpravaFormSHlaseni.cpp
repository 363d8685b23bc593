#include "forms/kinds/dph/SpravaFormSHlaseni.h"

#include <string_view>
#include <utility>

#include "forms/common/Orizni.h"
#include "forms/common/Zastupce.h"
#include "forms/kinds/dph/GenerujSHlaseni.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

// The representative: the registration number, else characters 3 to 10 of the company number
// unless it is exactly ten zeros, else the date of birth.
std::string IdentifikaceZastupce(platform::ClientDataSet& UdFirmy)
{
    const std::string evCislo = UdFirmy.FieldByName("ZastEvCislo").AsString();
    if (!Orizni(evCislo).empty())
        return evCislo;
    const std::string ic = UdFirmy.FieldByName("ZastIC").AsString();
    if (ic != "0000000000")
        return std::string(platform::utf8Substr(ic, 2, 8));
    return UdFirmy.FieldByName("ZastDatNar").AsString();
}

void SpocitejZastupce(platform::ClientDataSet& UdFirmy)
{
    const std::string identifikace = IdentifikaceZastupce(UdFirmy);
    const std::string nazev = JmenoNeboFirma(UdFirmy);
    UdFirmy.FieldByName("IdentifikaceZast").SetAsString(identifikace);
    UdFirmy.FieldByName("NazevZast").SetAsString(nazev);
}

} // namespace

TSpravaFormSHlaseni::TSpravaFormSHlaseni(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Souhrnné hlášení", "SHlaseni.fr3", true, "Souhrnné hlášení",
                           "V příloze posílám souhrnné hlášení v elektronické podobě"},
                          {{"UdFirmy", "UdFirmy", &FXMLUdFirmy},
                           {"HlavaDPH", "HlavaSHl", &FXMLHlavaSHl},
                           {"RadkySHl", "RadkySHl", &FXMLRadkySHl}})
{
}

void TSpravaFormSHlaseni::PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet)
{
    if (Soubor.DataSet != &FXMLUdFirmy)
        return;
    PripojSloupce(
        DataSet,
        [](TProceduryDataSet& Sloupce) {
            Sloupce.PridejSloupecString("IdentifikaceZast", 70);
            Sloupce.PridejSloupecString("NazevZast", 70);
        },
        SpocitejZastupce);
}

void TSpravaFormSHlaseni::Uloz(const std::string& Soubor)
{
    TGenerujSHlaseni generator;
    generator.SetDataSetUdFirmy(FXMLUdFirmy);
    generator.SetDataSetHlavaSHl(FXMLHlavaSHl);
    generator.SetDataSetRadkySHl(FXMLRadkySHl);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
