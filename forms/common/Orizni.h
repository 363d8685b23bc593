#pragma once

#include <string_view>

namespace forms {

// The text without its leading and trailing characters of code 32 or lower.
inline std::string_view Orizni(std::string_view Text)
{
    const auto orezavany = [](char Znak) { return static_cast<unsigned char>(Znak) <= ' '; };
    while (!Text.empty() && orezavany(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && orezavany(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

} // namespace forms
