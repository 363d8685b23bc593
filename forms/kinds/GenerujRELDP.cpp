#include "forms/kinds/GenerujRELDP.h"

#include <array>
#include <string>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/Text_p.h"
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
    Element.setAttribute("sqnr", Cislo(list, "Poradi"));
    Element.setAttribute("yer", Text(list, "Rok"));
    Element.setAttribute("typ", Presny(list, "TypELDP"));
    Element.setAttribute("dre", Datum(list, "DenOpravy"));
    Element.setAttribute("dep", Text(list, "Okres"));
    Element.setAttribute("nam", Text(list, "NazevOkresu"));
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
    Element.setAttribute("sur", Text(list, "Prijmeni"));
    Element.setAttribute("fir", Text(list, "Jmeno"));
    Element.setAttribute("tit", Text(list, "Titul"));
}

void TGenerujRELDP::ZapisAdr(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("str", Text(list, "Ulice"));
    Element.setAttribute("num", Text(list, "CP"));
    Element.setAttribute("pnu", Text(list, "PSC"));
    Element.setAttribute("cit", Text(list, "Obec"));
    Element.setAttribute("pos", Text(list, "Posta"));
    Element.setAttribute("cnt", Text(list, "Stat"));
}

void TGenerujRELDP::ZapisBirth(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("dat", Datum(list, "DenNarozeni"));
    Element.setAttribute("nam", Text(list, "RPrijmeni"));
    Element.setAttribute("cit", Text(list, "MistoNar"));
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
        vylouceneDoby += radky.FieldByName("VylDoby").AsCurrency();
        vymerovaciZaklad += radky.FieldByName("VymZaklad").AsCurrency();
        dobyOdectene += radky.FieldByName("DobyOdect").AsCurrency();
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
    Element.setAttribute("cod", Text(radky, "Kod"));
    Element.setAttribute("sre", TFunkce::LogickaDleCSSZ(radky.FieldByName("MalyRozsah").AsBoolean()));
    Element.setAttribute("fro", Datum(radky, "Od"));
    Element.setAttribute("to", Datum(radky, "Do"));
    Element.setAttribute("din", Cislo(radky, "Dny"));
    for (const auto& [atribut, sloupec] : kMesice)
        Element.setAttribute(atribut, Text(radky, sloupec));
    Element.setAttribute("inc", Castka(radky, "VymZaklad"));
    Element.setAttribute("dex", Castka(radky, "VylDoby"));
    Element.setAttribute("dar", Castka(radky, "DobyOdect"));
}

void TGenerujRELDP::ZapisComp(platform::XmlElement Element)
{
    platform::ClientDataSet& list = *FDataSetRELDP;
    Element.setAttribute("vs", Text(list, "VarSym"));
    Element.setAttribute("id", Text(list, "ICO"));
    Element.setAttribute("nam", Text(list, "Firma"));
    Element.setAttribute("cre", Datum(list, "DenVyhotov"));
    Element.setAttribute("fro", Datum(list, "DenVCOd"));
}

std::string TGenerujRELDP::Text(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return TFunkce::TextDleCSSZ(Presny(DataSet, Sloupec));
}

std::string TGenerujRELDP::Orezany(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return std::string(Orizni(Presny(DataSet, Sloupec)));
}

std::string TGenerujRELDP::Presny(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return TextSloupce(DataSet, Sloupec);
}

std::string TGenerujRELDP::Datum(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return TFunkce::DatumToFormatCSSZ(DataSet.FieldByName(Sloupec).AsDateTime());
}

std::string TGenerujRELDP::Cislo(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return TFunkce::CisloDleCSSZ(DataSet.FieldByName(Sloupec).AsInteger());
}

std::string TGenerujRELDP::Castka(platform::ClientDataSet& DataSet, const char* Sloupec)
{
    return TFunkce::CisloDleCSSZ(DataSet.FieldByName(Sloupec).AsCurrency().toDouble());
}

} // namespace forms
