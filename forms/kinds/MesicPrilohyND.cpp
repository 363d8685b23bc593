#include "forms/kinds/MesicPrilohyND.h"

#include <cstddef>

#include "platform/text/Text.h"

namespace forms {

namespace {

// Up to `Pocet` characters of the text from its character `Od` (from 0) on.
std::string_view Znaky(std::string_view Text, std::size_t Od, std::size_t Pocet)
{
    const std::string_view zbytek = platform::utf8Skip(Text, Od);
    return zbytek.substr(0, zbytek.size() - platform::utf8Skip(zbytek, Pocet).size());
}

} // namespace

std::string_view ZnakyMesice(std::string_view Mesic)
{
    return Znaky(Mesic, 0, 2);
}

std::string_view ZnakyRoku(std::string_view Mesic)
{
    return Znaky(Mesic, 3, 4);
}

} // namespace forms
