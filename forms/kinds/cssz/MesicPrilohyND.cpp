#include "forms/kinds/cssz/MesicPrilohyND.h"

#include "platform/text/Text.h"

namespace forms {

std::string_view ZnakyMesice(std::string_view Mesic)
{
    return platform::utf8Substr(Mesic, 0, 2);
}

std::string_view ZnakyRoku(std::string_view Mesic)
{
    return platform::utf8Substr(Mesic, 3, 4);
}

} // namespace forms
