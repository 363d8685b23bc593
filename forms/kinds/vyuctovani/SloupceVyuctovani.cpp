#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"

#include <stdexcept>

#include "forms/common/Funkce.h"
#include "forms/common/Orizni.h"
#include "forms/common/TextSloupce.h"
#include "forms/common/Zastupce.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

bool JePrazdny(std::string_view Text)
{
    return Orizni(Text).empty();
}

// The columns of "VetaP" in the record's order; "dic", "typ_ds" and "zast_ic" take their
// values from the rules of ZapisVetaPVyuctovani.
const std::vector<TSloupecVety> kVetaP = {
    {"c_orient", "CisloOr", TextSloupce},
    {"c_pop", "CisloPop", TextSloupce},
    {"c_pracufo", "CPracUFO", TextSloupce},
    {"dic", "DIC", DICBezPrefixu},
    {"jmeno", "JmenoFO", TextSloupce},
    {"naz_obce", "Misto", TextSloupce},
    {"opr_jmeno", "OpravJmeno", TextSloupce},
    {"opr_postaveni", "OpravPostaveni", TextSloupce},
    {"opr_prijmeni", "OpravPrijmeni", TextSloupce},
    {"prijmeni", "PrijmeniFO", TextSloupce},
    {"psc", "PSC", TextSloupce},
    {"sest_email", "SestEmail", TextSloupce},
    {"sest_jmeno", "SestJmeno", TextSloupce},
    {"sest_prijmeni", "SestPrijmeni", TextSloupce},
    {"sest_telef", "SestTelefon", TextSloupce},
    {"sest_titul", "SestTitul", TextSloupce},
    {"titul", "TitulFO", TextSloupce},
    {"typ_ds", "Firma", TextSloupce},
    {"ulice", "Ulice", TextSloupce},
    {"zast_dat_nar", "ZastDatNar", DatumSloupce},
    {"zast_ev_cislo", "ZastEvCislo", TextSloupce},
    {"zast_ic", "ZastICO", TextSloupce},
    {"zast_jmeno", "ZastJmeno", TextSloupce},
    {"zast_kod", "ZastKod", TextSloupce},
    {"zast_nazev", "ZastNazev", TextSloupce},
    {"zast_prijmeni", "ZastPrijmeni", TextSloupce},
    {"zast_typ", "ZastTyp", TextSloupce},
    {"zkrobchjm", "Firma", TextSloupce},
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
    const std::string ident = IdentifikaceZastupce(Vyuctovani, "ZastICO");
    const std::string zastupce = JmenoNeboFirma(Vyuctovani);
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
