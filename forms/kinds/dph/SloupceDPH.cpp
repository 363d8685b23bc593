#include "forms/kinds/dph/SloupceDPH.h"

#include <string>
#include <vector>

#include "forms/common/TextSloupce.h"
#include "forms/common/VetaPisemnosti.h"
#include "forms/common/Zastupce.h"

namespace forms {

namespace {

// The text as read, or the empty text when it is exactly `Nula`.
std::string BezNuly(platform::ClientDataSet& Hlava, const char* Sloupec, std::string_view Nula)
{
    const std::string text = Hlava.FieldByName(Sloupec).AsString();
    return text == Nula ? std::string() : text;
}

} // namespace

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
    const std::string identifikace = IdentifikaceZastupce(UdFirmy, "ZastIC");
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
        {"c_orient", "COr", TextSloupce},
        {"c_pop", "CP", TextSloupce},
        {"c_pracufo", "CPracUFO", TextSloupce},
        {"c_telef", "TelFirmy", TextSloupce},
        {"c_ufo", "CUFO", TextSloupce},
        {"dic", "DIC", DICBezPrefixu},
        {"email", "EMail", TextSloupce},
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
        {"zast_dat_nar", "ZastDatNar", TextSloupce},
        {"zast_ev_cislo", "ZastEvCislo", TextSloupce},
        {"zast_ic", "ZastIC", ICSloupce},
        {"zast_jmeno", "ZastJmeno", TextSloupce},
        {"zast_kod", "KodZastupce", TextSloupce},
        {"zast_nazev", "ZastNazev", TextSloupce},
        {"zast_prijmeni", "ZastPrijmeni", TextSloupce},
        {"zast_typ", "ZastTyp", TextSloupce},
        {"zkrobchjm", "FirmaPO", TextSloupce},
    };
    ZapisVetu(Veta, CtiVetu(UdFirmy, kVetaP));
}

std::string PrevedFormuPodani(std::string_view Typ)
{
    return Typ == "R" ? std::string("B") : std::string(Typ);
}

} // namespace forms
