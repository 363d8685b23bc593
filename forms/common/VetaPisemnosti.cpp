#include "forms/common/VetaPisemnosti.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Funkce.h"
#include "forms/common/GenerujXML.h"
#include "forms/common/Text_p.h"
#include "forms/common/TextSloupce.h"
#include "forms/common/ZapisDoXML.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

// The company number; ten zeros stand for none.
std::string BezNulovehoIC(std::string IC)
{
    return Orizni(IC) == "0000000000" ? std::string() : IC;
}

// The amount's text for the attribute; none for "0".
std::optional<TAtributVety> CastkaTextem(const std::string& Atribut, const std::string& Text)
{
    if (Orizni(Text) == "0")
        return std::nullopt;
    return TAtributVety{Atribut, TTextVzdy{TextCastkyPisemnosti(Text)}};
}

// The text for the attribute; none when it is exactly `Krome`.
std::optional<TAtributVety> TextKrome(const std::string& Atribut, std::string Text, const std::string& Krome)
{
    if (Text == Krome)
        return std::nullopt;
    return TAtributVety{Atribut, TTextVzdy{std::move(Text)}};
}

// The attribute as its form reads it; none where the form leaves it out.
std::optional<TAtributVety> CtiAtribut(platform::ClientDataSet& DataSet, const TSloupecVety& Sloupec)
{
    const std::string& nazev = Sloupec.Sloupec;
    switch (Sloupec.Forma) {
    case TForma::Text: return TAtributVety{Sloupec.Atribut, TextSloupce(DataSet, nazev)};
    case TForma::Castka: return TAtributVety{Sloupec.Atribut, DataSet.FieldByName(nazev).AsCurrency()};
    case TForma::CastkaVzdy:
        return TAtributVety{Sloupec.Atribut, TTextVzdy{CastkaPisemnosti(DataSet.FieldByName(nazev).AsCurrency())}};
    case TForma::CeleCislo: return TAtributVety{Sloupec.Atribut, DataSet.FieldByName(nazev).AsInteger()};
    case TForma::CisloTextu: return TAtributVety{Sloupec.Atribut, platform::strToInt(TextSloupce(DataSet, nazev))};
    case TForma::Datum: return TAtributVety{Sloupec.Atribut, DataSet.FieldByName(nazev).AsDateTime()};
    case TForma::DIC: return TAtributVety{Sloupec.Atribut, TFunkce::OdstranPrefixDIC(TextSloupce(DataSet, nazev))};
    case TForma::IC: return TAtributVety{Sloupec.Atribut, BezNulovehoIC(TextSloupce(DataSet, nazev))};
    case TForma::KodStatu:
        return TAtributVety{Sloupec.Atribut, std::string(platform::utf8Substr(TextSloupce(DataSet, nazev), 0, 2))};
    case TForma::DruhyZnak:
        return TAtributVety{Sloupec.Atribut, std::string(platform::utf8Substr(TextSloupce(DataSet, nazev), 1, 1))};
    case TForma::AnoNe:
        return TAtributVety{Sloupec.Atribut, std::string(DataSet.FieldByName(nazev).AsBoolean() ? "A" : "N")};
    case TForma::TextCastky: return CastkaTextem(Sloupec.Atribut, TextSloupce(DataSet, nazev));
    case TForma::Presny: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::Presny(DataSet, nazev)}};
    case TForma::Orezany: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::Orezany(DataSet, nazev)}};
    case TForma::TextCSSZ: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::TextCSSZ(DataSet, nazev)}};
    case TForma::DatumCSSZ: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::DatumCSSZ(DataSet, nazev)}};
    case TForma::CisloCSSZ: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::CisloCSSZ(DataSet, nazev)}};
    case TForma::CastkaCSSZ: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::CastkaCSSZ(DataSet, nazev)}};
    case TForma::LogickaCSSZ: return TAtributVety{Sloupec.Atribut, TTextVzdy{TGenerujXML::LogickaCSSZ(DataSet, nazev)}};
    case TForma::OrezanyNepovinny: return TAtributVety{Sloupec.Atribut, TGenerujXML::Orezany(DataSet, nazev)};
    case TForma::DatumCSSZNepovinny: return TAtributVety{Sloupec.Atribut, TGenerujXML::DatumCSSZ(DataSet, nazev)};
    case TForma::TextVzdy: return TAtributVety{Sloupec.Atribut, TTextVzdy{TextSloupce(DataSet, nazev)}};
    case TForma::TextKrome: return TextKrome(Sloupec.Atribut, TextSloupce(DataSet, nazev), Sloupec.Krome);
    case TForma::Pevny: break;
    }
    return TAtributVety{Sloupec.Atribut, nazev};
}

} // namespace

std::vector<TAtributVety> CtiVetu(platform::ClientDataSet& DataSet, const std::vector<TSloupecVety>& Sloupce)
{
    std::vector<TAtributVety> atributy;
    for (const TSloupecVety& sloupec : Sloupce)
        if (std::optional<TAtributVety> atribut = CtiAtribut(DataSet, sloupec))
            atributy.push_back(std::move(*atribut));
    return atributy;
}

void ZapisVetu(platform::XmlElement Veta, const std::vector<TAtributVety>& Atributy)
{
    TZapisDoXML zapis(Veta);
    for (const TAtributVety& atribut : Atributy) {
        if (const auto* text = std::get_if<std::string>(&atribut.Hodnota))
            zapis.ZapisAtrNodeStr(atribut.Atribut, *text);
        else if (const auto* castka = std::get_if<platform::Currency>(&atribut.Hodnota))
            zapis.ZapisAtrNodeCurrency(atribut.Atribut, *castka);
        else if (const auto* cislo = std::get_if<int>(&atribut.Hodnota))
            zapis.ZapisAtrNodeInt(atribut.Atribut, *cislo);
        else if (const auto* datum = std::get_if<platform::DateTime>(&atribut.Hodnota))
            zapis.ZapisAtrNodeDate(atribut.Atribut, *datum);
        else
            Veta.setAttribute(atribut.Atribut, std::get<TTextVzdy>(atribut.Hodnota).Text);
    }
}

std::string& HodnotaAtributu(std::vector<TAtributVety>& Atributy, std::string_view Atribut)
{
    const auto nalezeny = std::ranges::find(Atributy, Atribut, &TAtributVety::Atribut);
    return std::get<std::string>(nalezeny->Hodnota);
}

platform::Currency CastkaAtributu(const std::vector<TAtributVety>& Atributy, std::string_view Atribut)
{
    return std::get<platform::Currency>(std::ranges::find(Atributy, Atribut, &TAtributVety::Atribut)->Hodnota);
}

} // namespace forms
