#include "forms/kinds/cssz/GenerujPrihl.h"

#include <string>
#include <vector>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/VetaPisemnosti.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

constexpr const char* kNamespaceONZ = "http://schemas.cssz.cz/ONZ2009";

// The attributes of an employee's name, birth, addresses (of residence, in the country, for
// correspondence), employer, job, foreign insurance and pension.
// clang-format off
const std::vector<TSloupecVety> kName = {
    {"sur", "Prijmeni", OrezanyText, TZapis::Vzdy},
    {"ona", "DrivPrij", OrezanyText},
    {"fir", "Jmeno", OrezanyText, TZapis::Vzdy},
    {"tit", "Titul", OrezanyText},
};

const std::vector<TSloupecVety> kBirth = {
    {"dat", "Narozen", DatumCSSZ, TZapis::Vzdy},
    {"nam", "RodnePrij", OrezanyText, TZapis::Vzdy},
    {"cit", "MistoNar", OrezanyText, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kAdr = {
    {"str", "Ulice", OrezanyText}, {"num", "CP", OrezanyText, TZapis::Vzdy},
    {"pnu", "PSC", OrezanyText, TZapis::Vzdy},            {"cit", "Obec", OrezanyText, TZapis::Vzdy},
    {"pos", "Posta", OrezanyText, TZapis::Vzdy},          {"cnt", "Stat", OrezanyText, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kFdr = {
    {"str", "UliceCR", OrezanyText}, {"num", "CPCR", OrezanyText, TZapis::Vzdy},
    {"pnu", "PSCCR", OrezanyText, TZapis::Vzdy},            {"cit", "ObecCR", OrezanyText, TZapis::Vzdy},
    {"pos", "PostaCR", OrezanyText, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kCdr = {
    {"str", "UliceKon", OrezanyText}, {"num", "CPKon", OrezanyText, TZapis::Vzdy},
    {"pnu", "PSCKon", OrezanyText, TZapis::Vzdy},            {"cit", "ObecKon", OrezanyText, TZapis::Vzdy},
    {"cnt", "StatKon", OrezanyText, TZapis::Vzdy},           {"pos", "PostaKon", OrezanyText, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kComp = {
    {"vs", "VarSym", OrezanyText, TZapis::Vzdy},
    {"id", "ICO", OrezanyText},
    {"nam", "Firma", OrezanyText, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kJob = {
    {"fro", "DenVstupu", DatumCSSZ, TZapis::Vzdy},     {"to", "DenKonce", DatumCSSZ},
    {"rel", "Cinnost", OrezanyText, TZapis::Vzdy},         {"per", "MistoVyk", OrezanyText, TZapis::Vzdy},
    {"sme", "MalyRozsah", LogickaCSSZ, TZapis::Vzdy},
};

const std::vector<TSloupecVety> kForin = {
    {"cur", "KodCiziPoj", OrezanyText}, {"nam", "CiziNazev", OrezanyText},
    {"str", "CiziUlice", OrezanyText},  {"num", "CiziCP", OrezanyText},
    {"pnu", "CiziPSC", OrezanyText},    {"cit", "CiziObec", OrezanyText},
    {"cnt", "CiziStat", OrezanyText},   {"id", "CiziID", OrezanyText},
};

const std::vector<TSloupecVety> kPens = {{"typ", "DuchodTyp", TextSloupce, TZapis::Vzdy}, {"tak", "DuchodOd", DatumCSSZ, TZapis::Vzdy}};
// clang-format on

} // namespace

void TGenerujPrihl::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& prihlasky = NactenaData(FDataSetPrihl);
    platform::XmlElement koren = Dokument.createRoot("ONZ", kNamespaceONZ);
    koren.setAttribute("version", "2009,1");
    for (prihlasky.First(); !prihlasky.Eof(); prihlasky.Next())
        ZapisEmployee(koren.appendChild("employee"));
}

void TGenerujPrihl::ZapisEmployee(platform::XmlElement Element)
{
    Element.setAttribute("sqnr", platform::intToStr(CisloSloupce(*FDataSetPrihl, "Poradi")));
    Element.setAttribute("dep", OrezanyText(*FDataSetPrihl, "Okres"));
    Element.setAttribute("act", TFunkce::OdmazPocNuly(TextSloupce(*FDataSetPrihl, "Akce")));
    Element.setAttribute("dat", DatumCSSZ(*FDataSetPrihl, "Datum"));
    Element.setAttribute("fro", DatumCSSZ(*FDataSetPrihl, "DatumOd"));
    Element.setAttribute("ver", "2");
    ZapisClient(Element.appendChild("client"));
    ZapisComp(Element.appendChild("comp"));
    ZapisJob(Element.appendChild("job"));
    ZapisForin(Element.appendChild("forin"));
    if (TextSloupce(*FDataSetPrihl, "DuchodTyp") != "0")
        ZapisPens(Element.appendChild("pens"));
    Element.appendChild("insh").setAttribute("cnr", TextSloupce(*FDataSetPrihl, "ZdrPoj"));
    const std::string statni = OrezanyText(*FDataSetPrihl, "NazevSNP");
    if (!statni.empty())
        Element.appendChild("inso").setAttribute("nam", statni);
    const std::string mimostatni = OrezanyText(*FDataSetPrihl, "NazevMNP");
    if (!mimostatni.empty())
        Element.appendChild("insp").setAttribute("nam", mimostatni);
}

void TGenerujPrihl::ZapisClient(platform::XmlElement Element)
{
    Element.setAttribute("bno", OrezanyText(*FDataSetPrihl, "Rodne"));
    ZapisName(Element.appendChild("name"));
    ZapisBirth(Element.appendChild("birth"));
    ZapisStat(Element.appendChild("stat"));
    ZapisVetu(Element.appendChild("adr"), CtiVetu(*FDataSetPrihl, kAdr));
    ZapisVetu(Element.appendChild("fdr"), CtiVetu(*FDataSetPrihl, kFdr));
    ZapisVetu(Element.appendChild("cdr"), CtiVetu(*FDataSetPrihl, kCdr));
}

void TGenerujPrihl::ZapisName(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kName));
}

void TGenerujPrihl::ZapisBirth(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kBirth));
}

void TGenerujPrihl::ZapisStat(platform::XmlElement Element)
{
    Element.setAttribute("mal", KodPohlavi(TextSloupce(*FDataSetPrihl, "Pohlavi")));
    Element.setAttribute("cnt", OrezanyText(*FDataSetPrihl, "Obcanstvi"));
}

void TGenerujPrihl::ZapisComp(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kComp));
}

void TGenerujPrihl::ZapisJob(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kJob));
}

void TGenerujPrihl::ZapisForin(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kForin));
}

void TGenerujPrihl::ZapisPens(platform::XmlElement Element)
{
    ZapisVetu(Element, CtiVetu(*FDataSetPrihl, kPens));
}

std::string TGenerujPrihl::KodPohlavi(const std::string& Pohlavi)
{
    if (Pohlavi == "M")
        return "1";
    if (Pohlavi == "Ž")
        return "2";
    return {};
}

} // namespace forms
