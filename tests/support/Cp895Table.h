#pragma once

#include <string>
#include <vector>

namespace test_support {

// One line of the published code page 895 (Kamenický) table.
struct Cp895Row {
    unsigned char byte;
    char32_t codePoint;
    std::string glyph;  // the character in UTF-8; empty for control characters
};

// The 256 rows of the table (tests/support/fixtures/cp895.tsv: byte <TAB> U+XXXX <TAB>
// character, "#" comment lines). Raises std::runtime_error for a missing file or a malformed line.
std::vector<Cp895Row> cp895Table();

} // namespace test_support
