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
    {"sqnr", "Poradi", TForma::CisloCSSZ}, {"yer", "Rok", TForma::TextCSSZ},
    {"typ", "TypELDP", TForma::Presny},    {"dre", "DenOpravy", TForma::DatumCSSZ},
    {"dep", "Okres", TForma::TextCSSZ},    {"nam", "NazevOkresu", TForma::TextCSSZ},
};

const std::vector<TSloupecVety> kClient = {{"bno", "RodneCislo", TForma::Orezany}};

const std::vector<TSloupecVety> kName = {
    {"sur", "Prijmeni", TForma::TextCSSZ}, {"fir", "Jmeno", TForma::TextCSSZ}, {"tit", "Titul", TForma::TextCSSZ},
};

const std::vector<TSloupecVety> kAdr = {
    {"str", "Ulice", TForma::TextCSSZ}, {"num", "CP", TForma::TextCSSZ},    {"pnu", "PSC", TForma::TextCSSZ},
    {"cit", "Obec", TForma::TextCSSZ},  {"pos", "Posta", TForma::TextCSSZ}, {"cnt", "Stat", TForma::TextCSSZ},
};

const std::vector<TSloupecVety> kBirth = {
    {"dat", "DenNarozeni", TForma::DatumCSSZ},
    {"nam", "RPrijmeni", TForma::TextCSSZ},
    {"cit", "MistoNar", TForma::TextCSSZ},
};

const std::vector<TSloupecVety> kRadek = {
    {"cod", "Kod", TForma::TextCSSZ},     {"sre", "MalyRozsah", TForma::LogickaCSSZ},
    {"fro", "Od", TForma::DatumCSSZ},     {"to", "Do", TForma::DatumCSSZ},
    {"din", "Dny", TForma::CisloCSSZ},    {"m1", "M01", TForma::TextCSSZ},
    {"m2", "M02", TForma::TextCSSZ},      {"m3", "M03", TForma::TextCSSZ},
    {"m4", "M04", TForma::TextCSSZ},      {"m5", "M05", TForma::TextCSSZ},
    {"m6", "M06", TForma::TextCSSZ},      {"m7", "M07", TForma::TextCSSZ},
    {"m8", "M08", TForma::TextCSSZ},      {"m9", "M09", TForma::TextCSSZ},
    {"m10", "M10", TForma::TextCSSZ},     {"m11", "M11", TForma::TextCSSZ},
    {"m12", "M12", TForma::TextCSSZ},     {"m13", "M13", TForma::TextCSSZ},
    {"inc", "VymZaklad", TForma::CastkaCSSZ}, {"dex", "VylDoby", TForma::CastkaCSSZ},
    {"dar", "DobyOdect", TForma::CastkaCSSZ},
};

const std::vector<TSloupecVety> kComp = {
    {"vs", "VarSym", TForma::TextCSSZ},        {"id", "ICO", TForma::TextCSSZ},
    {"nam", "Firma", TForma::TextCSSZ},        {"cre", "DenVyhotov", TForma::DatumCSSZ},
    {"fro", "DenVCOd", TForma::DatumCSSZ},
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
