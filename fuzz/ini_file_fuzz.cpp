// libFuzzer entry for INI files: any input is read as an INI file's bytes and the keys that
// the programs read are looked up as text, number and flag. Every input reads: any exception,
// crash or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini/IniFile.h"

namespace {

struct Key {
    std::string_view section;
    std::string_view key;
};

// clang-format off
constexpr Key kKeys[] = {
    {"Start", "CestaMORVAK"}, {"Start", "Sestavy"},   {"Start", "NazevFormulare"}, {"Start", "Editovat"},
    {"Start", "Parametr"},    {"FormFiller", "Cesta"}, {"CSSZ", "Prihlaska"},       {"ŘÍDICÍ", "Klíč"},
};
// clang-format on

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::IniFile ini = platform::IniFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Key& key : kKeys) {
        ini.readString(key.section, key.key, "");
        ini.readInteger(key.section, key.key, -1);
        ini.readBool(key.section, key.key, true);
    }
    return 0;
}
