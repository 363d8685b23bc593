#include "forms/kinds/SloupceDPH.h"

#include <string>
#include <vector>

#include "forms/common/Funkce.h"
#include "forms/common/Text_p.h"
#include "forms/common/VetaPisemnosti.h"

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
    static const std::vector<TSloupecVety> kVetaP = {
        {"c_orient", "COr", TForma::Text},
        {"c_pop", "CP", TForma::Text},
        {"c_pracufo", "CPracUFO", TForma::Text},
        {"c_telef", "TelFirmy", TForma::Text},
        {"c_ufo", "CUFO", TForma::Text},
        {"dic", "DIC", TForma::DIC},
        {"email", "EMail", TForma::Text},
        {"jmeno", "JmenoFO", TForma::Text},
        {"naz_obce", "Misto", TForma::Text},
        {"opr_jmeno", "OpravJmeno", TForma::Text},
        {"opr_postaveni", "Postaveni", TForma::Text},
        {"opr_prijmeni", "OpravPrijmeni", TForma::Text},
        {"prijmeni", "PrijmeniFO", TForma::Text},
        {"psc", "PSC", TForma::Text},
        {"sest_jmeno", "SestJmeno", TForma::Text},
        {"sest_prijmeni", "SestPrijmeni", TForma::Text},
        {"sest_telef", "Telefon", TForma::Text},
        {"stat", "Stat", TForma::Text},
        {"titul", "TitulFO", TForma::Text},
        {"typ_ds", "Forma", TForma::Text},
        {"ulice", "NazUlice", TForma::Text},
        {"zast_dat_nar", "ZastDatNar", TForma::Text},
        {"zast_ev_cislo", "ZastEvCislo", TForma::Text},
        {"zast_ic", "ZastIC", TForma::IC},
        {"zast_jmeno", "ZastJmeno", TForma::Text},
        {"zast_kod", "KodZastupce", TForma::Text},
        {"zast_nazev", "ZastNazev", TForma::Text},
        {"zast_prijmeni", "ZastPrijmeni", TForma::Text},
        {"zast_typ", "ZastTyp", TForma::Text},
        {"zkrobchjm", "FirmaPO", TForma::Text},
    };
    ZapisVetu(Veta, CtiVetu(UdFirmy, kVetaP));
}

std::string PrevedFormuPodani(std::string_view Typ)
{
    return Typ == "R" ? std::string("B") : std::string(Typ);
}

} // namespace forms
