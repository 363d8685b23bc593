#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Regional settings: how numbers, dates and times are written and read. The programs take
// one built-in Czech profile at start, whatever the environment says. Names of months run
// from January, names of days from Sunday.
struct FormatSettings {
    char decimalSeparator = ',';
    char dateSeparator = '.';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd.mm.yyyy";
    std::string longDateFormat = "d. mmmm yyyy";
    std::string shortTimeFormat = "h:nn";
    std::string longTimeFormat = "h:nn:ss";
    // Amounts of money: the symbol after the number and a blank, with this many decimals.
    std::string currencyString = "Kč";
    int currencyDecimals = 2;
    // Groups the thousands of an amount shown on screen (a no-break space); no text written
    // to a file or a print groups digits.
    std::string displayThousandSeparator = "\u00A0";
    std::string timeAmString = "dop.";
    std::string timePmString = "odp.";
    // clang-format off
    std::array<std::string_view, 12> shortMonthNames = {
        "led", "úno", "bře", "dub", "kvě", "čvn", "čvc", "srp", "zář", "říj", "lis", "pro"};
    std::array<std::string_view, 12> longMonthNames = {
        "leden", "únor", "březen", "duben", "květen", "červen",
        "červenec", "srpen", "září", "říjen", "listopad", "prosinec"};
    std::array<std::string_view, 7> shortDayNames = {"ne", "po", "út", "st", "čt", "pá", "so"};
    std::array<std::string_view, 7> longDayNames = {
        "neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"};
    // clang-format on
};

// The profile every program uses.
const FormatSettings& regionalSettings();

} // namespace platform
