#include "forms/kinds/cssz/GenerujRELDP.h"

#include <string>
#include <vector>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/VetaPisemnosti.h"
#include "platform/format/Currency.h"

namespace forms {

namespace {

constexpr const char* kNamespaceELDP = "http://schemas.cssz.cz/ELDP09";

// The attributes of a sheet, of its client's name, address and birth, of a row of its periods
// (after its number) and of its employer.
// clang-format off
const std::vector<TSloupecVety> kEldp = {
    {"sqnr", "Poradi", CisloCSSZ, TZapis::Vzdy}, {"yer", "Rok", TextCSSZ, TZapis::Vzdy},
    {"typ", "TypELDP", TextSloupce, TZapis::Vzdy},    {"dre", "DenOpravy", DatumCSSZ, TZapis::Vzdy},
    {"dep", "Okres", TextCSSZ, TZapis::Vzdy},    {"nam", "NazevOkresu", TextCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kClient = {{"bno", "RodneCislo", OrezanyText, TZapis::Vzdy}};

const std::vector<TSloupecVety> kName = {
    {"sur", "Prijmeni", TextCSSZ, TZapis::Vzdy}, {"fir", "Jmeno", TextCSSZ, TZapis::Vzdy}, {"tit", "Titul", TextCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kAdr = {
    {"str", "Ulice", TextCSSZ, TZapis::Vzdy}, {"num", "CP", TextCSSZ, TZapis::Vzdy},    {"pnu", "PSC", TextCSSZ, TZapis::Vzdy},
    {"cit", "Obec", TextCSSZ, TZapis::Vzdy},  {"pos", "Posta", TextCSSZ, TZapis::Vzdy}, {"cnt", "Stat", TextCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kBirth = {
    {"dat", "DenNarozeni", DatumCSSZ, TZapis::Vzdy},
    {"nam", "RPrijmeni", TextCSSZ, TZapis::Vzdy},
    {"cit", "MistoNar", TextCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kRadek = {
    {"cod", "Kod", TextCSSZ, TZapis::Vzdy},     {"sre", "MalyRozsah", LogickaCSSZ, TZapis::Vzdy},
    {"fro", "Od", DatumCSSZ, TZapis::Vzdy},     {"to", "Do", DatumCSSZ, TZapis::Vzdy},
    {"din", "Dny", CisloCSSZ, TZapis::Vzdy},    {"m1", "M01", TextCSSZ, TZapis::Vzdy},
    {"m2", "M02", TextCSSZ, TZapis::Vzdy},      {"m3", "M03", TextCSSZ, TZapis::Vzdy},
    {"m4", "M04", TextCSSZ, TZapis::Vzdy},      {"m5", "M05", TextCSSZ, TZapis::Vzdy},
    {"m6", "M06", TextCSSZ, TZapis::Vzdy},      {"m7", "M07", TextCSSZ, TZapis::Vzdy},
    {"m8", "M08", TextCSSZ, TZapis::Vzdy},      {"m9", "M09", TextCSSZ, TZapis::Vzdy},
    {"m10", "M10", TextCSSZ, TZapis::Vzdy},     {"m11", "M11", TextCSSZ, TZapis::Vzdy},
    {"m12", "M12", TextCSSZ, TZapis::Vzdy},     {"m13", "M13", TextCSSZ, TZapis::Vzdy},
    {"inc", "VymZaklad", CastkaCSSZ, TZapis::Vzdy}, {"dex", "VylDoby", CastkaCSSZ, TZapis::Vzdy},
    {"dar", "DobyOdect", CastkaCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kComp = {
    {"vs", "VarSym", TextCSSZ, TZapis::Vzdy},        {"id", "ICO", TextCSSZ, TZapis::Vzdy},
    {"nam", "Firma", TextCSSZ, TZapis::Vzdy},        {"cre", "DenVyhotov", DatumCSSZ, TZapis::Vzdy},
    {"fro", "DenVCOd", DatumCSSZ, TZapis::Vzdy},
};
// clang-format on

} // namespace

void TGenerujRELDP::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& listy = NactenaData(FDataSetRELDP);
    NactenaData(FDataSetRadkyRELDP);
    platform::XmlElement koren = Dokument.createRoot("RELDP", kNamespaceELDP);
    koren.setAttribute("version", "2009,1");
    for (listy.First(); !listy.Eof(); listy.Next())
        ZapisEldp(koren.appendChild("eldp09"));
}

void TGenerujRELDP::ZapisEldp(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kEldp));
    ZapisClient(Element.appendChild("client"));
    ZapisItems(Element.appendChild("items"));
    ZapisComp(Element.appendChild("comp"));
}

void TGenerujRELDP::ZapisClient(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kClient));
    ZapisName(Element.appendChild("name"));
    ZapisAdr(Element.appendChild("adr"));
    ZapisBirth(Element.appendChild("birth"));
}

void TGenerujRELDP::ZapisName(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kName));
}

void TGenerujRELDP::ZapisAdr(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kAdr));
}

void TGenerujRELDP::ZapisBirth(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kBirth));
}

void TGenerujRELDP::ZapisItems(platform::XmlElement Element)
{
    platform::ClientDataSet& radky = *FDataSetRadkyRELDP;
    int pocet = 0;
    platform::Currency vylouceneDoby;
    platform::Currency vymerovaciZaklad;
    platform::Currency dobyOdectene;
    for (radky.First(); !radky.Eof(); radky.Next()) {
        ++pocet;
        radky.FieldByName("VylDoby").AddTo(vylouceneDoby);
        radky.FieldByName("VymZaklad").AddTo(vymerovaciZaklad);
        radky.FieldByName("DobyOdect").AddTo(dobyOdectene);
    }
    Element.setAttribute("coun", TFunkce::CisloDleCSSZ(pocet));
    Element.setAttribute("sdex", TFunkce::CisloDleCSSZ(vylouceneDoby.toDouble()));
    Element.setAttribute("sinc", TFunkce::CisloDleCSSZ(vymerovaciZaklad.toDouble()));
    Element.setAttribute("sdar", TFunkce::CisloDleCSSZ(dobyOdectene.toDouble()));
    int radek = 0;
    for (radky.First(); !radky.Eof(); radky.Next())
        ZapisRadek(++radek, Element.appendChild("t1"));
}

void TGenerujRELDP::ZapisRadek(int Radek, platform::XmlElement Element)
{
    Element.setAttribute("row", TFunkce::CisloDleCSSZ(Radek));
    ZapisVetu(Element, CtiVetu(*FDataSetRadkyRELDP, kRadek));
}

void TGenerujRELDP::ZapisComp(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetRELDP, kComp));
}

} // namespace forms
