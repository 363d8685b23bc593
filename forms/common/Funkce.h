#pragma once

#include <string>
#include <string_view>

#include "platform/format/DateTime.h"

namespace forms {

// Conversions between the values of the data files and the texts of the forms and the filing
// XML. Texts are UTF-8; lengths and positions count characters (code points). To trim is to
// remove every leading and trailing character of code 32 or lower. Numbers and dates follow
// the program's regional settings. Only the two DoplnNulyZleva and TextNaZnamenko fail, with
// std::runtime_error; the others accept any input.
class TFunkce {
public:
    TFunkce() = delete;

    // The text without its leading "0" characters; not trimmed first, so a blank stops it.
    static std::string OdmazPocNuly(std::string_view Text);
    // The tax number without its country prefix: the text from its third character on when
    // its first two are letters (A to Z, either case), else the whole text; the prefix alone
    // gives the empty text.
    static std::string OdstranPrefixDIC(std::string_view DIC);
    // "yyyy-mm-dd" of the day (a time of day is ignored); the empty text for the date 0.
    static std::string DatumToFormatCSSZ(platform::DateTime Datum);
    // OdmazPocNuly of the trimmed text.
    static std::string TextDleCSSZ(std::string_view Text);
    // The number in general float form ("2,5"); the empty text for 0.
    static std::string CisloDleCSSZ(double Cislo);
    // "A" for true, "N" for false.
    static std::string LogickaDleCSSZ(bool Hodnota);
    // The text padded on the left with "0" to PocetZnaku characters. A longer text raises
    // "Cislo je delsi nez je pozadovano".
    static std::string DoplnNulyZleva(std::string_view SCislo, int PocetZnaku);
    // The same for the decimal text of a number; a negative number keeps its "-" first and
    // the zeros follow it ("-05"), the sign counting as one of the characters.
    static std::string DoplnNulyZleva(int Cislo, int PocetZnaku);
    // "MesicOd - MesicDo"; the empty text when both are "00".
    static std::string SlozObdobi(std::string_view MesicOd, std::string_view MesicDo);
    // The text without its leading occurrences of the character.
    static std::string LeftTrimZnak(char32_t Znak, std::string_view Text);
    // The date of a text "DDMMYY" (its first six characters, each pair one or two digits with
    // blanks allowed around them); the year is the one of those last two digits that lies
    // from 50 years before the current year to 49 years after it. The date 0 when the text is
    // not such a valid date.
    static platform::DateTime DatumDDMMRR(std::string_view Text);
    // The sign of an amount by its first character: "+" or "0" give 1, "-" gives -1. Any
    // other character, or the empty text, raises "Chybne znamenko u castky".
    static int TextNaZnamenko(std::string_view Text);
    // The program's folder, ending with "/".
    static std::string AktualniAdresar();
    // An account number of the internal 16-character order in the displayed order:
    // characters 11-16, 5-9, 4, 10, 2-3, 1 (from 1); characters a shorter text lacks are left
    // out.
    static std::string PrevodUctuZInterni(std::string_view InterniUcet);
    // A text beginning with a double quote: its content up to the closing quote (or the end),
    // a doubled quote standing for one; any other text as it is. Then trimmed.
    static std::string OdstranUvozovky(std::string_view Text);
    // The trimmed text without any blank (code 32).
    static std::string VymazMezery(std::string_view Text);
    // The text before its first blank; the whole text when it holds none.
    static std::string TextDoMezery(std::string_view Test);
};

// TFunkce::DoplnNulyZleva of the number.
std::string DoplnNulyZlevaCislo(int Cislo, int PocetZnaku);

} // namespace forms
