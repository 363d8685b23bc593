#include "forms/kinds/dph/GenerujKonHlaseni19.h"

#include <initializer_list>
#include <variant>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/ZapisDoXML.h"
#include "forms/kinds/dph/SloupceDPH.h"
#include "platform/format/NumberText.h"

namespace forms {

// A total of "VetaC" and the amounts of a record whose sum it adds.
struct TGenerujKonHlaseni19::TPodilCelku {
    platform::Currency TGenerujKonHlaseni19::*Celkem;
    std::vector<std::string_view> Atributy;
};

struct TGenerujKonHlaseni19::TOddil {
    std::string_view Oddil;          // the rows of that "OddilDPH", the records "Veta" + Oddil
    bool Souhrnny;                   // one record of the rows' sums instead of one record a row
    std::vector<TSloupecVety> Udaje; // in the record's order; of a summed record, amounts only
    std::vector<TPodilCelku> Celky;
};

// The section records in the order of the filing.
const std::vector<TGenerujKonHlaseni19::TOddil> TGenerujKonHlaseni19::kOddily = [] {
    const auto spoj = [](std::initializer_list<std::vector<TSloupecVety>> Casti) {
        std::vector<TSloupecVety> udaje;
        for (const std::vector<TSloupecVety>& cast : Casti)
            udaje.insert(udaje.end(), cast.begin(), cast.end());
        return udaje;
    };
    // The bases of the first rate feed one total, those of the second and third the other.
    const auto podleSazeb = [](platform::Currency TGenerujKonHlaseni19::*Prvni,
                               platform::Currency TGenerujKonHlaseni19::*Dalsi) {
        return std::vector<TPodilCelku>{{Prvni, {"zakl_dane1"}}, {Dalsi, {"zakl_dane2", "zakl_dane3"}}};
    };
    const std::vector<TSloupecVety> doklad = {{"c_evid_dd", "DokladKH", TextSloupce}};
    const std::vector<TSloupecVety> dane = {
        {"dan1", "DPH1", CastkaSloupce}, {"dan2", "DPH2", CastkaSloupce}, {"dan3", "DPH3", CastkaSloupce}};
    const std::vector<TSloupecVety> zaklady = {{"zakl_dane1", "Zaklad1", CastkaSloupce},
                                               {"zakl_dane2", "Zaklad2", CastkaSloupce},
                                               {"zakl_dane3", "Zaklad3", CastkaSloupce}};
    const std::vector<TSloupecVety> insolvence = {{"zdph_44", "Insolvence", TextSloupce}};
    const std::vector<TSloupecVety> soucty = spoj({dane, zaklady});

    return std::vector<TOddil>{
        {"A1",
         false,
         spoj({doklad,
               {{"dic_odb", "DIC", DICBezPrefixu},
                {"duzp", "DatumKH", DatumSloupce},
                {"kod_pred_pl", "KodDPH", CisloTextu},
                {"zakl_dane1", "Zaklad1", CastkaSloupce}}}),
         {{&TGenerujKonHlaseni19::FCelkem25, {"zakl_dane1"}}}},
        {"A2",
         false,
         spoj({doklad,
               dane,
               {{"dppd", "DatumKH", DatumSloupce}, {"k_stat", "DIC", KodStatu}, {"vatid_dod", "DIC", DICBezPrefixu}},
               zaklady}),
         {{&TGenerujKonHlaseni19::FCelkemA2, {"zakl_dane1", "zakl_dane2", "zakl_dane3"}}}},
        {"A3",
         false,
         spoj({doklad,
               {{"d_narozeni", "DatumNarozeni", DatumSloupce},
                {"dup", "DatumKH", DatumSloupce},
                {"jm_prijm_obch", "JmenoFirma", TextSloupce},
                {"k_stat", "DIC", KodStatu},
                {"m_pobytu_sidlo", "MistoPobytu", TextSloupce},
                {"osv_plneni", "Zaklad1", CastkaSloupce},
                {"vatid_odb", "DIC", DICBezPrefixu}}}),
         {}},
        {"A4", false,
         spoj({doklad,
               dane,
               {{"dic_odb", "DIC", DICBezPrefixu},
                {"dppd", "DatumKH", DatumSloupce},
                {"kod_rezim_pl", "KodDPH", DruhyZnak}},
               zaklady,
               insolvence}),
         podleSazeb(&TGenerujKonHlaseni19::FCelkem1, &TGenerujKonHlaseni19::FCelkem2)},
        {"A5", true, soucty, podleSazeb(&TGenerujKonHlaseni19::FCelkem1, &TGenerujKonHlaseni19::FCelkem2)},
        {"B1", false,
         spoj({doklad,
               dane,
               {{"dic_dod", "DIC", DICBezPrefixu},
                {"duzp", "DatumKH", DatumSloupce},
                {"kod_pred_pl", "KodDPH", CisloTextu}},
               zaklady}),
         podleSazeb(&TGenerujKonHlaseni19::FCelkem10, &TGenerujKonHlaseni19::FCelkem11)},
        {"B2", false,
         spoj({doklad,
               dane,
               {{"dic_dod", "DIC", DICBezPrefixu}, {"dppd", "DatumKH", DatumSloupce}, {"pomer", "IsKraceny", AnoNe}},
               zaklady,
               insolvence}),
         podleSazeb(&TGenerujKonHlaseni19::FCelkem40, &TGenerujKonHlaseni19::FCelkem41)},
        {"B3", true, soucty, podleSazeb(&TGenerujKonHlaseni19::FCelkem40, &TGenerujKonHlaseni19::FCelkem41)},
    };
}();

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
    for (const TOddil& oddil : kOddily)
        ZapisOddil(formular, oddil);
    ZapisVetaC(formular.appendChild("VetaC"));
}

void TGenerujKonHlaseni19::ZapisOddil(platform::XmlElement Formular, const TOddil& Oddil)
{
    const std::string veta = "Veta" + std::string(Oddil.Oddil);
    if (Oddil.Souhrnny) {
        const std::vector<TAtributVety> soucty = SectiOddil(Oddil);
        ZapisVetuOddilu(Formular.appendChild(veta), Oddil, soucty);
        return;
    }
    platform::ClientDataSet& radky = *FDataSetRadkyHlaseni;
    for (radky.First(); !radky.Eof(); radky.Next())
        if (TextSloupce(radky, "OddilDPH") == Oddil.Oddil)
            ZapisVetuOddilu(Formular.appendChild(veta), Oddil, CtiVetu(radky, Oddil.Udaje));
}

void TGenerujKonHlaseni19::ZapisVetuOddilu(platform::XmlElement Veta, const TOddil& Oddil,
                                           const std::vector<TAtributVety>& Atributy)
{
    ZapisVetu(Veta, Atributy);
    for (const TPodilCelku& podil : Oddil.Celky) {
        platform::Currency soucet;
        for (const std::string_view atribut : podil.Atributy)
            soucet += CastkaAtributu(Atributy, atribut);
        this->*podil.Celkem += soucet;
    }
}

std::vector<TAtributVety> TGenerujKonHlaseni19::SectiOddil(const TOddil& Oddil)
{
    std::vector<TAtributVety> soucty;
    for (const TSloupecVety& udaj : Oddil.Udaje)
        soucty.push_back({udaj.Atribut, platform::Currency()});
    platform::ClientDataSet& radky = *FDataSetRadkyHlaseni;
    for (radky.First(); !radky.Eof(); radky.Next()) {
        if (TextSloupce(radky, "OddilDPH") != Oddil.Oddil)
            continue;
        for (std::size_t i = 0; i < soucty.size(); ++i)
            radky.FieldByName(Oddil.Udaje[i].Sloupec).AddTo(std::get<platform::Currency>(soucty[i].Hodnota));
    }
    return soucty;
}

void TGenerujKonHlaseni19::ZapisVetaD(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaD = {
        {"c_jed_vyzvy", "VyzvaFU", TextSloupce},
        {"ctvrt", "Ctvrt", CisloSloupce},
        {"d_poddp", "Datum", DatumSloupce},
        {"d_zjist", "DenZjisteni", DatumSloupce},
        {"dokument", "KH1", PevnyText, TZapis::Vzdy},
        {"k_uladis", "DPH", PevnyText, TZapis::Vzdy},
        {"khdph_forma", "TypKHl", TextSloupce},
        {"mesic", "Mesic", CisloSloupce},
        {"rok", "Rok", CisloSloupce},
        {"zdobd_do", "DatumDo", DatumSloupce},
        {"zdobd_od", "DatumOd", DatumSloupce},
    };
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetHlavaDPH, kVetaD);
    std::string& forma = HodnotaAtributu(atributy, "khdph_forma");
    forma = PrevedFormuPodani(forma);
    ZapisVetu(Veta, atributy);
}

// "c_pop" is the whole number of its text (0, not written, for any other text) and "zast_ic"
// is the company number without its leading zeros.
void TGenerujKonHlaseni19::ZapisVetaP(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaP = {
        {"c_orient", "COr", TextSloupce},
        {"c_pop", "CP", TextSloupce},
        {"c_pracufo", "CPracUFO", CisloSloupce},
        {"c_telef", "TelFirmy", TextSloupce},
        {"c_ufo", "CUFO", CisloSloupce},
        {"dic", "DIC", DICBezPrefixu},
        {"email", "EMail", TextSloupce},
        {"id_dats", "DatSchranka", TextSloupce},
        {"jmeno", "JmenoFO", TextSloupce},
        {"naz_obce", "Misto", TextSloupce},
        {"opr_jmeno", "OpravJmeno", TextSloupce},
        {"opr_postaveni", "Postaveni", TextSloupce},
        {"opr_prijmeni", "OpravPrijmeni", TextSloupce},
        {"prijmeni", "PrijmeniFO", TextSloupce},
        {"psc", "PSC", TextSloupce},
        {"sest_jmeno", "SestJmeno", TextSloupce},
        {"sest_prijmeni", "SestPrijmeni", TextSloupce},
        {"sest_telef", "Telefon", TextSloupce},
        {"stat", "Stat", TextSloupce},
        {"titul", "TitulFO", TextSloupce},
        {"typ_ds", "Forma", TextSloupce},
        {"ulice", "NazUlice", TextSloupce},
        {"zast_dat_nar", "ZastDatNar", DatumSloupce},
        {"zast_ev_cislo", "ZastEvCislo", TextSloupce},
        {"zast_ic", "ZastIC", TextSloupce},
        {"zast_jmeno", "ZastJmeno", TextSloupce},
        {"zast_kod", "KodZastupce", TextSloupce},
        {"zast_nazev", "ZastNazev", TextSloupce},
        {"zast_prijmeni", "ZastPrijmeni", TextSloupce},
        {"zast_typ", "ZastTyp", TextSloupce},
        {"zkrobchjm", "FirmaPO", TextSloupce},
    };
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetUdFirmy, kVetaP);
    std::string& cislo = HodnotaAtributu(atributy, "c_pop");
    const int popisne = platform::strToIntDef(cislo, 0);
    cislo = popisne == 0 ? std::string() : platform::intToStr(popisne);
    std::string& ico = HodnotaAtributu(atributy, "zast_ic");
    ico = TFunkce::LeftTrimZnak(U'0', ico);
    ZapisVetu(Veta, atributy);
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

} // namespace forms
