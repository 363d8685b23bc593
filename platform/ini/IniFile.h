#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A read-only INI file. The text is ANSI (code page 1250), or UTF-8 or UTF-16 (either byte
// order) when it starts with a byte-order mark. Lines are trimmed; empty lines and lines
// starting with ";" are skipped; "[name]" opens a section; "key = value" gives a key, split at
// the first "=", both sides trimmed; a line without "=" and lines before the first section are
// ignored. Section and key names match without regard to letter case; when a key (or a
// section) occurs twice, its first occurrence wins.
class IniFile {
public:
    // Reads the file at `path`; a file that does not exist reads as empty. Raises FileError
    // when the file exists but cannot be read.
    static IniFile load(const std::string& path);

    // Reads INI text given as the file's bytes.
    static IniFile parse(std::string_view bytes);

    // The key's value, or the default when the section or the key is missing.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // The key's value read as a whole number (decimal, or hexadecimal after "0x" or "$"); the
    // default when the key is missing, empty or not such a number.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // The key read as a whole number that is not 0; the default when it is not a number.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

private:
    struct Section {
        std::u32string foldedName;
        std::vector<std::pair<std::u32string, std::string>> keys; // folded key, value
    };

    const std::string* find(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
};

} // namespace platform
