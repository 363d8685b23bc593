#include "forms/kinds/GenerujVykazy17.h"

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/ZapisDoXML.h"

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
    platform::ClientDataSet& firma = *FDataSetUdFirmy;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("dokument", "DP8");
    zapis.ZapisAtrNodeStr("k_uladis", "DPP");
    zapis.ZapisAtrNodeStr("c_ufo_cil", TextSloupce(firma, "CUFO"));
    zapis.ZapisAtrNodeStr("uv_rozsah_rozv", TextSloupce(firma, "RozsahRozvahy"));
    zapis.ZapisAtrNodeStr("uv_rozsah_vzz", TextSloupce(firma, "RozsahVysledovky"));
    zapis.ZapisAtrNodeDate("zdobd_od", firma.FieldByName("DatumOd").AsDateTime());
    zapis.ZapisAtrNodeDate("zdobd_do", firma.FieldByName("DatumDo").AsDateTime());
    zapis.ZapisAtrNodeInt("uv_vyhl", 500);
    zapis.ZapisAtrNodeStr("dapdpp_forma", "B");
    zapis.ZapisAtrNodeStr("typ_dapdpp", "A");
    zapis.ZapisAtrNodeInt("typ_popldpp", 1);
}

void TGenerujVykazy17::ZapisVetaP(platform::XmlElement Veta)
{
    platform::ClientDataSet& firma = *FDataSetUdFirmy;
    const std::string firmaPO = TextSloupce(firma, "FirmaPO");
    const std::string nazUlice = TextSloupce(firma, "NazUlice");
    const std::string cp = TextSloupce(firma, "CP");
    const std::string cOr = TextSloupce(firma, "COr");
    const std::string misto = TextSloupce(firma, "Misto");
    const std::string psc = TextSloupce(firma, "PSC");
    const std::string dic = TextSloupce(firma, "DIC");
    const std::string cPracUFO = TextSloupce(firma, "CPracUFO");
    const std::string opravJmeno = TextSloupce(firma, "OpravJmeno");
    const std::string opravPrijmeni = TextSloupce(firma, "OpravPrijmeni");
    const std::string postaveni = TextSloupce(firma, "Postaveni");

    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_orient", cOr);
    zapis.ZapisAtrNodeStr("c_pop", cp);
    zapis.ZapisAtrNodeStr("c_pracufo", cPracUFO);
    zapis.ZapisAtrNodeStr("dic", TFunkce::OdstranPrefixDIC(dic));
    zapis.ZapisAtrNodeStr("naz_obce", misto);
    zapis.ZapisAtrNodeStr("opr_jmeno", opravJmeno);
    zapis.ZapisAtrNodeStr("opr_postaveni", postaveni);
    zapis.ZapisAtrNodeStr("opr_prijmeni", opravPrijmeni);
    zapis.ZapisAtrNodeStr("psc", psc);
    zapis.ZapisAtrNodeStr("ulice", nazUlice);
    zapis.ZapisAtrNodeStr("zkrobchjm", firmaPO);
}

void TGenerujVykazy17::ZapisVetaUA(platform::XmlElement Veta)
{
    platform::ClientDataSet& aktiva = *FDataSetAktiva;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeInt("c_radku", aktiva.FieldByName("CisloRadku").AsInteger());
    zapis.ZapisAtrNodeCurrencyNula("kc_brutto", aktiva.FieldByName("Brutto").AsCurrency());
    zapis.ZapisAtrNodeCurrencyNula("kc_korekce", aktiva.FieldByName("Korekce").AsCurrency());
    zapis.ZapisAtrNodeCurrencyNula("kc_netto", aktiva.FieldByName("Netto").AsCurrency());
    zapis.ZapisAtrNodeCurrencyNula("kc_netto_min", aktiva.FieldByName("Minule").AsCurrency());
}

void TGenerujVykazy17::ZapisVetaUB(platform::XmlElement Veta)
{
    platform::ClientDataSet& vysledovka = *FDataSetVysledovka;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeInt("c_radku", vysledovka.FieldByName("CisloRadku").AsInteger());
    zapis.ZapisAtrNodeCurrencyNula("kc_min", vysledovka.FieldByName("Minule").AsCurrency());
    zapis.ZapisAtrNodeCurrencyNula("kc_sled", vysledovka.FieldByName("Brutto").AsCurrency());
}

void TGenerujVykazy17::ZapisVetaUD(platform::XmlElement Veta)
{
    platform::ClientDataSet& pasiva = *FDataSetPasiva;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeInt("c_radku", pasiva.FieldByName("CisloRadku").AsInteger());
    zapis.ZapisAtrNodeCurrencyNula("kc_min", pasiva.FieldByName("Minule").AsCurrency());
    zapis.ZapisAtrNodeCurrencyNula("kc_sled", pasiva.FieldByName("Netto").AsCurrency());
}

} // namespace forms
