#include "forms/common/Funkce.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <utility>

#include "forms/common/Orizni.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace forms {

namespace {

// The number of one or two digits in a pair of characters, blanks around allowed.
std::optional<int> CtiDvojici(std::u32string_view Dvojice)
{
    while (!Dvojice.empty() && Dvojice.front() == U' ')
        Dvojice.remove_prefix(1);
    while (!Dvojice.empty() && Dvojice.back() == U' ')
        Dvojice.remove_suffix(1);
    if (Dvojice.empty())
        return std::nullopt;
    int cislo = 0;
    for (char32_t znak : Dvojice) {
        if (znak < U'0' || znak > U'9')
            return std::nullopt;
        cislo = cislo * 10 + static_cast<int>(znak - U'0');
    }
    return cislo;
}

int AktualniRok()
{
    const std::time_t ted = std::time(nullptr);
    std::tm mistni{};
    localtime_r(&ted, &mistni);
    return mistni.tm_year + 1900;
}

// Characters Od to Do (from 1) of the text, as far as it reaches.
std::u32string_view Usek(std::u32string_view Text, std::size_t Od, std::size_t Do)
{
    if (Od > Text.size())
        return {};
    return Text.substr(Od - 1, Do - Od + 1);
}

// The ranges of characters (from 1) of an internal account number in the displayed order.
constexpr std::pair<std::size_t, std::size_t> PoradiUctu[] = {{11, 16}, {5, 9}, {4, 4}, {10, 10}, {2, 3}, {1, 1}};

} // namespace

std::string TFunkce::OdmazPocNuly(std::string_view Text)
{
    const std::size_t prvni = Text.find_first_not_of('0');
    return prvni == std::string_view::npos ? std::string() : std::string(Text.substr(prvni));
}

std::string TFunkce::OdstranPrefixDIC(std::string_view DIC)
{
    const bool sPredponou = DIC.size() >= 2 && platform::isAsciiLetter(DIC[0]) && platform::isAsciiLetter(DIC[1]);
    return std::string(sPredponou ? DIC.substr(2) : DIC);
}

std::string TFunkce::DatumToFormatCSSZ(platform::DateTime Datum)
{
    if (Datum.isZero())
        return {};
    return platform::DateTime(std::trunc(Datum.value())).format("yyyy-mm-dd");
}

std::string TFunkce::TextDleCSSZ(std::string_view Text)
{
    return OdmazPocNuly(Orizni(Text));
}

std::string TFunkce::CisloDleCSSZ(double Cislo)
{
    return Cislo == 0 ? std::string() : platform::floatToStr(Cislo);
}

std::string TFunkce::LogickaDleCSSZ(bool Hodnota)
{
    return Hodnota ? "A" : "N";
}

std::string TFunkce::DoplnNulyZleva(std::string_view SCislo, int PocetZnaku)
{
    const int delka = static_cast<int>(platform::utf8Length(SCislo));
    if (delka > PocetZnaku)
        throw std::runtime_error("Cislo je delsi nez je pozadovano");
    return std::string(static_cast<std::size_t>(PocetZnaku - delka), '0') + std::string(SCislo);
}

std::string TFunkce::DoplnNulyZleva(int Cislo, int PocetZnaku)
{
    if (Cislo >= 0)
        return DoplnNulyZleva(platform::intToStr(Cislo), PocetZnaku);
    const std::string text = platform::intToStr(Cislo);
    return "-" + DoplnNulyZleva(std::string_view(text).substr(1), PocetZnaku - 1);
}

std::string TFunkce::SlozObdobi(std::string_view MesicOd, std::string_view MesicDo)
{
    if (MesicOd == "00" && MesicDo == "00")
        return {};
    return std::string(MesicOd) + " - " + std::string(MesicDo);
}

std::string TFunkce::LeftTrimZnak(char32_t Znak, std::string_view Text)
{
    std::string znak;
    platform::appendUtf8(znak, Znak);
    while (Text.starts_with(znak))
        Text.remove_prefix(znak.size());
    return std::string(Text);
}

platform::DateTime TFunkce::DatumDDMMRR(std::string_view Text)
{
    const std::u32string znaky = platform::utf8ToUtf32(Text);
    const std::optional<int> den = CtiDvojici(Usek(znaky, 1, 2));
    const std::optional<int> mesic = CtiDvojici(Usek(znaky, 3, 4));
    const std::optional<int> dvojcisliRoku = CtiDvojici(Usek(znaky, 5, 6));
    if (!den || !mesic || !dvojcisliRoku)
        return {};
    const int prvniRok = AktualniRok() - 50;
    const int rok = prvniRok + (*dvojcisliRoku - prvniRok % 100 + 100) % 100;
    try {
        return platform::DateTime::encodeDate(rok, *mesic, *den);
    } catch (const platform::ConvertError&) {
        return {};
    }
}

int TFunkce::TextNaZnamenko(std::string_view Text)
{
    if (Text.starts_with('+') || Text.starts_with('0'))
        return 1;
    if (Text.starts_with('-'))
        return -1;
    throw std::runtime_error("Chybne znamenko u castky");
}

std::string TFunkce::AktualniAdresar()
{
    return platform::programFolder();
}

std::string TFunkce::PrevodUctuZInterni(std::string_view InterniUcet)
{
    const std::u32string ucet = platform::utf8ToUtf32(InterniUcet);
    std::u32string vysledek;
    for (const auto& [od, po] : PoradiUctu)
        vysledek += Usek(ucet, od, po);
    return platform::utf32ToUtf8(vysledek);
}

std::string TFunkce::OdstranUvozovky(std::string_view Text)
{
    if (!Text.starts_with('"'))
        return std::string(Orizni(Text));
    std::string obsah;
    for (std::size_t i = 1; i < Text.size(); ++i) {
        if (Text[i] == '"') {
            if (i + 1 >= Text.size() || Text[i + 1] != '"')
                break;
            ++i;
        }
        obsah += Text[i];
    }
    return std::string(Orizni(obsah));
}

std::string TFunkce::VymazMezery(std::string_view Text)
{
    std::string vysledek;
    for (char znak : Orizni(Text))
        if (znak != ' ')
            vysledek += znak;
    return vysledek;
}

std::string TFunkce::TextDoMezery(std::string_view Test)
{
    return std::string(Test.substr(0, Test.find(' ')));
}

std::string DoplnNulyZlevaCislo(int Cislo, int PocetZnaku)
{
    return TFunkce::DoplnNulyZleva(Cislo, PocetZnaku);
}

} // namespace forms
