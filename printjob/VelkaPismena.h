#pragma once

#include <string>

namespace lentor {

// The text with the ASCII letters a-z in upper case; every other byte as it stands.
inline std::string VelkaPismena(std::string Text)
{
    for (char& Znak : Text)
        if (Znak >= 'a' && Znak <= 'z')
            Znak = static_cast<char>(Znak - 'a' + 'A');
    return Text;
}

} // namespace lentor
