#include "forms/kinds/vyuctovani/GenerujVyuctovaniSD.h"

#include <array>
#include <vector>

#include "forms/common/NactenaData.h"
#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

constexpr const char* kChybnyTyp = "Chybny typ vyuctovani srazkove dane";

const std::vector<TSloupecVety> kVetaD = {
    {"c_drp", "772", PevnyText, TZapis::Vzdy},       {"c_ufo_cil", "CUFOCil", TextSloupce},
    {"d_ins", "DatumVyuctovani", DatumSloupce},      {"d_zjist", "DuvodyZjisteny", DatumSloupce},
    {"dapdps_forma", "TypVyuctovani", TextSloupce},  {"dokument", "VD2", PevnyText, TZapis::Vzdy},
    {"k_rozl", "KodVyuctovani", TextSloupce},        {"k_uladis", "DPS", PevnyText, TZapis::Vzdy},
    {"kc_dpsii01", "MeloBytSrazeno", CastkaSloupce}, {"kc_dpsii04", "Odvedeno", CastkaSloupce},
    {"lh_odv", "LhutaPodani", DatumSloupce},         {"zdobd_do", "ObdobiDo", DatumSloupce},
    {"zdobd_od", "ObdobiOd", DatumSloupce},          {"kc_dpsii05", "Rozdil", CastkaSloupce},
};

// The amounts of a month and of the year: the attribute and the column without its suffix.
constexpr std::array<std::pair<const char*, const char*>, 8> kCastky = {{
    {"kc_dpsi01", "MeloBytSrazeno"},
    {"kc_dpsi02", "ByloSrazeno"},
    {"kc_dpsi03", "OdvedenoDleLhuty"},
    {"kc_dpsi06", "DodatecProhlaseni"},
    {"kc_dpsi07", "RozhodnutiKc"},
    {"kc_dpsi08a", "Vyuctovani"},
    {"kc_dpsi09", "DodVyuctovani"},
    {"kc_dpsi10", "ByloOdvedeno"},
}};

std::vector<TSloupecVety> SloupceCastek(const std::string& PredponaAtributu, const std::string& Pripona)
{
    std::vector<TSloupecVety> sloupce;
    for (const auto& [atribut, sloupec] : kCastky)
        sloupce.push_back({PredponaAtributu + atribut, sloupec + Pripona, CastkaSloupce});
    return sloupce;
}

} // namespace

void TGenerujVyuctovaniSD::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& vyuctovani = NactenaData(FDataSetVyucSrazDane);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPSVD2");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaPVyuctovani(formular.appendChild("VetaP"), vyuctovani, 20, false);
    for (int mesic = 1; mesic <= 12; ++mesic)
        ZapisVetaO(formular.appendChild("VetaO"), mesic);
    ZapisVetaS(formular.appendChild("VetaS"));
}

void TGenerujVyuctovaniSD::ZapisVetaD(platform::XmlElement Veta)
{
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetVyucSrazDane, kVetaD);
    std::string& typ = HodnotaAtributu(atributy, "dapdps_forma");
    typ = PrevedTypVyuctovani(typ, kChybnyTyp);
    ZapisVetu(Veta, atributy);
}

void TGenerujVyuctovaniSD::ZapisVetaO(platform::XmlElement Veta, int Mesic)
{
    std::vector<TAtributVety> atributy = CtiVetu(*FDataSetVyucSrazDane, SloupceCastek("", PriponaMesice(Mesic)));
    atributy.push_back({"mesic", platform::intToStr(Mesic)});
    ZapisVetu(Veta, atributy);
}

void TGenerujVyuctovaniSD::ZapisVetaS(platform::XmlElement Veta)
{
    ZapisVetu(Veta, CtiVetu(*FDataSetVyucSrazDane, SloupceCastek("s_", "13")));
}

} // namespace forms
