#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qelpdf {

// A standard Type1 font: its name and, for Times and Helvetica, its metrics: ascent,
// descent, then the widths of the bytes 32 to 255 in WinAnsiEncoding (thousandths of the em).
struct TPdfStandardFontMetrics {
    std::string_view Name;
    const std::int16_t* Widths; // 226 values, nullptr for Courier
};

// The twelve standard fonts by family x 4 + style (family 0 Times, 1 Helvetica, 2 Courier;
// style bit 0 bold, bit 1 italic).
const std::array<TPdfStandardFontMetrics, 12>& StandardFontMetrics();

} // namespace qelpdf
