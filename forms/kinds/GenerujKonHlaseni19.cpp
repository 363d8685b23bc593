#include "forms/kinds/GenerujKonHlaseni19.h"

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/ZapisDoXML.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

// Pocet characters of the UTF-8 text from its character Od on (fewer where the text ends).
std::string_view Znaky(std::string_view Text, std::size_t Od, std::size_t Pocet)
{
    const std::string_view zbytek = platform::utf8Skip(Text, Od);
    return zbytek.substr(0, zbytek.size() - platform::utf8Skip(zbytek, Pocet).size());
}

platform::Currency Castka(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsCurrency();
}

platform::DateTime Datum(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsDateTime();
}

int Cislo(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsInteger();
}

} // namespace

void TGenerujKonHlaseni19::ZapisObsah(platform::XmlDocument& Dokument)
{
    NactenaData(FDataSetUdFirmy);
    NactenaData(FDataSetHlavaDPH);
    NactenaData(FDataSetRadkyHlaseni);
    FCelkem1 = FCelkem2 = FCelkem40 = FCelkem41 = FCelkem25 = FCelkem10 = FCelkem11 = FCelkemA2 = {};

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPHKH1");
    Dokument.root()->setAttribute("verzeSW", "2019.09.30");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaP(formular.appendChild("VetaP"));
    ZapisOddil(formular, "A1", &TGenerujKonHlaseni19::ZapisVetaA1);
    ZapisOddil(formular, "A2", &TGenerujKonHlaseni19::ZapisVetaA2);
    ZapisOddil(formular, "A3", &TGenerujKonHlaseni19::ZapisVetaA3);
    ZapisOddil(formular, "A4", &TGenerujKonHlaseni19::ZapisVetaA4);
    ZapisVetaA5(formular.appendChild("VetaA5"));
    ZapisOddil(formular, "B1", &TGenerujKonHlaseni19::ZapisVetaB1);
    ZapisOddil(formular, "B2", &TGenerujKonHlaseni19::ZapisVetaB2);
    ZapisVetaB3(formular.appendChild("VetaB3"));
    ZapisVetaC(formular.appendChild("VetaC"));
}

void TGenerujKonHlaseni19::ZapisOddil(platform::XmlElement Formular, std::string_view Oddil, TZapisVety Zapis)
{
    platform::ClientDataSet& radky = *FDataSetRadkyHlaseni;
    const std::string veta = "Veta" + std::string(Oddil);
    for (radky.First(); !radky.Eof(); radky.Next())
        if (TextSloupce(radky, "OddilDPH") == Oddil)
            (this->*Zapis)(Formular.appendChild(veta));
}

TGenerujKonHlaseni19::TSouctyOddilu TGenerujKonHlaseni19::SectiOddil(std::string_view Oddil)
{
    platform::ClientDataSet& radky = *FDataSetRadkyHlaseni;
    TSouctyOddilu soucty;
    for (radky.First(); !radky.Eof(); radky.Next()) {
        if (TextSloupce(radky, "OddilDPH") != Oddil)
            continue;
        soucty.DPH1 += Castka(radky, "DPH1");
        soucty.DPH2 += Castka(radky, "DPH2");
        soucty.DPH3 += Castka(radky, "DPH3");
        soucty.Zaklad1 += Castka(radky, "Zaklad1");
        soucty.Zaklad2 += Castka(radky, "Zaklad2");
        soucty.Zaklad3 += Castka(radky, "Zaklad3");
    }
    return soucty;
}

void TGenerujKonHlaseni19::ZapisSoucty(platform::XmlElement Veta, const TSouctyOddilu& Soucty)
{
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeCurrency("dan1", Soucty.DPH1);
    zapis.ZapisAtrNodeCurrency("dan2", Soucty.DPH2);
    zapis.ZapisAtrNodeCurrency("dan3", Soucty.DPH3);
    zapis.ZapisAtrNodeCurrency("zakl_dane1", Soucty.Zaklad1);
    zapis.ZapisAtrNodeCurrency("zakl_dane2", Soucty.Zaklad2);
    zapis.ZapisAtrNodeCurrency("zakl_dane3", Soucty.Zaklad3);
}

void TGenerujKonHlaseni19::ZapisVetaD(platform::XmlElement Veta)
{
    platform::ClientDataSet& hlava = *FDataSetHlavaDPH;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_jed_vyzvy", TextSloupce(hlava, "VyzvaFU"));
    zapis.ZapisAtrNodeInt("ctvrt", Cislo(hlava, "Ctvrt"));
    zapis.ZapisAtrNodeDate("d_poddp", Datum(hlava, "Datum"));
    zapis.ZapisAtrNodeDate("d_zjist", Datum(hlava, "DenZjisteni"));
    zapis.ZapisAtrNodeStr("dokument", "KH1");
    zapis.ZapisAtrNodeStr("k_uladis", "DPH");
    zapis.ZapisAtrNodeStr("khdph_forma", PrevedFormuPodani(TextSloupce(hlava, "TypKHl")));
    zapis.ZapisAtrNodeInt("mesic", Cislo(hlava, "Mesic"));
    zapis.ZapisAtrNodeInt("rok", Cislo(hlava, "Rok"));
    zapis.ZapisAtrNodeDate("zdobd_do", Datum(hlava, "DatumDo"));
    zapis.ZapisAtrNodeDate("zdobd_od", Datum(hlava, "DatumOd"));
}

void TGenerujKonHlaseni19::ZapisVetaP(platform::XmlElement Veta)
{
    platform::ClientDataSet& firma = *FDataSetUdFirmy;
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_orient", TextSloupce(firma, "COr"));
    zapis.ZapisAtrNodeInt("c_pop", platform::strToIntDef(TextSloupce(firma, "CP"), 0));
    zapis.ZapisAtrNodeInt("c_pracufo", Cislo(firma, "CPracUFO"));
    zapis.ZapisAtrNodeStr("c_telef", TextSloupce(firma, "TelFirmy"));
    zapis.ZapisAtrNodeInt("c_ufo", Cislo(firma, "CUFO"));
    zapis.ZapisAtrNodeStr("dic", TFunkce::OdstranPrefixDIC(TextSloupce(firma, "DIC")));
    zapis.ZapisAtrNodeStr("email", TextSloupce(firma, "EMail"));
    zapis.ZapisAtrNodeStr("id_dats", TextSloupce(firma, "DatSchranka"));
    zapis.ZapisAtrNodeStr("jmeno", TextSloupce(firma, "JmenoFO"));
    zapis.ZapisAtrNodeStr("naz_obce", TextSloupce(firma, "Misto"));
    zapis.ZapisAtrNodeStr("opr_jmeno", TextSloupce(firma, "OpravJmeno"));
    zapis.ZapisAtrNodeStr("opr_postaveni", TextSloupce(firma, "Postaveni"));
    zapis.ZapisAtrNodeStr("opr_prijmeni", TextSloupce(firma, "OpravPrijmeni"));
    zapis.ZapisAtrNodeStr("prijmeni", TextSloupce(firma, "PrijmeniFO"));
    zapis.ZapisAtrNodeStr("psc", TextSloupce(firma, "PSC"));
    zapis.ZapisAtrNodeStr("sest_jmeno", TextSloupce(firma, "SestJmeno"));
    zapis.ZapisAtrNodeStr("sest_prijmeni", TextSloupce(firma, "SestPrijmeni"));
    zapis.ZapisAtrNodeStr("sest_telef", TextSloupce(firma, "Telefon"));
    zapis.ZapisAtrNodeStr("stat", TextSloupce(firma, "Stat"));
    zapis.ZapisAtrNodeStr("titul", TextSloupce(firma, "TitulFO"));
    zapis.ZapisAtrNodeStr("typ_ds", TextSloupce(firma, "Forma"));
    zapis.ZapisAtrNodeStr("ulice", TextSloupce(firma, "NazUlice"));
    zapis.ZapisAtrNodeDate("zast_dat_nar", Datum(firma, "ZastDatNar"));
    zapis.ZapisAtrNodeStr("zast_ev_cislo", TextSloupce(firma, "ZastEvCislo"));
    zapis.ZapisAtrNodeStr("zast_ic", TFunkce::LeftTrimZnak(U'0', TextSloupce(firma, "ZastIC")));
    zapis.ZapisAtrNodeStr("zast_jmeno", TextSloupce(firma, "ZastJmeno"));
    zapis.ZapisAtrNodeStr("zast_kod", TextSloupce(firma, "KodZastupce"));
    zapis.ZapisAtrNodeStr("zast_nazev", TextSloupce(firma, "ZastNazev"));
    zapis.ZapisAtrNodeStr("zast_prijmeni", TextSloupce(firma, "ZastPrijmeni"));
    zapis.ZapisAtrNodeStr("zast_typ", TextSloupce(firma, "ZastTyp"));
    zapis.ZapisAtrNodeStr("zkrobchjm", TextSloupce(firma, "FirmaPO"));
}

void TGenerujKonHlaseni19::ZapisVetaA1(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const platform::Currency zaklad1 = Castka(radek, "Zaklad1");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeStr("dic_odb", TFunkce::OdstranPrefixDIC(TextSloupce(radek, "DIC")));
    zapis.ZapisAtrNodeDate("duzp", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeInt("kod_pred_pl", platform::strToInt(TextSloupce(radek, "KodDPH")));
    zapis.ZapisAtrNodeCurrency("zakl_dane1", zaklad1);
    FCelkem25 += zaklad1;
}

void TGenerujKonHlaseni19::ZapisVetaA2(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const std::string dic = TextSloupce(radek, "DIC");
    const platform::Currency zaklad1 = Castka(radek, "Zaklad1");
    const platform::Currency zaklad2 = Castka(radek, "Zaklad2");
    const platform::Currency zaklad3 = Castka(radek, "Zaklad3");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeCurrency("dan1", Castka(radek, "DPH1"));
    zapis.ZapisAtrNodeCurrency("dan2", Castka(radek, "DPH2"));
    zapis.ZapisAtrNodeCurrency("dan3", Castka(radek, "DPH3"));
    zapis.ZapisAtrNodeDate("dppd", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeStr("k_stat", KodStatuDIC(dic));
    zapis.ZapisAtrNodeStr("vatid_dod", TFunkce::OdstranPrefixDIC(dic));
    zapis.ZapisAtrNodeCurrency("zakl_dane1", zaklad1);
    zapis.ZapisAtrNodeCurrency("zakl_dane2", zaklad2);
    zapis.ZapisAtrNodeCurrency("zakl_dane3", zaklad3);
    FCelkemA2 += zaklad1 + zaklad2 + zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaA3(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const std::string dic = TextSloupce(radek, "DIC");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeDate("d_narozeni", Datum(radek, "DatumNarozeni"));
    zapis.ZapisAtrNodeDate("dup", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeStr("jm_prijm_obch", TextSloupce(radek, "JmenoFirma"));
    zapis.ZapisAtrNodeStr("k_stat", KodStatuDIC(dic));
    zapis.ZapisAtrNodeStr("m_pobytu_sidlo", TextSloupce(radek, "MistoPobytu"));
    zapis.ZapisAtrNodeCurrency("osv_plneni", Castka(radek, "Zaklad1"));
    zapis.ZapisAtrNodeStr("vatid_odb", TFunkce::OdstranPrefixDIC(dic));
}

void TGenerujKonHlaseni19::ZapisVetaA4(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const platform::Currency zaklad1 = Castka(radek, "Zaklad1");
    const platform::Currency zaklad2 = Castka(radek, "Zaklad2");
    const platform::Currency zaklad3 = Castka(radek, "Zaklad3");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeCurrency("dan1", Castka(radek, "DPH1"));
    zapis.ZapisAtrNodeCurrency("dan2", Castka(radek, "DPH2"));
    zapis.ZapisAtrNodeCurrency("dan3", Castka(radek, "DPH3"));
    zapis.ZapisAtrNodeStr("dic_odb", TFunkce::OdstranPrefixDIC(TextSloupce(radek, "DIC")));
    zapis.ZapisAtrNodeDate("dppd", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeStr("kod_rezim_pl", Znaky(TextSloupce(radek, "KodDPH"), 1, 1));
    zapis.ZapisAtrNodeCurrency("zakl_dane1", zaklad1);
    zapis.ZapisAtrNodeCurrency("zakl_dane2", zaklad2);
    zapis.ZapisAtrNodeCurrency("zakl_dane3", zaklad3);
    zapis.ZapisAtrNodeStr("zdph_44", TextSloupce(radek, "Insolvence"));
    FCelkem1 += zaklad1;
    FCelkem2 += zaklad2 + zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaA5(platform::XmlElement Veta)
{
    const TSouctyOddilu soucty = SectiOddil("A5");
    ZapisSoucty(Veta, soucty);
    FCelkem1 += soucty.Zaklad1;
    FCelkem2 += soucty.Zaklad2 + soucty.Zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaB1(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const platform::Currency zaklad1 = Castka(radek, "Zaklad1");
    const platform::Currency zaklad2 = Castka(radek, "Zaklad2");
    const platform::Currency zaklad3 = Castka(radek, "Zaklad3");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeCurrency("dan1", Castka(radek, "DPH1"));
    zapis.ZapisAtrNodeCurrency("dan2", Castka(radek, "DPH2"));
    zapis.ZapisAtrNodeCurrency("dan3", Castka(radek, "DPH3"));
    zapis.ZapisAtrNodeStr("dic_dod", TFunkce::OdstranPrefixDIC(TextSloupce(radek, "DIC")));
    zapis.ZapisAtrNodeDate("duzp", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeInt("kod_pred_pl", platform::strToInt(TextSloupce(radek, "KodDPH")));
    zapis.ZapisAtrNodeCurrency("zakl_dane1", zaklad1);
    zapis.ZapisAtrNodeCurrency("zakl_dane2", zaklad2);
    zapis.ZapisAtrNodeCurrency("zakl_dane3", zaklad3);
    FCelkem10 += zaklad1;
    FCelkem11 += zaklad2 + zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaB2(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetRadkyHlaseni;
    const platform::Currency zaklad1 = Castka(radek, "Zaklad1");
    const platform::Currency zaklad2 = Castka(radek, "Zaklad2");
    const platform::Currency zaklad3 = Castka(radek, "Zaklad3");
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeStr("c_evid_dd", TextSloupce(radek, "DokladKH"));
    zapis.ZapisAtrNodeCurrency("dan1", Castka(radek, "DPH1"));
    zapis.ZapisAtrNodeCurrency("dan2", Castka(radek, "DPH2"));
    zapis.ZapisAtrNodeCurrency("dan3", Castka(radek, "DPH3"));
    zapis.ZapisAtrNodeStr("dic_dod", TFunkce::OdstranPrefixDIC(TextSloupce(radek, "DIC")));
    zapis.ZapisAtrNodeDate("dppd", Datum(radek, "DatumKH"));
    zapis.ZapisAtrNodeStr("pomer", radek.FieldByName("IsKraceny").AsBoolean() ? "A" : "N");
    zapis.ZapisAtrNodeCurrency("zakl_dane1", zaklad1);
    zapis.ZapisAtrNodeCurrency("zakl_dane2", zaklad2);
    zapis.ZapisAtrNodeCurrency("zakl_dane3", zaklad3);
    zapis.ZapisAtrNodeStr("zdph_44", TextSloupce(radek, "Insolvence"));
    FCelkem40 += zaklad1;
    FCelkem41 += zaklad2 + zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaB3(platform::XmlElement Veta)
{
    const TSouctyOddilu soucty = SectiOddil("B3");
    ZapisSoucty(Veta, soucty);
    FCelkem40 += soucty.Zaklad1;
    FCelkem41 += soucty.Zaklad2 + soucty.Zaklad3;
}

void TGenerujKonHlaseni19::ZapisVetaC(platform::XmlElement Veta)
{
    TZapisDoXML zapis(Veta);
    zapis.ZapisAtrNodeCurrency("celk_zd_a2", FCelkemA2);
    zapis.ZapisAtrNodeCurrency("obrat23", FCelkem1);
    zapis.ZapisAtrNodeCurrency("obrat5", FCelkem2);
    zapis.ZapisAtrNodeCurrency("pln23", FCelkem40);
    zapis.ZapisAtrNodeCurrency("pln5", FCelkem41);
    zapis.ZapisAtrNodeCurrency("pln_rez_pren", FCelkem25);
    zapis.ZapisAtrNodeCurrency("rez_pren23", FCelkem10);
    zapis.ZapisAtrNodeCurrency("rez_pren5", FCelkem11);
}

std::string TGenerujKonHlaseni19::KodStatuDIC(std::string_view DIC)
{
    return std::string(Znaky(DIC, 0, 2));
}

std::string TGenerujKonHlaseni19::PrevedFormuPodani(std::string_view TypKHl)
{
    return TypKHl == "R" ? "B" : std::string(TypKHl);
}

} // namespace forms
