#include "forms/kinds/cssz/GenerujRELDP.h"

#include <array>
#include <string>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "platform/format/Currency.h"

namespace forms {

namespace {

constexpr const char* kNamespaceELDP = "http://schemas.cssz.cz/ELDP09";

// The months of a row: the attribute and its column.
constexpr std::array<std::pair<const char*, const char*>, 13> kMesice = {{
    {"m1", "M01"}, {"m2", "M02"}, {"m3", "M03"}, {"m4", "M04"}, {"m5", "M05"}, {"m6", "M06"}, {"m7", "M07"},
    {"m8", "M08"}, {"m9", "M09"}, {"m10", "M10"}, {"m11", "M11"}, {"m12", "M12"}, {"m13", "M13"},
}};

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
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("sqnr", CisloCSSZ(list, "Poradi"));
    Element.setAttribute("yer", TextCSSZ(list, "Rok"));
    Element.setAttribute("typ", Presny(list, "TypELDP"));
    Element.setAttribute("dre", DatumCSSZ(list, "DenOpravy"));
    Element.setAttribute("dep", TextCSSZ(list, "Okres"));
    Element.setAttribute("nam", TextCSSZ(list, "NazevOkresu"));
    ZapisClient(Element.appendChild("client"));
    ZapisItems(Element.appendChild("items"));
    ZapisComp(Element.appendChild("comp"));
}

void TGenerujRELDP::ZapisClient(platform::XmlElement Element)
{
    Element.setAttribute("bno", Orezany(*FDataSetRELDP, "RodneCislo"));
    ZapisName(Element.appendChild("name"));
    ZapisAdr(Element.appendChild("adr"));
    ZapisBirth(Element.appendChild("birth"));
}

void TGenerujRELDP::ZapisName(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("sur", TextCSSZ(list, "Prijmeni"));
    Element.setAttribute("fir", TextCSSZ(list, "Jmeno"));
    Element.setAttribute("tit", TextCSSZ(list, "Titul"));
}

void TGenerujRELDP::ZapisAdr(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("str", TextCSSZ(list, "Ulice"));
    Element.setAttribute("num", TextCSSZ(list, "CP"));
    Element.setAttribute("pnu", TextCSSZ(list, "PSC"));
    Element.setAttribute("cit", TextCSSZ(list, "Obec"));
    Element.setAttribute("pos", TextCSSZ(list, "Posta"));
    Element.setAttribute("cnt", TextCSSZ(list, "Stat"));
}

void TGenerujRELDP::ZapisBirth(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("dat", DatumCSSZ(list, "DenNarozeni"));
    Element.setAttribute("nam", TextCSSZ(list, "RPrijmeni"));
    Element.setAttribute("cit", TextCSSZ(list, "MistoNar"));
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
    platform::ClientDataSet& radky = *FDataSetRadkyRELDP;
    Element.setAttribute("row", TFunkce::CisloDleCSSZ(Radek));
    Element.setAttribute("cod", TextCSSZ(radky, "Kod"));
    Element.setAttribute("sre", LogickaCSSZ(radky, "MalyRozsah"));
    Element.setAttribute("fro", DatumCSSZ(radky, "Od"));
    Element.setAttribute("to", DatumCSSZ(radky, "Do"));
    Element.setAttribute("din", CisloCSSZ(radky, "Dny"));
    for (const auto& [atribut, sloupec] : kMesice)
        Element.setAttribute(atribut, TextCSSZ(radky, sloupec));
    Element.setAttribute("inc", CastkaCSSZ(radky, "VymZaklad"));
    Element.setAttribute("dex", CastkaCSSZ(radky, "VylDoby"));
    Element.setAttribute("dar", CastkaCSSZ(radky, "DobyOdect"));
}

void TGenerujRELDP::ZapisComp(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("vs", TextCSSZ(list, "VarSym"));
    Element.setAttribute("id", TextCSSZ(list, "ICO"));
    Element.setAttribute("nam", TextCSSZ(list, "Firma"));
    Element.setAttribute("cre", DatumCSSZ(list, "DenVyhotov"));
    Element.setAttribute("fro", DatumCSSZ(list, "DenVCOd"));
}

} // namespace forms
