#pragma once

#include <string>

namespace platform {

// Regional settings: how numbers, dates and times are written and read. The programs take
// one built-in Czech profile at start, whatever the environment says.
struct FormatSettings {
    char decimalSeparator = ',';
    char dateSeparator = '.';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd.mm.yyyy";
    std::string longTimeFormat = "h:nn:ss";
    // Amounts of money: the symbol after the number and a blank, with this many decimals.
    std::string currencyString = "Kč";
    int currencyDecimals = 2;
    // Groups the thousands of an amount shown on screen (a no-break space); no text written
    // to a file or a print groups digits.
    std::string displayThousandSeparator = "\u00A0";
};

// The profile every program uses.
const FormatSettings& regionalSettings();

} // namespace platform
