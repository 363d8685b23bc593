#include "platform/ini/IniFile.h"

#include <filesystem>

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/format/NumberText.h"

namespace platform {

namespace {

// Lower case of the letters that Czech and its neighbours use (Latin-1 and Latin Extended-A);
// every other character stays as it is.
char32_t foldCase(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    const bool upperEven = (c >= 0x100 && c <= 0x137 && c != 0x130 && c != 0x131) || (c >= 0x14A && c <= 0x177);
    const bool upperOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((upperEven && c % 2 == 0) || (upperOdd && c % 2 == 1))
        return c + 1;
    return c;
}

std::u32string folded(std::string_view utf8)
{
    std::u32string text = utf8ToUtf32(utf8);
    for (char32_t& c : text)
        c = foldCase(c);
    return text;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

std::string decodeText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return utf32ToUtf8(utf8ToUtf32(bytes.substr(3)));
    if (bytes.starts_with("\xFF\xFE"))
        return utf16BytesToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return utf16BytesToUtf8(bytes.substr(2), true);
    return decode(CodePage::Ansi1250, bytes);
}

} // namespace

IniFile IniFile::load(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return IniFile();
    return parse(readFile(path));
}

IniFile IniFile::parse(std::string_view bytes)
{
    IniFile ini;
    const std::string text = decodeText(bytes);
    Section* current = nullptr;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = trimmed(rest.substr(0, end));
        if (end == std::string_view::npos)
            rest = {};
        else
            rest.remove_prefix(rest.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::u32string name = folded(trimmed(line.substr(1, line.size() - 2)));
            current = nullptr;
            for (Section& s : ini.sections_)
                if (s.foldedName == name)
                    current = &s;
            if (!current)
                current = &ini.sections_.emplace_back(Section{std::move(name), {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        current->keys.emplace_back(folded(trimmed(line.substr(0, eq))), std::string(trimmed(line.substr(eq + 1))));
    }
    return ini;
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const
{
    const std::u32string sectionName = folded(section);
    const std::u32string keyName = folded(key);
    for (const Section& s : sections_) {
        if (s.foldedName != sectionName)
            continue;
        for (const auto& [name, value] : s.keys)
            if (name == keyName)
                return &value;
        return nullptr;
    }
    return nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = find(section, key);
    return value ? *value : std::string(defaultValue);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    const std::string* value = find(section, key);
    return value ? strToIntDef(*value, defaultValue) : defaultValue;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

} // namespace platform
