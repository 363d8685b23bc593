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
};

// The profile every program uses.
const FormatSettings& regionalSettings();

} // namespace platform
