#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MemoryDC;
}

namespace qelpdf {

class TPdfFontTrueType;

// The TrueType table of the font selected in the context, none when it has none; valid while
// that font lives.
std::optional<std::string_view> ReadTrueTypeTable(const platform::MemoryDC& ADC, const char (&ATag)[5]);

// Which glyphs of a TrueType font file have outline data, by its "loca" table (one entry per
// glyph of "maxp"); empty when the file or those tables cannot be read.
std::vector<bool> GlyphsWithOutlines(std::string_view AFontFile);

// Fills the character map of a Unicode companion font from the tables "cmap" (its (3,1)
// format-4 subtable, or a (3,0) symbol one), "head", "hhea" and "hmtx" of the font selected
// in the context (TrueType reference, "cmap" and "hmtx"). Every read is bounds-checked: a
// table that is missing, damaged or lies outside its data leaves the map empty, and a glyph
// index outside the table counts as glyph 0.
class TPdfTTF {
public:
    TPdfTTF(TPdfFontTrueType& aUnicodeTTF, const platform::MemoryDC& ADC);
};

} // namespace qelpdf
