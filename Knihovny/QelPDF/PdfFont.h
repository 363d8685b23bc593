#pragma once

#include "Knihovny/QelPDF/PdfDictionaryWrapper.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qelpdf {

class TPdfFontTrueType;
class TPdfXref;

// The members of TPdfFontStyles, a set of bits.
enum TPdfFontStyle : std::uint8_t {
    pfsBold = 1,
    pfsItalic = 2,
    pfsUnderline = 4,
    pfsStrikeOut = 8,
};
using TPdfFontStyles = std::uint8_t;

// One font of a document: its dictionary (an indirect object), the widths of its characters
// for layout and the bytes written with it.
class TPdfFont : public TPdfDictionaryWrapper {
public:
    // A new font dictionary registered in the object table, to be written at the end.
    TPdfFont(TPdfXref& AXref, std::string AName);

    // The /BaseFont name.
    const std::string& Name() const { return fName; }
    // "F" + number, given by the document's RegisterFont.
    const std::string& ShortCut() const { return fShortCut; }
    void SetShortCut(std::string AShortCut) { fShortCut = std::move(AShortCut); }
    // Whether this is the Type0 companion of a TrueType font.
    bool Unicode() const { return fUnicode; }
    // The family index + 1 of a TrueType font, 0 for any other.
    std::int32_t TrueTypeFontsIndex() const { return fTrueTypeFontsIndex; }
    std::uint16_t DefaultWidth() const { return fDefaultWidth; }
    // Ascent and descent in thousandths of the em.
    std::int32_t Ascent() const { return fAscent; }
    std::int32_t Descent() const { return fDescent; }

    // The width in thousandths of the em of the byte at APos (from 0) of the 8-bit text; 0
    // here.
    virtual std::uint16_t GetAnsiCharWidth(std::string_view AText, std::size_t APos) const;
    // The font as a TrueType font (either variant), nullptr for another kind: text asks it of
    // the page's font for every run.
    virtual TPdfFontTrueType* TrueType() { return nullptr; }

    // Marks the byte as written with the font.
    void AddUsedWinAnsiChar(unsigned char aChar) { fWinAnsiUsed.set(aChar); }
    void AddUsedWinAnsiChars(const std::bitset<256>& aChars) { fWinAnsiUsed |= aChars; }
    bool WinAnsiUsed(unsigned char aChar) const { return fWinAnsiUsed.test(aChar); }

protected:
    std::string fName;
    std::string fShortCut;
    std::int32_t fFirstChar = 0;
    std::int32_t fLastChar = 0;
    std::uint16_t fDefaultWidth = 0;
    std::int32_t fAscent = 0;
    std::int32_t fDescent = 0;
    bool fUnicode = false;
    std::int32_t fTrueTypeFontsIndex = 0;
    std::bitset<256> fWinAnsiUsed;
};

// A font with a table of widths of the bytes 32 to 255 (WinAnsiEncoding).
class TPdfFontWinAnsi : public TPdfFont {
public:
    using TPdfFont::TPdfFont;

    // The table's width for bytes 32 and above, the default width below and without a table.
    std::uint16_t GetAnsiCharWidth(std::string_view AText, std::size_t APos) const override;

protected:
    // Empty, or 224 widths for the bytes 32 to 255.
    std::vector<std::uint16_t> fWinAnsiWidth;
};

// One of the twelve standard Type1 fonts, never embedded.
class TPdfFontType1 : public TPdfFontWinAnsi {
public:
    // WidthArray: ascent, descent and 224 widths (see StandardFontMetrics), or nullptr for a
    // fixed width of 600. The caller registers the font with the document.
    TPdfFontType1(TPdfXref& AXref, std::string AName, const std::int16_t* WidthArray);
};

} // namespace qelpdf
