#include "forms/kinds/GenerujSHlaseni.h"

#include <string_view>
#include <utility>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/Text_p.h"
#include "forms/common/ZapisDoXML.h"

namespace forms {

void TGenerujSHlaseni::ZapisObsah(platform::XmlDocument& Dokument)
{
    NactenaData(FDataSetUdFirmy);
    NactenaData(FDataSetHlavaSHl);
    platform::ClientDataSet& radky = NactenaData(FDataSetRadkySHl);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPHSHV");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaP(formular.appendChild("VetaP"));
    for (radky.First(); !radky.Eof(); radky.Next())
        ZapisVetaR(formular.appendChild("VetaR"));
}

void TGenerujSHlaseni::ZapisVetaD(platform::XmlElement Veta)
{
    platform::ClientDataSet& hlava = *FDataSetHlavaSHl;
    const std::string mesic = TextSloupce(hlava, "Mesic");
    const std::string ctvrt = TextSloupce(hlava, "Ctvrt");
    const std::string rok = TextSloupce(hlava, "Rok");
    FTypSHl = TextSloupce(hlava, "TypSHl");
    const std::string datum = TextSloupce(hlava, "Datum");

    Veta.setAttribute("k_uladis", "DPH");
    Veta.setAttribute("dokument", "SHV");
    if (mesic != "00")
        Veta.setAttribute("mesic", mesic);
    if (ctvrt != "0")
        Veta.setAttribute("ctvrt", ctvrt);
    Veta.setAttribute("rok", rok);
    Veta.setAttribute("shvies_forma", FTypSHl);
    Veta.setAttribute("d_poddp", datum);
}

void TGenerujSHlaseni::ZapisVetaP(platform::XmlElement Veta)
{
    static constexpr std::pair<const char*, const char*> atributy[] = {
        {"jmeno", "JmenoFO"},         {"prijmeni", "PrijmeniFO"},     {"c_pracufo", "CPracUFO"},
        {"titul", "TitulFO"},         {"zkrobchjm", "FirmaPO"},       {"dodobchjm", "Dodatek"},
        {"typ_ds", "Forma"},          {"ulice", "NazUlice"},          {"c_pop", "CP"},
        {"c_orient", "COr"},          {"naz_obce", "Misto"},          {"psc", "PSC"},
        {"dic", "DIC"},               {"c_ufo", "CUFO"},              {"opr_jmeno", "OpravJmeno"},
        {"opr_prijmeni", "OpravPrijmeni"}, {"opr_postaveni", "Postaveni"}, {"zast_jmeno", "ZastJmeno"},
        {"zast_prijmeni", "ZastPrijmeni"}, {"zast_nazev", "ZastNazev"}, {"zast_typ", "ZastTyp"},
        {"zast_kod", "KodZastupce"},  {"zast_ev_cislo", "ZastEvCislo"}, {"zast_dat_nar", "ZastDatNar"},
        {"zast_ic", "ZastIC"},        {"sest_jmeno", "SestJmeno"},    {"sest_prijmeni", "SestPrijmeni"},
        {"sest_telef", "Telefon"},
    };
    platform::ClientDataSet& firma = *FDataSetUdFirmy;
    TZapisDoXML zapis(Veta);
    for (const auto& [atribut, sloupec] : atributy) {
        std::string text = TextSloupce(firma, sloupec);
        if (std::string_view(atribut) == "dic")
            text = TFunkce::OdstranPrefixDIC(text);
        else if (std::string_view(atribut) == "zast_ic" && Orizni(text) == "0000000000")
            continue;  // ten zeros: no company number
        zapis.ZapisAtrNodeStr(atribut, text);
    }
}

void TGenerujSHlaseni::ZapisVetaR(platform::XmlElement Veta)
{
    platform::ClientDataSet& radky = *FDataSetRadkySHl;
    const std::string stat = TextSloupce(radky, "KStat");
    const std::string vat = TextSloupce(radky, "CVat");
    const std::string plneni = TextSloupce(radky, "KPlnEU");

    Veta.setAttribute("k_stat", stat);
    Veta.setAttribute("c_vat", vat);
    Veta.setAttribute("k_pln_eu", plneni);
    if (FTypSHl == "N")
        Veta.setAttribute("k_storno", TFunkce::LogickaDleCSSZ(radky.FieldByName("KStorno").AsBoolean()));
    Veta.setAttribute("pln_pocet", CastkaPisemnosti(radky.FieldByName("PlnPocet").AsCurrency()));
    Veta.setAttribute("pln_hodnota", CastkaPisemnosti(radky.FieldByName("PlnHodnota").AsCurrency()));
}

} // namespace forms
