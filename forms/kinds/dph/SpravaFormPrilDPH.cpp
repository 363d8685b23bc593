#include "forms/kinds/dph/SpravaFormPrilDPH.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "forms/common/NactenaData.h"
#include "forms/kinds/dph/SloupceDPH.h"
#include "forms/kinds/dph/GenerujPrilDPH.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

// The sum of "ZakladDPH" over all supply rows, each read as a whole number. The rows are walked
// through a cursor of their own, so the supply dataset keeps its current row. Raises
// std::runtime_error when the sum does not fit the 32-bit column "SumaPlneni".
std::int32_t SumaPlneni(const platform::ClientDataSet& RadkyPril)
{
    platform::ClientDataSet radky;
    radky.SetData(RadkyPril.Data());
    std::int64_t suma = 0;
    for (radky.First(); !radky.Eof(); radky.Next())
        suma += radky.FieldByName("ZakladDPH").AsInteger();
    if (suma < std::numeric_limits<std::int32_t>::min() || suma > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("Součet základů daně řádků přílohy " + platform::intToStr(suma)
                                 + " přesahuje rozsah pole 'SumaPlneni'");
    return static_cast<std::int32_t>(suma);
}

void PridejSloupceHlavy(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecInteger("SumaPlneni");
    Sloupce.PridejSloupecString("KrizekOdberatel", 1);
    Sloupce.PridejSloupecString("KrizekDodavatel", 1);
    PridejTiskObdobi(Sloupce);
}

} // namespace

TSpravaFormPrilDPH::TSpravaFormPrilDPH(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Příloha DPH", "PrilDPH.fr3", true},
                          {{"UdFirmy", "UdFirmy", &FXMLUdFirmy},
                           {"RadkyPr", "PrilDPH", &FXMLPrilDPH},
                           {"HlavaDPH", "HlavaDPH", &FXMLHlavaDPH}})
{
}

void TSpravaFormPrilDPH::Uloz(const std::string& Soubor)
{
    TGenerujPrilDPH generator;
    generator.SetDataSetUdFirmy(FXMLUdFirmy);
    generator.SetDataSetHlavaDPH(FXMLHlavaDPH);
    generator.SetDataSetPrilDPH(FXMLPrilDPH);
    generator.Generuj();
    generator.Uloz(Soubor);
}

void TSpravaFormPrilDPH::PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet)
{
    if (Soubor.DataSet == &FXMLUdFirmy)
        PripojSloupce(DataSet, PridejSloupceFirmy, SpocitejSloupceFirmy);
    else if (Soubor.DataSet == &FXMLHlavaDPH)
        PripojSloupce(DataSet, PridejSloupceHlavy,
                      [this](platform::ClientDataSet& Hlava) { HlavaDPHCalcFields(Hlava); });
}

void TSpravaFormPrilDPH::HlavaDPHCalcFields(platform::ClientDataSet& Hlava) const
{
    const std::string typ = Hlava.FieldByName("TypSHL").AsString();
    const char* const odberatel = typ.starts_with('O') ? "X" : " ";
    const char* const dodavatel = typ.starts_with('D') ? "X" : " ";
    SpocitejTiskObdobi(Hlava);
    const std::int32_t suma = SumaPlneni(NactenaData(FXMLPrilDPH));
    Hlava.FieldByName("KrizekOdberatel").SetAsString(odberatel);
    Hlava.FieldByName("KrizekDodavatel").SetAsString(dodavatel);
    Hlava.FieldByName("SumaPlneni").SetAsInteger(suma);
}

} // namespace forms
