#include "forms/kinds/cssz/GenerujPrehledOSSZ16.h"

#include <string>

#include "forms/common/NactenaData.h"
#include "forms/common/Orizni.h"
#include "forms/common/ZapisDoXML.h"

namespace forms {

namespace {

constexpr const char* kNamespacePVPOJ = "http://schemas.cssz.cz/POJ/PVPOJ2016";

} // namespace

void TGenerujPrehledOSSZ16::ZapisObsah(platform::XmlDocument& Dokument)
{
    NactenaData(FDataSetOSSZ);
    platform::XmlElement prehled = Dokument.createRoot("pvpoj", kNamespacePVPOJ).appendChild("prehled");
    prehled.setAttribute("typPrehledu", "N");
    prehled.setAttribute("verze", "2016.0");
    ZapisOkres(prehled.appendChild("okres"));
    ZapisObdobi(prehled.appendChild("obdobi"));
    ZapisZamestnavatel(prehled.appendChild("zamestnavatel"));
    ZapisPojistne(prehled.appendChild("pojistne"));
    if (TextSloupce(*FDataSetOSSZ, "KBanky") != "0000")
        ZapisPlatebniUdaje(prehled.appendChild("platebniUdaje"));
    ZapisPracovnik(prehled.appendChild("pracovnik"));
    ZapisDatumVyplneni(prehled.appendChild("datumVyplneni"));
}

void TGenerujPrehledOSSZ16::ZapisOkres(platform::XmlElement Okres)
{
    TZapisDoXML zapis(Okres);
    zapis.ZapisNodeText("kodOSSZ", TextSloupce(*FDataSetOSSZ, "KodOSSZ"));
    zapis.ZapisNodeTextNepovinne("nazevOSSZ", TextSloupce(*FDataSetOSSZ, "OSSZ"));
}

void TGenerujPrehledOSSZ16::ZapisObdobi(platform::XmlElement Obdobi)
{
    Obdobi.appendChild("mesic").setText(TextSloupce(*FDataSetOSSZ, "Mesic"));
    Obdobi.appendChild("rok").setText(TextSloupce(*FDataSetOSSZ, "Rok"));
}

void TGenerujPrehledOSSZ16::ZapisZamestnavatel(platform::XmlElement Zamestnavatel)
{
    platform::ClientDataSet& data = *FDataSetOSSZ;
    TZapisDoXML zapis(Zamestnavatel);
    zapis.ZapisNodeText("vs", TextSloupce(data, "VarSym"));
    zapis.ZapisNodeTextNepovinne("IC", TextSloupce(data, "ICO"));
    zapis.ZapisNodeText("nazev", TextSloupce(data, "Firma"));

    TZapisDoXML adresa(Zamestnavatel.appendChild("adresa"));
    adresa.ZapisNodeTextNepovinne("ulice", TextSloupce(data, "Ulice"));
    adresa.ZapisNodeTextNepovinne("cisloDomu", TextSloupce(data, "CisDomu"));
    adresa.ZapisNodeText("obec", TextSloupce(data, "Obec"));
    adresa.ZapisNodeText("PSC", TextSloupce(data, "PSC"));
    adresa.ZapisNodeText("stat", TextSloupce(data, "Stat"));
}

void TGenerujPrehledOSSZ16::ZapisPojistne(platform::XmlElement Pojistne)
{
    Pojistne.appendChild("uhrnVymerovacichZakladu").setText(TextSloupce(*FDataSetOSSZ, "ZakladSoc"));
    Pojistne.appendChild("pojistneZamestnance").setText(TextSloupce(*FDataSetOSSZ, "SocPoj"));
    Pojistne.appendChild("pojistneZamestnavatele").setText(TextSloupce(*FDataSetOSSZ, "SocPojPod"));
    Pojistne.appendChild("pojistneCelkem").setText(TextSloupce(*FDataSetOSSZ, "SocPojCelk"));
}

void TGenerujPrehledOSSZ16::ZapisPlatebniUdaje(platform::XmlElement PlatebniUdaje)
{
    const std::string ucet = TextSloupce(*FDataSetOSSZ, "BankUcet");
    const std::string banka = TextSloupce(*FDataSetOSSZ, "KBanky");
    std::string cisloUctu(Orizni(ucet));
    cisloUctu += "/";
    cisloUctu += Orizni(banka);
    TZapisDoXML(PlatebniUdaje).ZapisNodeText("bankaCisloUctu", cisloUctu);
}

void TGenerujPrehledOSSZ16::ZapisPracovnik(platform::XmlElement Pracovnik)
{
    TZapisDoXML zapis(Pracovnik);
    zapis.ZapisNodeTextNepovinne("jmeno", TextSloupce(*FDataSetOSSZ, "SestJmeno"));
    zapis.ZapisNodeTextNepovinne("prijmeni", TextSloupce(*FDataSetOSSZ, "SestPrijmeni"));
    zapis.ZapisNodeTextNepovinne("telefon", TextSloupce(*FDataSetOSSZ, "SestTelefon"));
    zapis.ZapisNodeTextNepovinne("email", TextSloupce(*FDataSetOSSZ, "SestEmail"));
}

void TGenerujPrehledOSSZ16::ZapisDatumVyplneni(platform::XmlElement DatumVyplneni)
{
    DatumVyplneni.setText(FDataSetOSSZ->FieldByName("DenVyplneni").AsDateTime().format("yyyy-mm-dd"));
}

} // namespace forms
