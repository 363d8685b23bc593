#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qelpdf {

class TPdfCanvas;
class TPdfFontTrueType;
class TPdfWrite;

// One UTF-16 text written in the canvas page's current font (TPdfWrite::AddUnicodeHexText):
// runs of Windows-1252 characters as literal strings of the WinAnsi font, runs of the others
// as glyph ids of the Unicode companion, or of the fallback font for characters the font
// lacks; shaped first when the document uses Uniscribe.
class TPdfTextRun {
public:
    // With NextLine the first run ends with " '" instead of " Tj".
    TPdfTextRun(TPdfWrite& W, TPdfCanvas& Canvas, bool NextLine);
    // The whole text; a zero unit is a character like any other.
    void Write(std::u16string_view Text);

private:
    enum TAddGlyphFont { fNone, fMain, fFallBack };

    bool WriteShaped(std::u16string_view Text, TPdfFontTrueType& Font);
    void WriteTextRun(std::u16string_view Text, TPdfFontTrueType* Font);
    void WriteUnicodeGlyph(char16_t Char, TPdfFontTrueType& Font);
    void CloseGlyphRun();
    // The operator that ends a run, " '" for the first with NextLine, else " Tj".
    std::string_view EndOperator();
    void EndRun();

    TPdfWrite& W;
    TPdfCanvas& Canvas;
    bool NextLine;
    TAddGlyphFont fAddGlyphFont = fNone;
};

// Glyph ids of the current TrueType font's Unicode companion as one run ending with " Tj"
// (TPdfWrite::AddGlyphs).
void WriteGlyphRun(TPdfWrite& W, std::span<const std::uint16_t> Glyphs, TPdfCanvas& Canvas);

} // namespace qelpdf
