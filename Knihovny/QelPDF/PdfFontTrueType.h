#pragma once

#include "Knihovny/QelPDF/PdfFont.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/LogFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace qelpdf {

class TPdfDictionary;
class TPdfFontRegistry;
class TPdfStream;

// A character used with (or mapped by) a TrueType font: its width in thousandths of the em
// and its glyph id.
struct TPdfUsedWide {
    std::uint16_t Width = 0;
    std::uint16_t Glyph = 0;
};

// A TrueType font of one family, style and character set, as a pair: the WinAnsi variant
// (a simple TrueType font with WinAnsiEncoding) owns the GDI font, the descriptor and the
// embedded program and lists the characters outside Windows-1252 that were used; the
// Unicode variant (a Type0 font with Identity-H encoding, made on the first such character)
// holds the font's whole character map.
class TPdfFontTrueType : public TPdfFontWinAnsi {
public:
    // The WinAnsi variant of family AFontIndex of the document, drawn with AGdiFont (made from
    // ALogFont, never nullptr). The caller registers it with the document.
    TPdfFontTrueType(TPdfFontRegistry& ADoc, std::int32_t AFontIndex, TPdfFontStyles AStyle,
                     const platform::LogFont& ALogFont, std::shared_ptr<const platform::GdiFont> AGdiFont);
    // The Unicode variant of AWinAnsiFont. The caller registers it with the document.
    explicit TPdfFontTrueType(TPdfFontTrueType& AWinAnsiFont);

    TPdfFontTrueType* TrueType() override { return this; }
    // Whether characters outside Windows-1252 were used.
    bool WideCharUsed() const { return !fUsedWideChar.empty(); }
    TPdfFontStyles Style() const { return fStyle; }
    bool FixedWidth() const { return fFixedWidth; }
    bool IsSymbolFont() const { return fIsSymbolFont; }
    // The Unicode variant, nullptr until it is made; itself for the Unicode variant.
    TPdfFontTrueType* UnicodeFont() const { return fUnicodeFont; }
    TPdfFontTrueType* WinAnsiFont() const { return fWinAnsiFont; }
    const platform::LogFont& LogFont() const { return fLogFont; }
    const std::shared_ptr<const platform::GdiFont>& GdiFont() const { return fHGDI; }
    const platform::TextMetrics& TextMetrics() const { return fM; }
    // The code units, ascending, and their widths and glyph ids: on the WinAnsi variant those
    // used, on the Unicode variant the whole character map.
    const std::vector<char16_t>& UsedWideChar() const { return fUsedWideChar; }
    const std::vector<TPdfUsedWide>& UsedWide() const { return fUsedWide; }

    // The index of the code unit in the WinAnsi variant's used list, added with its width and
    // glyph (0 and 0 when the font does not map it); makes the Unicode variant when needed.
    std::size_t FindOrAddUsedWideChar(char16_t aWideChar);
    // The used entry of the code unit, added as FindOrAddUsedWideChar adds it; valid until the
    // next one is added.
    const TPdfUsedWide& UsedWideFor(char16_t aWideChar);
    // The width in thousandths of the em: a Windows-1252 character's WinAnsi width, else the
    // width of its used entry (so that measuring marks it used). Inline for the first code
    // units once measured: text is measured a character at a time.
    std::uint16_t GetWideCharWidth(char16_t aWideChar)
    {
        if (aWideChar < fWidthFirst.size() && fWinAnsiFont->fWidthFirst[aWideChar] != kWidthUnknown)
            return fWinAnsiFont->fWidthFirst[aWideChar];
        return MeasureWideCharWidth(aWideChar);
    }
    // The glyph, making sure that a character mapped to it is in the used list; 0 when no
    // character of the font maps to it.
    std::uint16_t FindUsedGlyph(std::uint16_t aGlyph);
    // Makes the Unicode variant of this WinAnsi variant (registered with the document) unless
    // it is made. Inline: text asks for it for every glyph.
    void CreateUnicodeFont()
    {
        if (!fUnicodeFont)
            MakeUnicodeFont();
    }
    // Completes the font when the document is saved: widths, descendant font and ToUnicode
    // map, embedded font program.
    void FinishFontOnSave();

private:
    friend class TPdfTTF;

    static constexpr std::uint16_t kWidthUnknown = 0xFFFF;

    void MakeUnicodeFont();
    // GetWideCharWidth the first time, kept for the first code units.
    std::uint16_t MeasureWideCharWidth(char16_t aWideChar);

    void FinishUnicodeFont();
    void FinishWinAnsiFont();
    void EmbedFontProgram();
    void ApplySubsetTag(const std::string& ATag);
    std::vector<bool> SubsetGlyphs(std::string_view ASubset, const std::set<char32_t>& AKeep) const;

    TPdfFontStyles fStyle;
    TPdfFontRegistry& fDoc;
    std::vector<char16_t> fUsedWideChar;
    std::vector<TPdfUsedWide> fUsedWide;
    // The used entries of the first code units once added, which stay as they are.
    std::array<std::optional<TPdfUsedWide>, 0x300> fUsedWideFirst{};
    // GetWideCharWidth's answers for the first code units, kWidthUnknown before the first.
    std::array<std::uint16_t, 0x300> fWidthFirst = [] {
        std::array<std::uint16_t, 0x300> unknown{};
        unknown.fill(kWidthUnknown);
        return unknown;
    }();
    std::shared_ptr<const platform::GdiFont> fHGDI;
    bool fFixedWidth = false;
    TPdfDictionary* fFontDescriptor = nullptr;
    TPdfStream* fFontFile2 = nullptr;
    // The glyphs present in the embedded subset of a PDF/A-1 font with a Unicode variant,
    // which its CIDSet lists; empty otherwise.
    std::vector<bool> fSubsetGlyphs;
    TPdfFontTrueType* fUnicodeFont = nullptr;
    TPdfFontTrueType* fWinAnsiFont = nullptr;
    bool fIsSymbolFont = false;
    platform::LogFont fLogFont;
    platform::TextMetrics fM;
    platform::OutlineTextMetrics fOTM;
};

} // namespace qelpdf
