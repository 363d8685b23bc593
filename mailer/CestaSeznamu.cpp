#include "mailer/CestaSeznamu.h"

#include <algorithm>

#include "platform/files/Files.h"

namespace mailer {

bool JePrazdny(std::string_view Text)
{
    return std::all_of(Text.begin(), Text.end(), [](char znak) { return static_cast<unsigned char>(znak) <= ' '; });
}

std::string CestaSeznamuFaktur(std::string_view CestaMORVAK, std::string_view Sestavy)
{
    if (JePrazdny(CestaMORVAK))
        return platform::normalizeSeparators(Sestavy);
    return platform::normalizeSeparators(std::string(CestaMORVAK) + "/" + std::string(Sestavy));
}

std::string AdresarSouboru(std::string_view Cesta)
{
    const std::size_t lomitko = Cesta.rfind('/');
    if (lomitko != std::string_view::npos)
        return std::string(Cesta.substr(0, lomitko + 1));
    if (platform::hasDrivePrefix(Cesta))
        return std::string(Cesta.substr(0, 2));
    return {};
}

} // namespace mailer
