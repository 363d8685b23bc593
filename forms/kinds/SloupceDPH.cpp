#include "forms/kinds/SloupceDPH.h"

#include <string>

#include "forms/common/Funkce.h"
#include "forms/common/Text_p.h"
#include "forms/common/TextSloupce.h"
#include "forms/common/ZapisDoXML.h"

namespace forms {

namespace {

bool JePrazdny(std::string_view Text)
{
    return Orizni(Text).empty();
}

// The representative: the registration number, else the company number without its leading
// zeros, else the date of birth.
std::string IdentifikaceZastupce(platform::ClientDataSet& UdFirmy)
{
    const std::string evCislo = UdFirmy.FieldByName("ZastEvCislo").AsString();
    if (!JePrazdny(evCislo))
        return evCislo;
    const std::string ic(Orizni(TFunkce::OdmazPocNuly(UdFirmy.FieldByName("ZastIC").AsString())));
    if (!ic.empty())
        return ic;
    return UdFirmy.FieldByName("ZastDatNar").AsString();
}

// The text as read, or the empty text when it is exactly `Nula`.
std::string BezNuly(platform::ClientDataSet& Hlava, const char* Sloupec, std::string_view Nula)
{
    const std::string text = Hlava.FieldByName(Sloupec).AsString();
    return text == Nula ? std::string() : text;
}

} // namespace

std::string JmenoNeboFirma(platform::ClientDataSet& UdFirmy)
{
    const std::string nazev = UdFirmy.FieldByName("ZastNazev").AsString();
    if (!JePrazdny(nazev))
        return nazev;
    const std::string prijmeni = UdFirmy.FieldByName("ZastPrijmeni").AsString();
    if (!JePrazdny(prijmeni))
        return UdFirmy.FieldByName("ZastJmeno").AsString() + " " + prijmeni;
    return {};
}

void PridejSloupceFirmy(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("IdentifikaceZast", 70);
    Sloupce.PridejSloupecString("TiskJmenoNeboFirma", 100);
    Sloupce.PridejSloupecString("TiskOpravnenaOsoba", 100);
    Sloupce.PridejSloupecString("TiskKontakt", 100);
}

void SpocitejSloupceFirmy(platform::ClientDataSet& UdFirmy)
{
    const auto text = [&UdFirmy](const char* Sloupec) { return UdFirmy.FieldByName(Sloupec).AsString(); };
    const std::string identifikace = IdentifikaceZastupce(UdFirmy);
    const std::string jmeno = JmenoNeboFirma(UdFirmy);
    const std::string opravnena = text("OpravJmeno") + " " + text("OpravPrijmeni") + " / " + text("Postaveni");
    const std::string kontakt = text("SestJmeno") + " " + text("SestPrijmeni");
    UdFirmy.FieldByName("IdentifikaceZast").SetAsString(identifikace);
    UdFirmy.FieldByName("TiskJmenoNeboFirma").SetAsString(jmeno);
    UdFirmy.FieldByName("TiskOpravnenaOsoba").SetAsString(opravnena);
    UdFirmy.FieldByName("TiskKontakt").SetAsString(kontakt);
}

void PridejTiskObdobi(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("TiskMesic", 2);
    Sloupce.PridejSloupecString("TiskCtvrtleti", 1);
    Sloupce.PridejSloupecString("TiskRok", 4);
}

void SpocitejTiskObdobi(platform::ClientDataSet& Hlava)
{
    const std::string mesic = BezNuly(Hlava, "Mesic", "00");
    const std::string ctvrtleti = BezNuly(Hlava, "Ctvrt", "0");
    const std::string rok = BezNuly(Hlava, "Rok", "0000");
    Hlava.FieldByName("TiskMesic").SetAsString(mesic);
    Hlava.FieldByName("TiskCtvrtleti").SetAsString(ctvrtleti);
    Hlava.FieldByName("TiskRok").SetAsString(rok);
}

void ZapisVetaPDPH(platform::XmlElement Veta, platform::ClientDataSet& UdFirmy)
{
    static constexpr std::pair<const char*, const char*> atributy[] = {
        {"c_orient", "COr"},          {"c_pop", "CP"},
        {"c_pracufo", "CPracUFO"},    {"c_telef", "TelFirmy"},
        {"c_ufo", "CUFO"},            {"dic", "DIC"},
        {"email", "EMail"},           {"jmeno", "JmenoFO"},
        {"naz_obce", "Misto"},        {"opr_jmeno", "OpravJmeno"},
        {"opr_postaveni", "Postaveni"}, {"opr_prijmeni", "OpravPrijmeni"},
        {"prijmeni", "PrijmeniFO"},   {"psc", "PSC"},
        {"sest_jmeno", "SestJmeno"},  {"sest_prijmeni", "SestPrijmeni"},
        {"sest_telef", "Telefon"},    {"stat", "Stat"},
        {"titul", "TitulFO"},         {"typ_ds", "Forma"},
        {"ulice", "NazUlice"},        {"zast_dat_nar", "ZastDatNar"},
        {"zast_ev_cislo", "ZastEvCislo"}, {"zast_ic", "ZastIC"},
        {"zast_jmeno", "ZastJmeno"},  {"zast_kod", "KodZastupce"},
        {"zast_nazev", "ZastNazev"},  {"zast_prijmeni", "ZastPrijmeni"},
        {"zast_typ", "ZastTyp"},      {"zkrobchjm", "FirmaPO"},
    };
    TZapisDoXML zapis(Veta);
    for (const auto& [atribut, sloupec] : atributy) {
        std::string text = TextSloupce(UdFirmy, sloupec);
        if (std::string_view(atribut) == "dic")
            text = TFunkce::OdstranPrefixDIC(text);
        else if (std::string_view(atribut) == "zast_ic" && Orizni(text) == "0000000000")
            continue;
        zapis.ZapisAtrNodeStr(atribut, text);
    }
}

} // namespace forms
