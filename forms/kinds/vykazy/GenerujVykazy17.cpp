#include "forms/kinds/vykazy/GenerujVykazy17.h"

#include <vector>

#include "forms/common/NactenaData.h"
#include "forms/common/VetaPisemnosti.h"

namespace forms {

void TGenerujVykazy17::ZapisObsah(platform::XmlDocument& Dokument)
{
    NactenaData(FDataSetUdFirmy);
    platform::ClientDataSet& aktiva = NactenaData(FDataSetAktiva);
    platform::ClientDataSet& vysledovka = NactenaData(FDataSetVysledovka);
    platform::ClientDataSet& pasiva = NactenaData(FDataSetPasiva);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPPDP8");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaP(formular.appendChild("VetaP"));
    for (aktiva.First(); !aktiva.Eof(); aktiva.Next())
        ZapisVetaUA(formular.appendChild("VetaUA"));
    for (vysledovka.First(); !vysledovka.Eof(); vysledovka.Next())
        ZapisVetaUB(formular.appendChild("VetaUB"));
    for (pasiva.First(); !pasiva.Eof(); pasiva.Next())
        ZapisVetaUD(formular.appendChild("VetaUD"));
}

void TGenerujVykazy17::ZapisVetaD(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaD = {
        {"dokument", "DP8", TForma::Pevny},
        {"k_uladis", "DPP", TForma::Pevny},
        {"c_ufo_cil", "CUFO", TForma::Text},
        {"uv_rozsah_rozv", "RozsahRozvahy", TForma::Text},
        {"uv_rozsah_vzz", "RozsahVysledovky", TForma::Text},
        {"zdobd_od", "DatumOd", TForma::Datum},
        {"zdobd_do", "DatumDo", TForma::Datum},
        {"uv_vyhl", "500", TForma::Pevny},
        {"dapdpp_forma", "B", TForma::Pevny},
        {"typ_dapdpp", "A", TForma::Pevny},
        {"typ_popldpp", "1", TForma::Pevny},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetUdFirmy, kVetaD));
}

void TGenerujVykazy17::ZapisVetaP(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaP = {
        {"c_orient", "COr", TForma::Text},
        {"c_pop", "CP", TForma::Text},
        {"c_pracufo", "CPracUFO", TForma::Text},
        {"dic", "DIC", TForma::DIC},
        {"naz_obce", "Misto", TForma::Text},
        {"opr_jmeno", "OpravJmeno", TForma::Text},
        {"opr_postaveni", "Postaveni", TForma::Text},
        {"opr_prijmeni", "OpravPrijmeni", TForma::Text},
        {"psc", "PSC", TForma::Text},
        {"ulice", "NazUlice", TForma::Text},
        {"zkrobchjm", "FirmaPO", TForma::Text},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetUdFirmy, kVetaP));
}

void TGenerujVykazy17::ZapisVetaUA(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUA = {
        {"c_radku", "CisloRadku", TForma::CeleCislo},   {"kc_brutto", "Brutto", TForma::CastkaVzdy},
        {"kc_korekce", "Korekce", TForma::CastkaVzdy},  {"kc_netto", "Netto", TForma::CastkaVzdy},
        {"kc_netto_min", "Minule", TForma::CastkaVzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetAktiva, kVetaUA));
}

void TGenerujVykazy17::ZapisVetaUB(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUB = {
        {"c_radku", "CisloRadku", TForma::CeleCislo},
        {"kc_min", "Minule", TForma::CastkaVzdy},
        {"kc_sled", "Brutto", TForma::CastkaVzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetVysledovka, kVetaUB));
}

void TGenerujVykazy17::ZapisVetaUD(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUD = {
        {"c_radku", "CisloRadku", TForma::CeleCislo},
        {"kc_min", "Minule", TForma::CastkaVzdy},
        {"kc_sled", "Netto", TForma::CastkaVzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetPasiva, kVetaUD));
}

} // namespace forms
