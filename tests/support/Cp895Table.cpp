#include "tests/support/Cp895Table.h"

#include "tests/support/TestFiles.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace test_support {

namespace {

// The hexadecimal number after `prefix` at the start of the field; raises for anything else.
unsigned hexField(std::string_view field, std::string_view prefix, const std::string& line)
{
    unsigned value = 0;
    if (field.starts_with(prefix)) {
        field.remove_prefix(prefix.size());
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
        if (ec == std::errc() && end == field.data() + field.size() && !field.empty())
            return value;
    }
    throw std::runtime_error("cp895.tsv: malformed line: " + line);
}

} // namespace

std::vector<Cp895Row> cp895Table()
{
    std::istringstream lines(readBytes(CP895_TABLE));
    std::vector<Cp895Row> rows;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with("#"))
            continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            throw std::runtime_error("cp895.tsv: malformed line: " + line);
        const std::string_view text(line);
        const unsigned byte = hexField(text.substr(0, tab1), "0x", line);
        if (byte > 0xFF)
            throw std::runtime_error("cp895.tsv: malformed line: " + line);
        rows.push_back({static_cast<unsigned char>(byte),
                        static_cast<char32_t>(hexField(text.substr(tab1 + 1, tab2 - tab1 - 1), "U+", line)),
                        line.substr(tab2 + 1)});
    }
    return rows;
}

} // namespace test_support
