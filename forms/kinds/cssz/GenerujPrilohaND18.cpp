#include "forms/kinds/cssz/GenerujPrilohaND18.h"

#include <string>
#include <string_view>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/ZapisDoXML.h"
#include "forms/kinds/cssz/MesicPrilohyND.h"
#include "platform/format/Currency.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

constexpr const char* kNamespaceNEMPRI = "http://schemas.cssz.cz/nem/NEMPRI17";

// A benefit: its flag, its code and the column of its certificate's number (none: no number).
struct TDavka {
    const char* Priznak;
    const char* Kod;
    const char* SloupecCisla;
};

// clang-format off
constexpr TDavka kDavky[] = {
    {"JeNemoc", "NEM", "CisloDPN"}, {"JeOCR", "OCR", "CisloOCR"}, {"JePPM", "PPM", nullptr},
    {"JeOtcovska", "OPP", nullptr}, {"JePrispevek", "VPM", nullptr},
};
// clang-format on

// A child element with the text as it is, always.
void ZapisPrimo(platform::XmlElement Rodic, std::string_view Nazev, std::string_view Text)
{
    Rodic.appendChild(Nazev).setText(Text);
}

} // namespace

void TGenerujPrilohaND18::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& data = NactenaData(FDataSetPrilohaND);
    platform::XmlElement koren = Dokument.createRoot("NEMPRI", kNamespaceNEMPRI);
    koren.setAttribute("version", "2017.0");
    koren.setAttribute("partialAccept", "A");
    int poradoveCislo = 0;
    for (data.First(); !data.Eof(); data.Next()) {
        platform::XmlElement veta = koren.appendChild("datovaVeta");
        veta.setAttribute("poradoveCislo", platform::intToStr(++poradoveCislo));
        ZapisDokument(veta.appendChild("dokument"));
        ZapisPojistenec(veta.appendChild("pojistenec"));
        ZapisZamestnani(veta.appendChild("zamestnani"));
        ZapisRozhodneObdobi(veta.appendChild("rozhodneObdobi"));
        ZapisPotvrzeniZamestnavatele(veta.appendChild("potvrzeniZamestnavatele"));
        ZapisPrilohaStrana2(veta.appendChild("prilohaStrana2"));
    }
}

void TGenerujPrilohaND18::ZapisDokument(platform::XmlElement Dokument)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    // Each true flag in the table's order overwrites the code and the number.
    std::string druhDavky;
    std::string cisloPotvrzeni;
    for (const TDavka& davka : kDavky) {
        if (!data.FieldByName(davka.Priznak).AsBoolean())
            continue;
        druhDavky = davka.Kod;
        cisloPotvrzeni = davka.SloupecCisla ? TextSloupce(data, davka.SloupecCisla) : std::string();
    }

    TZapisDoXML zapis(Dokument);
    zapis.ZapisNodeText("zahranicni", LogickaCSSZ(data, "JeZahranicni"));
    zapis.ZapisNodeTextNepovinne("cisloPotvrzeni", cisloPotvrzeni);
    zapis.ZapisNodeText("kodOSSZ", TextCSSZ(data, "KodOSSZ"));
    zapis.ZapisNodeTextNepovinne("nazevOSSZ", TextSloupce(data, "OSSZ"));
    zapis.ZapisNodeText("druhDavky", druhDavky);
}

void TGenerujPrilohaND18::ZapisPojistenec(platform::XmlElement Pojistenec)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    ZapisPrimo(Pojistenec, "jmeno", TextCSSZ(data, "Jmeno"));
    ZapisPrimo(Pojistenec, "prijmeni", TextCSSZ(data, "Prijmeni"));
    ZapisPrimo(Pojistenec, "rodneCislo", TextCSSZ(data, "RodneCislo"));
}

void TGenerujPrilohaND18::ZapisZamestnani(platform::XmlElement Zamestnani)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    TZapisDoXML zapis(Zamestnani);
    zapis.ZapisNodeText("VSZamestnavatel", TextCSSZ(data, "VarSym"));
    zapis.ZapisNodeTextNepovinne("ICZamestnavatel", TextSloupce(data, "ICO"));
    zapis.ZapisNodeText("nazevZamestnavatel", TextCSSZ(data, "Firma"));
    zapis.ZapisNodeText("zamestnanOd", DatumCSSZ(data, "Nastup"));
    zapis.ZapisNodeTextNepovinne("zamestnanDo", DatumCSSZ(data, "Vystup"));
    zapis.ZapisNodeText("druhCinnosti", TextCSSZ(data, "KodCinnosti"));
}

void TGenerujPrilohaND18::ZapisRozhodneObdobi(platform::XmlElement RozhodneObdobi)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    ZapisPrimo(RozhodneObdobi, "rozhodneObdobiOd", DatumCSSZ(data, "ObdobiOd"));
    ZapisPrimo(RozhodneObdobi, "rozhodneObdobiDo", DatumCSSZ(data, "ObdobiDo"));

    // The totals take every month, also those without a "polozka".
    platform::XmlElement polozky = RozhodneObdobi.appendChild("polozky");
    platform::Currency prijemCelkem;
    platform::Currency vyloucenoCelkem;
    for (int i = 1; i <= 12; ++i) {
        const std::string NN = TFunkce::DoplnNulyZleva(i, 2);
        const std::string mesic = TextSloupce(data, "Mesic" + NN);
        const platform::Currency zaklad = data.FieldByName("Zaklad" + NN).AsCurrency();
        const platform::Currency vylouceno = data.FieldByName("Vylouceno" + NN).AsCurrency();
        prijemCelkem += zaklad;
        vyloucenoCelkem += vylouceno;
        if (ZnakyMesice(mesic) == "  ")
            continue;
        platform::XmlElement polozka = polozky.appendChild("polozka");
        ZapisPrimo(polozka, "kalendarniMesic", TFunkce::TextDleCSSZ(ZnakyMesice(mesic)));
        ZapisPrimo(polozka, "kalendarniRok", TFunkce::TextDleCSSZ(ZnakyRoku(mesic)));
        ZapisPrimo(polozka, "zapocitatelnyPrijem", platform::floatToStr(zaklad.toDouble()));
        ZapisPrimo(polozka, "vylouceneDny", platform::floatToStr(vylouceno.toDouble()));
    }

    ZapisPrimo(RozhodneObdobi, "zapocitatelnyPrijemCelkem", TFunkce::CisloDleCSSZ(prijemCelkem.toDouble()));
    ZapisPrimo(RozhodneObdobi, "vylouceneDnyCelkem", TFunkce::CisloDleCSSZ(vyloucenoCelkem.toDouble()));
    ZapisPrimo(RozhodneObdobi, "pravdepodobnaVysePrijmu", CastkaCSSZ(data, "PravPrijem"));
}

void TGenerujPrilohaND18::ZapisPotvrzeniZamestnavatele(platform::XmlElement Potvrzeni)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    ZapisPrimo(Potvrzeni, "pocetOdpracovanychHodin", CastkaCSSZ(data, "Odpracoval"));
    ZapisPrimo(Potvrzeni, "pracovniDoba", CastkaCSSZ(data, "DelkaSmeny"));
}

void TGenerujPrilohaND18::ZapisPrilohaStrana2(platform::XmlElement Strana2)
{
    platform::ClientDataSet& data = *FDataSetPrilohaND;
    TZapisDoXML zapis(Strana2);
    zapis.ZapisNodeText("pracoval", LogickaCSSZ(data, "Pracoval"));
    zapis.ZapisNodeCisloNepovinne("prijemMalyRozsah", data.FieldByName("ZapPrijemMR").AsCurrency());
    zapis.ZapisNodeText("pobiraDuchod", LogickaCSSZ(data, "IsDuchod"));
    zapis.ZapisNodeTextNepovinne("druhDuchodu", TextSloupce(data, "TypDuchodu"));
    zapis.ZapisNodeText("jeStudentem", LogickaCSSZ(data, "IsStudent"));
    zapis.ZapisNodeText("spadaDoPrazdnin", LogickaCSSZ(data, "IsPrazdniny"));
    zapis.ZapisNodeText("dobaVolnaPrvniZamestnani", LogickaCSSZ(data, "IsDovolena"));
    zapis.ZapisNodeText("volnoBezNahrady", LogickaCSSZ(data, "IsVolno"));
    zapis.ZapisNodeDatumNepovinne("volnoBezNahradyOd", data.FieldByName("VolnoObdobiOd").AsDateTime());
    zapis.ZapisNodeDatumNepovinne("volnoBezNahradyDo", data.FieldByName("VolnoObdobiDo").AsDateTime());
    zapis.ZapisNodeText("nastupujePPM", LogickaCSSZ(data, "IsPPMDo4Let"));
    zapis.ZapisNodeDatumNepovinne("narozeniDitete", data.FieldByName("DiteNarozeno").AsDateTime());
    zapis.ZapisNodeText("prevedenaNaJinouPraci", LogickaCSSZ(data, "IsPrevodNaJinou"));
    zapis.ZapisNodeDatumNepovinne("datumNaJinouPraci", data.FieldByName("DatumNaJinou").AsDateTime());
    zapis.ZapisNodeText("exekuce", LogickaCSSZ(data, "IsExekuce"));
    zapis.ZapisNodeText("insolvence", LogickaCSSZ(data, "IsInsolvence"));
    zapis.ZapisNodeTextNepovinne("dalsiSdeleni", TextSloupce(data, "DalsiSdeleni"));
    zapis.ZapisNodeTextNepovinne("kontaktniPracovnik", TextSloupce(data, "Kontakt"));
    zapis.ZapisNodeTextNepovinne("kontaktniTelefon", TextSloupce(data, "Telefon"));
    zapis.ZapisNodeTextNepovinne("kontaktniEmail", TextSloupce(data, "Email"));
    zapis.ZapisNodeTextNepovinne("podanoV", TextSloupce(data, "Kde"));
}

} // namespace forms
