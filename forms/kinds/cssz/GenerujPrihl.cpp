#include "forms/kinds/cssz/GenerujPrihl.h"

#include <string>
#include <string_view>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

constexpr const char* kNamespaceONZ = "http://schemas.cssz.cz/ONZ2009";

// An attribute written only when its value is not empty.
void ZapisNeprazdny(platform::XmlElement& Element, std::string_view Atribut, const std::string& Hodnota)
{
    if (!Hodnota.empty())
        Element.setAttribute(Atribut, Hodnota);
}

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
    ZapisAdresu(Element.appendChild("adr"), "Ulice",
                {{"num", "CP"}, {"pnu", "PSC"}, {"cit", "Obec"}, {"pos", "Posta"}, {"cnt", "Stat"}});
    ZapisAdresu(Element.appendChild("fdr"), "UliceCR",
                {{"num", "CPCR"}, {"pnu", "PSCCR"}, {"cit", "ObecCR"}, {"pos", "PostaCR"}});
    ZapisAdresu(Element.appendChild("cdr"), "UliceKon",
                {{"num", "CPKon"}, {"pnu", "PSCKon"}, {"cit", "ObecKon"}, {"cnt", "StatKon"}, {"pos", "PostaKon"}});
}

void TGenerujPrihl::ZapisName(platform::XmlElement Element)
{
    Element.setAttribute("sur", Orezany(*FDataSetPrihl, "Prijmeni"));
    ZapisNeprazdny(Element, "ona", Orezany(*FDataSetPrihl, "DrivPrij"));
    Element.setAttribute("fir", Orezany(*FDataSetPrihl, "Jmeno"));
    ZapisNeprazdny(Element, "tit", Orezany(*FDataSetPrihl, "Titul"));
}

void TGenerujPrihl::ZapisBirth(platform::XmlElement Element)
{
    Element.setAttribute("dat", DatumCSSZ(*FDataSetPrihl, "Narozen"));
    Element.setAttribute("nam", Orezany(*FDataSetPrihl, "RodnePrij"));
    Element.setAttribute("cit", Orezany(*FDataSetPrihl, "MistoNar"));
}

void TGenerujPrihl::ZapisStat(platform::XmlElement Element)
{
    Element.setAttribute("mal", KodPohlavi(Presny(*FDataSetPrihl, "Pohlavi")));
    Element.setAttribute("cnt", Orezany(*FDataSetPrihl, "Obcanstvi"));
}

void TGenerujPrihl::ZapisAdresu(platform::XmlElement Element, const char* Ulice,
                                std::initializer_list<std::pair<const char*, const char*>> Udaje)
{
    ZapisNeprazdny(Element, "str", Orezany(*FDataSetPrihl, Ulice));
    for (const auto& [atribut, sloupec] : Udaje)
        Element.setAttribute(atribut, Orezany(*FDataSetPrihl, sloupec));
}

void TGenerujPrihl::ZapisComp(platform::XmlElement Element)
{
    Element.setAttribute("vs", Orezany(*FDataSetPrihl, "VarSym"));
    ZapisNeprazdny(Element, "id", Orezany(*FDataSetPrihl, "ICO"));
    Element.setAttribute("nam", Orezany(*FDataSetPrihl, "Firma"));
}

void TGenerujPrihl::ZapisJob(platform::XmlElement Element)
{
    Element.setAttribute("fro", DatumCSSZ(*FDataSetPrihl, "DenVstupu"));
    ZapisNeprazdny(Element, "to", DatumCSSZ(*FDataSetPrihl, "DenKonce"));
    Element.setAttribute("rel", Orezany(*FDataSetPrihl, "Cinnost"));
    Element.setAttribute("per", Orezany(*FDataSetPrihl, "MistoVyk"));
    Element.setAttribute("sme", LogickaCSSZ(*FDataSetPrihl, "MalyRozsah"));
}

void TGenerujPrihl::ZapisForin(platform::XmlElement Element)
{
    ZapisNeprazdny(Element, "cur", Orezany(*FDataSetPrihl, "KodCiziPoj"));
    ZapisNeprazdny(Element, "nam", Orezany(*FDataSetPrihl, "CiziNazev"));
    ZapisNeprazdny(Element, "str", Orezany(*FDataSetPrihl, "CiziUlice"));
    ZapisNeprazdny(Element, "num", Orezany(*FDataSetPrihl, "CiziCP"));
    ZapisNeprazdny(Element, "pnu", Orezany(*FDataSetPrihl, "CiziPSC"));
    ZapisNeprazdny(Element, "cit", Orezany(*FDataSetPrihl, "CiziObec"));
    ZapisNeprazdny(Element, "cnt", Orezany(*FDataSetPrihl, "CiziStat"));
    ZapisNeprazdny(Element, "id", Orezany(*FDataSetPrihl, "CiziID"));
}

void TGenerujPrihl::ZapisPens(platform::XmlElement Element)
{
    Element.setAttribute("typ", Presny(*FDataSetPrihl, "DuchodTyp"));
    Element.setAttribute("tak", DatumCSSZ(*FDataSetPrihl, "DuchodOd"));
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
