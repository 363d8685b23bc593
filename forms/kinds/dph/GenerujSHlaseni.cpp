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
        {"k_uladis", "DPH", TForma::Pevny},
        {"dokument", "SHV", TForma::Pevny},
        {"mesic", "Mesic", TForma::TextKrome, "00"},
        {"ctvrt", "Ctvrt", TForma::TextKrome, "0"},
        {"rok", "Rok", TForma::TextVzdy},
        {"shvies_forma", "TypSHl", TForma::TextVzdy},
        {"d_poddp", "Datum", TForma::TextVzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetHlavaSHl, kVetaD));
    FTypSHl = TextSloupce(*FDataSetHlavaSHl, "TypSHl");
}

void TGenerujSHlaseni::ZapisVetaP(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaP = {
        {"jmeno", "JmenoFO", TForma::Text},
        {"prijmeni", "PrijmeniFO", TForma::Text},
        {"c_pracufo", "CPracUFO", TForma::Text},
        {"titul", "TitulFO", TForma::Text},
        {"zkrobchjm", "FirmaPO", TForma::Text},
        {"dodobchjm", "Dodatek", TForma::Text},
        {"typ_ds", "Forma", TForma::Text},
        {"ulice", "NazUlice", TForma::Text},
        {"c_pop", "CP", TForma::Text},
        {"c_orient", "COr", TForma::Text},
        {"naz_obce", "Misto", TForma::Text},
        {"psc", "PSC", TForma::Text},
        {"dic", "DIC", TForma::DIC},
        {"c_ufo", "CUFO", TForma::Text},
        {"opr_jmeno", "OpravJmeno", TForma::Text},
        {"opr_prijmeni", "OpravPrijmeni", TForma::Text},
        {"opr_postaveni", "Postaveni", TForma::Text},
        {"zast_jmeno", "ZastJmeno", TForma::Text},
        {"zast_prijmeni", "ZastPrijmeni", TForma::Text},
        {"zast_nazev", "ZastNazev", TForma::Text},
        {"zast_typ", "ZastTyp", TForma::Text},
        {"zast_kod", "KodZastupce", TForma::Text},
        {"zast_ev_cislo", "ZastEvCislo", TForma::Text},
        {"zast_dat_nar", "ZastDatNar", TForma::Text},
        {"zast_ic", "ZastIC", TForma::IC},
        {"sest_jmeno", "SestJmeno", TForma::Text},
        {"sest_prijmeni", "SestPrijmeni", TForma::Text},
        {"sest_telef", "Telefon", TForma::Text},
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
