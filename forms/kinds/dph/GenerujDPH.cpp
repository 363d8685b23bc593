#include "forms/kinds/dph/GenerujDPH.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "forms/common/NactenaData.h"
#include "forms/common/Orizni.h"
#include "forms/common/VetaPisemnosti.h"
#include "forms/kinds/dph/SloupceDPH.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

// The amounts of a record: each attribute with the column of the table of lines it comes from.
std::vector<TSloupecVety> Castky(std::initializer_list<std::pair<const char*, const char*>> Sloupce)
{
    std::vector<TSloupecVety> castky;
    for (const auto& [atribut, sloupec] : Sloupce)
        castky.push_back({atribut, sloupec, TextCastky, TZapis::Krome, "0"});
    return castky;
}

const std::vector<TSloupecVety> kVeta1 = Castky({
    {"dan23", "D010"},        {"dan5", "D020"},        {"dan_dzb23", "D070"},   {"dan_dzb5", "D080"},
    {"dan_pdop_nrg", "D090"}, {"dan_psl23_e", "D050"}, {"dan_psl23_z", "D120"}, {"dan_psl5_e", "D060"},
    {"dan_psl5_z", "D130"},   {"dan_pzb23", "D030"},   {"dan_pzb5", "D040"},    {"dan_rpren23", "D100"},
    {"dan_rpren5", "D110"},   {"dov_zb23", "Z070"},    {"dov_zb5", "Z080"},     {"obrat23", "Z010"},
    {"obrat5", "Z020"},       {"p_dop_nrg", "Z090"},   {"p_sl23_e", "Z050"},    {"p_sl23_z", "Z120"},
    {"p_sl5_e", "Z060"},      {"p_sl5_z", "Z130"},     {"p_zb23", "Z030"},      {"p_zb5", "Z040"},
    {"rez_pren23", "Z100"},   {"rez_pren5", "Z110"},
});

// clang-format off
const std::vector<TSloupecVety> kVeta2 = Castky({
    {"dod_dop_nrg", "Z230"}, {"dod_zb", "Z200"},    {"pln_ost", "Z260"},     {"pln_rez_pren", "Z250"},
    {"pln_sluzby", "Z210"},  {"pln_vyvoz", "Z220"}, {"pln_zaslani", "Z240"},
});

const std::vector<TSloupecVety> kVeta3 = Castky({
    {"dov_osv", "Z320"}, {"opr_dluz", "Z340"}, {"opr_verit", "Z330"}, {"tri_dozb", "Z310"}, {"tri_pozb", "Z300"},
});

const std::vector<TSloupecVety> kVeta4 = Castky({
    {"dov_cu", "Z420"},      {"nar_maj", "Z470"},       {"nar_zdp23", "Z430"},  {"nar_zdp5", "Z440"},
    {"od_maj", "D471"},      {"od_zdp23", "D431"},      {"od_zdp5", "D441"},    {"odkr_maj", "D472"},
    {"odkr_zdp23", "D432"},  {"odkr_zdp5", "D442"},     {"odp_cu", "D422"},     {"odp_cu_nar", "D421"},
    {"odp_rez_nar", "D451"}, {"odp_rezim", "D452"},     {"odp_sum_kr", "D462"}, {"odp_sum_nar", "D461"},
    {"odp_tuz23", "D402"},   {"odp_tuz23_nar", "D401"}, {"odp_tuz5", "D412"},   {"odp_tuz5_nar", "D411"},
    {"pln23", "Z400"},       {"pln5", "Z410"},
});

const std::vector<TSloupecVety> kVeta5 = Castky({
    {"koef_p20_nov", "Koef1"}, {"koef_p20_vypor", "Koef2"}, {"odp_uprav_kf", "D520"}, {"pln_nkf", "Z511"},
    {"plnosv_kf", "Z500"},     {"plnosv_nkf", "Z512"},      {"vypor_odp", "D530"},
});

const std::vector<TSloupecVety> kVeta6 = Castky({
    {"dan_vrac", "D610"}, {"dan_zocelk", "D620"}, {"dano", "D660"},      {"dano_da", "D640"},
    {"dano_no", "D650"},  {"odp_zocelk", "D630"}, {"uprav_odp", "D600"},
});
// clang-format on

// The records of amounts, in the order of the filing.
struct TVetaCastek {
    const char* Nazev;
    const std::vector<TSloupecVety>& Castky;
};

const TVetaCastek kVetyCastek[] = {
    {"Veta1", kVeta1}, {"Veta2", kVeta2}, {"Veta3", kVeta3}, {"Veta4", kVeta4}, {"Veta5", kVeta5}, {"Veta6", kVeta6},
};

// "N" when the marker of line 5 is exactly "X" (no tax liability arose), else "A".
std::string PriznakTrans(std::string_view R5)
{
    return R5 == "X" ? "N" : "A";
}

// The lines of a text as a string list takes them: each ends at CR, LF or CR LF; a break at
// the very end adds no empty line.
std::vector<std::string_view> RadkyTextu(std::string_view Text)
{
    std::vector<std::string_view> radky;
    while (!Text.empty()) {
        const std::size_t konec = Text.find_first_of("\r\n");
        if (konec == std::string_view::npos) {
            radky.push_back(Text);
            break;
        }
        radky.push_back(Text.substr(0, konec));
        const bool crlf = Text[konec] == '\r' && Text.substr(konec + 1).starts_with('\n');
        Text.remove_prefix(konec + (crlf ? 2 : 1));
    }
    return radky;
}

} // namespace

void TGenerujDPH::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& firma = NactenaData(FDataSetUdFirmy);
    platform::ClientDataSet& hlava = NactenaData(FDataSetHlavaDPH);
    NactenaData(FDataSetTabDPH);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPHDP3");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaPDPH(formular.appendChild("VetaP"), firma);
    ZapisVetyCastek(formular);
    const std::string duvody = TextSloupce(hlava, "TextDuvodu");
    if (!Orizni(duvody).empty())
        ZapisVetaR(formular, duvody);
}

// "c_okec" comes from the company block and "trans" from the table of lines, the others from
// the header; a rule of Krome without a text writes the attribute when it is not empty.
void TGenerujDPH::ZapisVetaD(platform::XmlElement Veta)
{
    platform::ClientDataSet& firma = *FDataSetUdFirmy;
    platform::ClientDataSet& radky = *FDataSetTabDPH;
    const auto zFirmy = [&firma](platform::ClientDataSet&, std::string_view Sloupec) {
        return TextSloupce(firma, Sloupec);
    };
    const auto forma = [](platform::ClientDataSet& Hlava, std::string_view Sloupec) {
        return PrevedFormuPodani(TextSloupce(Hlava, Sloupec));
    };
    const auto trans = [&radky](platform::ClientDataSet&, std::string_view Sloupec) {
        return PriznakTrans(TextSloupce(radky, Sloupec));
    };
    const std::vector<TSloupecVety> vetaD = {
        {"c_okec", "OKEC", zFirmy, TZapis::Krome},
        {"ctvrt", "Ctvrt", TextSloupce, TZapis::Krome, "0"},
        {"d_poddp", "Datum", TextSloupce, TZapis::Vzdy},
        {"d_zjist", "DenZjisteni", TextSloupce, TZapis::Krome},
        {"dapdph_forma", "Typ", forma, TZapis::Vzdy},
        {"dokument", "DP3", PevnyText, TZapis::Vzdy},
        {"k_uladis", "DPH", PevnyText, TZapis::Vzdy},
        {"kod_zo", "KodNaslRoku", TextSloupce, TZapis::Krome},
        {"mesic", "Mesic", TextSloupce, TZapis::Krome, "00"},
        {"rok", "Rok", TextSloupce, TZapis::Vzdy},
        {"trans", "R5", trans, TZapis::Vzdy},
        {"typ_platce", "P", PevnyText, TZapis::Vzdy},
        {"zdobd_od", "DatumOd", TextSloupce, TZapis::Krome},
        {"zdobd_do", "DatumDo", TextSloupce, TZapis::Krome},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetHlavaDPH, vetaD));
}

void TGenerujDPH::ZapisVetyCastek(platform::XmlElement Formular)
{
    platform::ClientDataSet& radky = *FDataSetTabDPH;
    for (const TVetaCastek& veta : kVetyCastek)
        ZapisVetu(Formular.appendChild(veta.Nazev), CtiVetu(radky, veta.Castky));
}

void TGenerujDPH::ZapisVetaR(platform::XmlElement Formular, std::string_view TextDuvodu)
{
    int poradi = 0;
    for (const std::string_view radek : RadkyTextu(TextDuvodu)) {
        platform::XmlElement veta = Formular.appendChild("VetaR");
        veta.setAttribute("kod_sekce", "D");
        veta.setAttribute("poradi", platform::intToStr(++poradi));
        veta.setAttribute("t_prilohy", radek);
    }
}

} // namespace forms
