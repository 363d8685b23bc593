#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

// Character sets of LogFont::lfCharSet (Windows values).
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t EASTEUROPE_CHARSET = 238;

// Weights of LogFont::lfWeight and TextMetrics::tmWeight.
constexpr std::int32_t FW_DONTCARE = 0;
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_BOLD = 700;

// Bits of TextMetrics::tmPitchAndFamily. TMPF_FIXED_PITCH set means a VARIABLE-pitch font.
constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01;
constexpr std::uint8_t TMPF_VECTOR = 0x02;
constexpr std::uint8_t TMPF_TRUETYPE = 0x04;
// Families in the high nibble of tmPitchAndFamily and lfPitchAndFamily.
constexpr std::uint8_t FF_DONTCARE = 0x00;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;
constexpr std::uint8_t FF_SCRIPT = 0x40;
constexpr std::uint8_t FF_DECORATIVE = 0x50;

// The description of a font to create, as the Windows LOGFONTW record holds it.
struct LogFont {
    // Below 0: the em height (character height) in device units; above 0: the cell height
    // (ascent + descent); 0: a cell height of 16.
    std::int32_t lfHeight = 0;
    // Average character width; 0 keeps the face's proportions (a width is not applied).
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    // 0 (don't care) counts as 400.
    std::int32_t lfWeight = FW_DONTCARE;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = DEFAULT_CHARSET;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    // The family name, at most 31 UTF-16 code units in the Windows record.
    std::u16string lfFaceName;

    friend bool operator==(const LogFont&, const LogFont&) = default;
    // Field by field in the order above, so that LogFonts can key a map.
    friend auto operator<=>(const LogFont&, const LogFont&) = default;
};

} // namespace platform
