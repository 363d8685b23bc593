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
    {"sur", "Prijmeni", TForma::Orezany},
    {"ona", "DrivPrij", TForma::OrezanyNepovinny},
    {"fir", "Jmeno", TForma::Orezany},
    {"tit", "Titul", TForma::OrezanyNepovinny},
};

const std::vector<TSloupecVety> kBirth = {
    {"dat", "Narozen", TForma::DatumCSSZ},
    {"nam", "RodnePrij", TForma::Orezany},
    {"cit", "MistoNar", TForma::Orezany},
};

const std::vector<TSloupecVety> kAdr = {
    {"str", "Ulice", TForma::OrezanyNepovinny}, {"num", "CP", TForma::Orezany},
    {"pnu", "PSC", TForma::Orezany},            {"cit", "Obec", TForma::Orezany},
    {"pos", "Posta", TForma::Orezany},          {"cnt", "Stat", TForma::Orezany},
};

const std::vector<TSloupecVety> kFdr = {
    {"str", "UliceCR", TForma::OrezanyNepovinny}, {"num", "CPCR", TForma::Orezany},
    {"pnu", "PSCCR", TForma::Orezany},            {"cit", "ObecCR", TForma::Orezany},
    {"pos", "PostaCR", TForma::Orezany},
};

const std::vector<TSloupecVety> kCdr = {
    {"str", "UliceKon", TForma::OrezanyNepovinny}, {"num", "CPKon", TForma::Orezany},
    {"pnu", "PSCKon", TForma::Orezany},            {"cit", "ObecKon", TForma::Orezany},
    {"cnt", "StatKon", TForma::Orezany},           {"pos", "PostaKon", TForma::Orezany},
};

const std::vector<TSloupecVety> kComp = {
    {"vs", "VarSym", TForma::Orezany},
    {"id", "ICO", TForma::OrezanyNepovinny},
    {"nam", "Firma", TForma::Orezany},
};

const std::vector<TSloupecVety> kJob = {
    {"fro", "DenVstupu", TForma::DatumCSSZ},     {"to", "DenKonce", TForma::DatumCSSZNepovinny},
    {"rel", "Cinnost", TForma::Orezany},         {"per", "MistoVyk", TForma::Orezany},
    {"sme", "MalyRozsah", TForma::LogickaCSSZ},
};

const std::vector<TSloupecVety> kForin = {
    {"cur", "KodCiziPoj", TForma::OrezanyNepovinny}, {"nam", "CiziNazev", TForma::OrezanyNepovinny},
    {"str", "CiziUlice", TForma::OrezanyNepovinny},  {"num", "CiziCP", TForma::OrezanyNepovinny},
    {"pnu", "CiziPSC", TForma::OrezanyNepovinny},    {"cit", "CiziObec", TForma::OrezanyNepovinny},
    {"cnt", "CiziStat", TForma::OrezanyNepovinny},   {"id", "CiziID", TForma::OrezanyNepovinny},
};

const std::vector<TSloupecVety> kPens = {{"typ", "DuchodTyp", TForma::Presny}, {"tak", "DuchodOd", TForma::DatumCSSZ}};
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
    Element.setAttribute("sqnr", platform::intToStr(Cislo(*FDataSetPrihl, "Poradi")));
    Element.setAttribute("dep", Orezany(*FDataSetPrihl, "Okres"));
    Element.setAttribute("act", TFunkce::OdmazPocNuly(Presny(*FDataSetPrihl, "Akce")));
    Element.setAttribute("dat", DatumCSSZ(*FDataSetPrihl, "Datum"));
    Element.setAttribute("fro", DatumCSSZ(*FDataSetPrihl, "DatumOd"));
    Element.setAttribute("ver", "2");
    ZapisClient(Element.appendChild("client"));
    ZapisComp(Element.appendChild("comp"));
    ZapisJob(Element.appendChild("job"));
    ZapisForin(Element.appendChild("forin"));
    if (Presny(*FDataSetPrihl, "DuchodTyp") != "0")
        ZapisPens(Element.appendChild("pens"));
    Element.appendChild("insh").setAttribute("cnr", Presny(*FDataSetPrihl, "ZdrPoj"));
    const std::string statni = Orezany(*FDataSetPrihl, "NazevSNP");
    if (!statni.empty())
        Element.appendChild("inso").setAttribute("nam", statni);
    const std::string mimostatni = Orezany(*FDataSetPrihl, "NazevMNP");
    if (!mimostatni.empty())
        Element.appendChild("insp").setAttribute("nam", mimostatni);
}

void TGenerujPrihl::ZapisClient(platform::XmlElement Element)
{
    Element.setAttribute("bno", Orezany(*FDataSetPrihl, "Rodne"));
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
    Element.setAttribute("mal", KodPohlavi(Presny(*FDataSetPrihl, "Pohlavi")));
    Element.setAttribute("cnt", Orezany(*FDataSetPrihl, "Obcanstvi"));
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
