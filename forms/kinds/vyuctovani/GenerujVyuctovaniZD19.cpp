#include "forms/kinds/vyuctovani/GenerujVyuctovaniZD19.h"

#include <array>
#include <vector>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/Orizni.h"
#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

constexpr const char* kChybnyTyp = "Chybny typ vyuctovani zalohove dane";

// The yearly totals: the attribute and the column of the year (suffix 13).
// clang-format off
const std::vector<TSloupecVety> kVetaS = {
    {"s_kc_dpzi01", "KcSrazeni13", CastkaSloupce},     {"s_kc_dpzi02", "ByloSrazeno13", CastkaSloupce},
    {"s_kc_dpzi03a", "RozhodnutiKc13", CastkaSloupce}, {"s_kc_dpzi04", "Preplatky13", CastkaSloupce},
    {"s_kc_dpzi05", "VyplDanBonusy13", CastkaSloupce}, {"s_kc_dpzi06", "JinePreplatky13", CastkaSloupce},
    {"s_kc_dpzi07", "Nedoplatky13", CastkaSloupce},    {"s_kc_dpzi08", "UpravaZalohy13", CastkaSloupce},
    {"s_kc_dpzi09", "MeloByt13", CastkaSloupce},       {"s_kc_dpzi10", "DodVyuctovani13", CastkaSloupce},
    {"s_kc_dpzi11", "Bylo13", CastkaSloupce},
};

const std::vector<TSloupecVety> kVetaB = {
    {"c_obce_zuj", "ZUJ", TextSloupce},  {"naz_obce_zuj", "Obec", TextSloupce},
    {"naz_vykonu", "Misto", TextSloupce}, {"naz_zko", "Okres", TextSloupce},
    {"poc_zam", "Pocet", CisloSloupce},
};
// clang-format on

std::vector<TSloupecVety> SloupceVetaD()
{
    // clang-format off
    std::vector<TSloupecVety> sloupce = {
        {"c_ufo_cil", "CUFOCil", TextSloupce},      {"d_ins", "DatumVyuctovani", DatumSloupce},
        {"d_srazky", "DatumSrazky", DatumSloupce},  {"d_zjist", "DuvodyZjisteny", DatumSloupce},
        {"dokument", "VD6", PevnyText, TZapis::Vzdy},          {"k_rozl", "KodVyuctovani", TextSloupce},
        {"k_uladis", "DPZ", PevnyText, TZapis::Vzdy},          {"kc_dpzii01", "KcZaloha", CastkaSloupce},
        {"kc_dpzii02", "Preplatky", CastkaSloupce}, {"kc_dpzii03", "VracPrepl", CastkaSloupce},
        {"kc_dpzii03a", "DanBonusy", CastkaSloupce}, {"kc_dpzii04a", "VracBonusy", CastkaSloupce},
        {"kc_dpzii05", "JinePrepl", CastkaSloupce}, {"kc_dpzii06", "Nedoplatky", CastkaSloupce},
        {"kc_dpzii08", "Povinnost", CastkaSloupce}, {"kc_dpzii09", "Odvedeno", CastkaSloupce},
        {"kc_dpzii10", "Rozdil2", CastkaSloupce},
    };
    // clang-format on
    for (int mesic = 1; mesic <= 12; ++mesic)
        sloupce.push_back({"poc_zam" + platform::intToStr(mesic), "Zam" + PriponaMesice(mesic), CisloSloupce});
    sloupce.insert(sloupce.end(),
                   {
                       {"uhrndopl", "UhrnDoplDB", CastkaSloupce},
                       {"uhrnprepl", "UhrnMinPrepl", CastkaSloupce},
                       {"vdadpz_typ", "TypVyuctovani", TextSloupce},
                       {"zdobd_do", "ObdobiDo", DatumSloupce},
                       {"zdobd_od", "ObdobiOd", DatumSloupce},
                   });
    return sloupce;
}

std::vector<TSloupecVety> SloupceVetaO(int Mesic)
{
    static constexpr std::array<std::pair<const char*, const char*>, 11> castky = {{
        {"kc_dpzi01", "KcSrazeni"},
        {"kc_dpzi02", "ByloSrazeno"},
        {"kc_dpzi03a", "RozhodnutiKc"},
        {"kc_dpzi04", "Preplatky"},
        {"kc_dpzi05", "VyplDanBonusy"},
        {"kc_dpzi06", "JinePreplatky"},
        {"kc_dpzi07", "Nedoplatky"},
        {"kc_dpzi08", "UpravaZalohy"},
        {"kc_dpzi09", "MeloByt"},
        {"kc_dpzi10", "DodVyuctovani"},
        {"kc_dpzi11", "Bylo"},
    }};
    const std::string pripona = PriponaMesice(Mesic);
    std::vector<TSloupecVety> sloupce;
    for (const auto& [atribut, sloupec] : castky)
        sloupce.push_back({atribut, sloupec + pripona, CastkaSloupce});
    return sloupce;
}

std::vector<TSloupecVety> SloupceVetaG(int Vraceni)
{
    const std::string n = platform::intToStr(Vraceni);
    return {{"uhrnprepl_c", "KcVracPr" + n, CastkaSloupce},
            {"uhrnprepl_z", "KcVracDleZ" + n, CastkaSloupce},
            {"d_zadosti_06", "DenZadosti" + n, DatumSloupce}};
}

} // namespace

int TGenerujVyuctovaniZD19::CisloMesice(std::string_view Nazev)
{
    static constexpr std::array<std::string_view, 12> mesice = {"Leden",  "Únor",   "Březen",   "Duben",
                                                                "Květen", "Červen", "Červenec", "Srpen",
                                                                "Září",   "Říjen",  "Listopad", "Prosinec"};
    for (std::size_t i = 0; i < mesice.size(); ++i)
        if (mesice[i] == Nazev)
            return static_cast<int>(i) + 1;
    return 0;
}

void TGenerujVyuctovaniZD19::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& vyuctovani = NactenaData(FDataSetVyucZalDane);
    platform::ClientDataSet& zamestnanci = NactenaData(FDataSetZamestnanci);
    platform::ClientDataSet& provozovny = NactenaData(FDataSetProvozovny);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPZVD6");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaPVyuctovani(formular.appendChild("VetaP"), vyuctovani, 15, true);
    for (int mesic = 1; mesic <= 12; ++mesic)
        ZapisVetaO(formular.appendChild("VetaO"), mesic);
    for (zamestnanci.First(); !zamestnanci.Eof(); zamestnanci.Next())
        ZapisVetaC(formular.appendChild("VetaC"));
    for (provozovny.First(); !provozovny.Eof(); provozovny.Next())
        if (!Orizni(TextSloupce(provozovny, "Misto")).empty())
            ZapisVetaB(formular.appendChild("VetaB"));
    std::array<std::string, 3> mesiceVraceni;
    for (int n = 1; n <= 3; ++n)
        mesiceVraceni[n - 1] = TextSloupce(vyuctovani, "MesVracPr" + platform::intToStr(n));
    for (int n = 1; n <= 3; ++n)
        if (!Orizni(mesiceVraceni[n - 1]).empty())
            ZapisVetaG(formular.appendChild("VetaG"), n);
    ZapisVetaS(formular.appendChild("VetaS"));
}

void TGenerujVyuctovaniZD19::ZapisVetaD(platform::XmlElement Veta)
{
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetVyucZalDane, SloupceVetaD());
    std::string& typ = HodnotaAtributu(atributy, "vdadpz_typ");
    typ = PrevedTypVyuctovani(typ, kChybnyTyp);
    ZapisVetu(Veta, atributy);
}

void TGenerujVyuctovaniZD19::ZapisVetaO(platform::XmlElement Veta, int Mesic)
{
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetVyucZalDane, SloupceVetaO(Mesic));
    atributy.push_back({"mesic", platform::Currency::fromInt(Mesic)});
    ZapisVetu(Veta, atributy);
}

void TGenerujVyuctovaniZD19::ZapisVetaC(platform::XmlElement Veta)
{
    platform::ClientDataSet& zamestnanec = *FDataSetZamestnanci;
    const auto castka = [&zamestnanec](const char* Sloupec) {
        return CisloPisemnosti(zamestnanec.FieldByName(Sloupec).AsCurrency().toDouble());
    };
    const platform::DateTime narozeni(zamestnanec.FieldByName("DenNarozeni").AsFloat());
    if (!narozeni.isZero())
        Veta.setAttribute("m_d_naroz", narozeni.dateText());
    Veta.setAttribute("m_jmeno", TextSloupce(zamestnanec, "Jmeno"));
    Veta.setAttribute("m_kc_pojistne", castka("KcPojistne"));
    Veta.setAttribute("m_kc_prijmy", castka("KcPrijmy"));
    Veta.setAttribute("m_kc_zakldane", castka("KcZaklDane"));
    Veta.setAttribute("m_kc_zalohy", castka("KcZalohy"));
    for (int mesic = 1; mesic <= 12; ++mesic) {
        const bool zuctovano = zamestnanec.FieldByName("MesZuct" + PriponaMesice(mesic)).AsBoolean();
        Veta.setAttribute("m_mes_zuct" + platform::intToStr(mesic), TFunkce::LogickaDleCSSZ(zuctovano));
    }
    Veta.setAttribute("m_prijmeni", TextSloupce(zamestnanec, "Prijmeni"));
    Veta.setAttribute("m_rod_c", TextSloupce(zamestnanec, "RodneCislo"));
}

void TGenerujVyuctovaniZD19::ZapisVetaB(platform::XmlElement Veta)
{
    ZapisVetu(Veta, CtiVetu(*FDataSetProvozovny, kVetaB));
}

void TGenerujVyuctovaniZD19::ZapisVetaG(platform::XmlElement Veta, int Vraceni)
{
    const std::string mesic = TextSloupce(*FDataSetVyucZalDane, "MesVracPr" + platform::intToStr(Vraceni));
    std::vector<TAtributVety> atributy = {{"mesic_06", CisloMesice(mesic)}};
    std::vector<TAtributVety> castky = CtiVetu(*FDataSetVyucZalDane, SloupceVetaG(Vraceni));
    atributy.insert(atributy.end(), castky.begin(), castky.end());
    ZapisVetu(Veta, atributy);
}

void TGenerujVyuctovaniZD19::ZapisVetaS(platform::XmlElement Veta)
{
    ZapisVetu(Veta, CtiVetu(*FDataSetVyucZalDane, kVetaS));
}

} // namespace forms
