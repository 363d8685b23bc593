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
        {"dokument", "DP8", PevnyText, TZapis::Vzdy},
        {"k_uladis", "DPP", PevnyText, TZapis::Vzdy},
        {"c_ufo_cil", "CUFO", TextSloupce},
        {"uv_rozsah_rozv", "RozsahRozvahy", TextSloupce},
        {"uv_rozsah_vzz", "RozsahVysledovky", TextSloupce},
        {"zdobd_od", "DatumOd", DatumSloupce},
        {"zdobd_do", "DatumDo", DatumSloupce},
        {"uv_vyhl", "500", PevnyText, TZapis::Vzdy},
        {"dapdpp_forma", "B", PevnyText, TZapis::Vzdy},
        {"typ_dapdpp", "A", PevnyText, TZapis::Vzdy},
        {"typ_popldpp", "1", PevnyText, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetUdFirmy, kVetaD));
}

void TGenerujVykazy17::ZapisVetaP(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaP = {
        {"c_orient", "COr", TextSloupce},
        {"c_pop", "CP", TextSloupce},
        {"c_pracufo", "CPracUFO", TextSloupce},
        {"dic", "DIC", DICBezPrefixu},
        {"naz_obce", "Misto", TextSloupce},
        {"opr_jmeno", "OpravJmeno", TextSloupce},
        {"opr_postaveni", "Postaveni", TextSloupce},
        {"opr_prijmeni", "OpravPrijmeni", TextSloupce},
        {"psc", "PSC", TextSloupce},
        {"ulice", "NazUlice", TextSloupce},
        {"zkrobchjm", "FirmaPO", TextSloupce},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetUdFirmy, kVetaP));
}

void TGenerujVykazy17::ZapisVetaUA(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUA = {
        {"c_radku", "CisloRadku", CisloSloupce},
        {"kc_brutto", "Brutto", CastkaSloupce, TZapis::Vzdy},
        {"kc_korekce", "Korekce", CastkaSloupce, TZapis::Vzdy},
        {"kc_netto", "Netto", CastkaSloupce, TZapis::Vzdy},
        {"kc_netto_min", "Minule", CastkaSloupce, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetAktiva, kVetaUA));
}

void TGenerujVykazy17::ZapisVetaUB(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUB = {
        {"c_radku", "CisloRadku", CisloSloupce},
        {"kc_min", "Minule", CastkaSloupce, TZapis::Vzdy},
        {"kc_sled", "Brutto", CastkaSloupce, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetVysledovka, kVetaUB));
}

void TGenerujVykazy17::ZapisVetaUD(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaUD = {
        {"c_radku", "CisloRadku", CisloSloupce},
        {"kc_min", "Minule", CastkaSloupce, TZapis::Vzdy},
        {"kc_sled", "Netto", CastkaSloupce, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetPasiva, kVetaUD));
}

} // namespace forms
