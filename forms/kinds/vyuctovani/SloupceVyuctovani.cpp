#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"

#include <stdexcept>

#include "forms/common/Funkce.h"
#include "forms/common/Text_p.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

bool JePrazdny(std::string_view Text)
{
    return Orizni(Text).empty();
}

// The representative: the registration number, else the company number without its leading
// zeros, else the date of birth.
std::string IdentZastupce(platform::ClientDataSet& Vyuctovani)
{
    const std::string evCislo = Vyuctovani.FieldByName("ZastEvCislo").AsString();
    if (!JePrazdny(evCislo))
        return evCislo;
    const std::string ico(Orizni(TFunkce::OdmazPocNuly(Vyuctovani.FieldByName("ZastICO").AsString())));
    if (!ico.empty())
        return ico;
    return Vyuctovani.FieldByName("ZastDatNar").AsString();
}

std::string Zastupce(platform::ClientDataSet& Vyuctovani)
{
    const std::string nazev = Vyuctovani.FieldByName("ZastNazev").AsString();
    if (!JePrazdny(nazev))
        return nazev;
    const std::string prijmeni = Vyuctovani.FieldByName("ZastPrijmeni").AsString();
    if (!JePrazdny(prijmeni))
        return Vyuctovani.FieldByName("ZastJmeno").AsString() + " " + prijmeni;
    return {};
}

// The columns of "VetaP" in the record's order; "dic", "typ_ds" and "zast_ic" take their
// values from the rules of ZapisVetaPVyuctovani.
const std::vector<TSloupecVety> kVetaP = {
    {"c_orient", "CisloOr", TForma::Text},
    {"c_pop", "CisloPop", TForma::Text},
    {"c_pracufo", "CPracUFO", TForma::Text},
    {"dic", "DIC", TForma::DIC},
    {"jmeno", "JmenoFO", TForma::Text},
    {"naz_obce", "Misto", TForma::Text},
    {"opr_jmeno", "OpravJmeno", TForma::Text},
    {"opr_postaveni", "OpravPostaveni", TForma::Text},
    {"opr_prijmeni", "OpravPrijmeni", TForma::Text},
    {"prijmeni", "PrijmeniFO", TForma::Text},
    {"psc", "PSC", TForma::Text},
    {"sest_email", "SestEmail", TForma::Text},
    {"sest_jmeno", "SestJmeno", TForma::Text},
    {"sest_prijmeni", "SestPrijmeni", TForma::Text},
    {"sest_telef", "SestTelefon", TForma::Text},
    {"sest_titul", "SestTitul", TForma::Text},
    {"titul", "TitulFO", TForma::Text},
    {"typ_ds", "Firma", TForma::Text},
    {"ulice", "Ulice", TForma::Text},
    {"zast_dat_nar", "ZastDatNar", TForma::Datum},
    {"zast_ev_cislo", "ZastEvCislo", TForma::Text},
    {"zast_ic", "ZastICO", TForma::Text},
    {"zast_jmeno", "ZastJmeno", TForma::Text},
    {"zast_kod", "ZastKod", TForma::Text},
    {"zast_nazev", "ZastNazev", TForma::Text},
    {"zast_prijmeni", "ZastPrijmeni", TForma::Text},
    {"zast_typ", "ZastTyp", TForma::Text},
    {"zkrobchjm", "Firma", TForma::Text},
};

} // namespace

void PridejSloupceVyuctovani(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("IdentZastupce", 70);
    Sloupce.PridejSloupecString("Zastupce", 70);
    Sloupce.PridejSloupecString("OpravOsoba", 50);
    Sloupce.PridejSloupecString("Sestavil", 70);
    Sloupce.PridejSloupecString("Sidlo", 100);
}

void SpocitejSloupceVyuctovani(platform::ClientDataSet& Vyuctovani)
{
    const auto text = [&Vyuctovani](const char* Sloupec) { return Vyuctovani.FieldByName(Sloupec).AsString(); };
    const std::string ident = IdentZastupce(Vyuctovani);
    const std::string zastupce = Zastupce(Vyuctovani);
    std::string opravOsoba = text("OpravJmeno") + " " + text("OpravPrijmeni");
    if (const std::string postaveni = text("OpravPostaveni"); !JePrazdny(postaveni))
        opravOsoba += " / " + postaveni;
    std::string sestavil;
    if (const std::string titul = text("SestTitul"); !JePrazdny(titul))
        sestavil = titul + " ";
    sestavil += text("SestJmeno") + " " + text("SestPrijmeni");
    std::string cislo = text("CisloPop");
    if (const std::string orientacni = text("CisloOr"); !JePrazdny(orientacni))
        cislo += " / " + orientacni;
    const std::string sidlo = text("Ulice") + " " + cislo + ", " + text("PSC") + "  " + text("Misto");
    Vyuctovani.FieldByName("IdentZastupce").SetAsString(ident);
    Vyuctovani.FieldByName("Zastupce").SetAsString(zastupce);
    Vyuctovani.FieldByName("OpravOsoba").SetAsString(opravOsoba);
    Vyuctovani.FieldByName("Sestavil").SetAsString(sestavil);
    Vyuctovani.FieldByName("Sidlo").SetAsString(sidlo);
}

void ZapisVetaPVyuctovani(platform::XmlElement Veta, platform::ClientDataSet& Vyuctovani, std::size_t DelkaDIC,
                          bool BezNulIC)
{
    std::vector<TAtributVety> atributy = CtiVetu(Vyuctovani, kVetaP);
    std::string& dic = HodnotaAtributu(atributy, "dic");
    dic = std::string(platform::utf8Substr(dic, 0, DelkaDIC));
    if (BezNulIC) {
        std::string& ico = HodnotaAtributu(atributy, "zast_ic");
        ico = TFunkce::OdmazPocNuly(ico);
    }
    std::string& typ = HodnotaAtributu(atributy, "typ_ds");
    if (!JePrazdny(Vyuctovani.FieldByName("PrijmeniFO").AsString()))
        typ = "F";
    else if (!JePrazdny(typ))
        typ = "P";
    else
        typ.clear();
    ZapisVetu(Veta, atributy);
}

std::string PriponaMesice(int Mesic)
{
    return DoplnNulyZlevaCislo(Mesic, 2);
}

std::string PrevedTypVyuctovani(std::string_view TypVyuctovani, const char* Chyba)
{
    const char prvni = TypVyuctovani.empty() ? '\0' : TypVyuctovani.front();
    switch (prvni) {
    case 'R': return "B";
    case 'O': return "O";
    case 'D': return "D";
    default: throw std::runtime_error(Chyba);
    }
}

} // namespace forms
