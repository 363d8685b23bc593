#pragma once

#include "platform/gdi/LogFont.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// How a run of text measures in a font on the reference device, in canvas units.
struct MetafileTextMeasure {
    // The advance of each UTF-16 unit of the text, one per unit (the second unit of a
    // surrogate pair advances 0).
    std::vector<std::int32_t> advances;
    // The font's ascent and descent.
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
};

// Supplies MetafileCanvas with the realised advances of the fonts it records, so that its
// text records carry the widths the font layer lays the text out with.
class MetafileTextMeasurer {
public:
    virtual ~MetafileTextMeasurer() = default;
    // Measures text in the font; an empty LogFont stands for the device's default font.
    virtual MetafileTextMeasure measure(const LogFont& font, std::u16string_view text) const = 0;
};

} // namespace platform
