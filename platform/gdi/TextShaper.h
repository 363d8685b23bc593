#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GdiFont;

// One item of shaped text: characters of one script at one embedding level.
struct ShapedItem {
    // The item's characters in logical order.
    std::u16string text;
    // Its glyph ids in the face of the font, in visual order (left to right).
    std::vector<std::uint16_t> glyphs;
    bool rightToLeft = false;
};

// Splits the text into items by embedding level (FriBidi, the paragraph right-to-left when
// asked) and script, puts them into visual order and shapes each with HarfBuzz on the face of
// the font. None when no item is right-to-left and none is of a complex script (anything but
// Latin, Greek, Cyrillic and the Han and kana scripts): plain text runs then serve.
std::optional<std::vector<ShapedItem>> shapeText(const GdiFont& font, std::u16string_view text, bool rightToLeft);

} // namespace platform
