#include "forms/kinds/dph/GenerujSHlaseni.h"

#include <vector>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/VetaPisemnosti.h"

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
    static const std::vector<TSloupecVety> kVetaD = {
        {"k_uladis", "DPH", PevnyText, TZapis::Vzdy},
        {"dokument", "SHV", PevnyText, TZapis::Vzdy},
        {"mesic", "Mesic", TextSloupce, TZapis::Krome, "00"},
        {"ctvrt", "Ctvrt", TextSloupce, TZapis::Krome, "0"},
        {"rok", "Rok", TextSloupce, TZapis::Vzdy},
        {"shvies_forma", "TypSHl", TextSloupce, TZapis::Vzdy},
        {"d_poddp", "Datum", TextSloupce, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetHlavaSHl, kVetaD));
    FTypSHl = TextSloupce(*FDataSetHlavaSHl, "TypSHl");
}

void TGenerujSHlaseni::ZapisVetaP(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaP = {
        {"jmeno", "JmenoFO", TextSloupce},
        {"prijmeni", "PrijmeniFO", TextSloupce},
        {"c_pracufo", "CPracUFO", TextSloupce},
        {"titul", "TitulFO", TextSloupce},
        {"zkrobchjm", "FirmaPO", TextSloupce},
        {"dodobchjm", "Dodatek", TextSloupce},
        {"typ_ds", "Forma", TextSloupce},
        {"ulice", "NazUlice", TextSloupce},
        {"c_pop", "CP", TextSloupce},
        {"c_orient", "COr", TextSloupce},
        {"naz_obce", "Misto", TextSloupce},
        {"psc", "PSC", TextSloupce},
        {"dic", "DIC", DICBezPrefixu},
        {"c_ufo", "CUFO", TextSloupce},
        {"opr_jmeno", "OpravJmeno", TextSloupce},
        {"opr_prijmeni", "OpravPrijmeni", TextSloupce},
        {"opr_postaveni", "Postaveni", TextSloupce},
        {"zast_jmeno", "ZastJmeno", TextSloupce},
        {"zast_prijmeni", "ZastPrijmeni", TextSloupce},
        {"zast_nazev", "ZastNazev", TextSloupce},
        {"zast_typ", "ZastTyp", TextSloupce},
        {"zast_kod", "KodZastupce", TextSloupce},
        {"zast_ev_cislo", "ZastEvCislo", TextSloupce},
        {"zast_dat_nar", "ZastDatNar", TextSloupce},
        {"zast_ic", "ZastIC", ICSloupce},
        {"sest_jmeno", "SestJmeno", TextSloupce},
        {"sest_prijmeni", "SestPrijmeni", TextSloupce},
        {"sest_telef", "Telefon", TextSloupce},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetUdFirmy, kVetaP));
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
