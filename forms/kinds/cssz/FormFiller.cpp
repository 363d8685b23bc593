#include "forms/kinds/cssz/FormFiller.h"

#include <filesystem>
#include <system_error>

#include "forms/kinds/cssz/IniCSSZ.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"

namespace forms {

void SpustFormFiller(const std::string& Sablona, const std::string& NazevKopie, const std::string& Xml)
{
    const std::string slozka = platform::programFolder();
    const TIniCSSZ& ini = TIniCSSZ::Instance();
    const std::string kopie = slozka + NazevKopie;
    std::error_code chyba;
    std::filesystem::copy_file(slozka + platform::normalizeSeparators(Sablona), kopie,
                               std::filesystem::copy_options::overwrite_existing, chyba);
    try {
        platform::startDetached({ini.CestaFormFiller(), kopie, Xml});
    } catch (const platform::ProcessError&) {
        // The filler is outside the program: one missing or not startable is not reported.
    }
}

} // namespace forms
