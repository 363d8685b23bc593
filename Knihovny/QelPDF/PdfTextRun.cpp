#include "Knihovny/QelPDF/PdfTextRun_p.h"

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "platform/gdi/TextShaper.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <stdexcept>
#include <string>

namespace qelpdf {

namespace {

// The no-break space is shown as a blank; so is a control byte in a TrueType font, which
// declares widths from the blank up and measures a control byte as the blank.
constexpr bool ShownAsBlank(unsigned char Byte, bool TrueType)
{
    return Byte == 0xA0 || (TrueType && Byte < 0x20);
}

// Room kept in a piece of a literal run: an escaped byte, the parenthesis and " Tj\n".
constexpr std::size_t kRunEndSize = 2 + 1 + 4;

// The byte shown for each byte in a literal run (ShownAsBlank): in another font, in a TrueType
// font.
constexpr std::array<std::array<unsigned char, 256>, 2> kShownBytes = [] {
    std::array<std::array<unsigned char, 256>, 2> shown{};
    for (int byte = 0; byte < 256; ++byte)
        for (const bool trueType : {false, true})
            shown[trueType][static_cast<std::size_t>(byte)] =
                ShownAsBlank(static_cast<unsigned char>(byte), trueType) ? 0x20 : static_cast<unsigned char>(byte);
    return shown;
}();
// 1 for the bytes a literal string escapes with a backslash, else 0.
constexpr std::array<unsigned char, 256> kEscapedBytes = [] {
    std::array<unsigned char, 256> escaped{};
    escaped['('] = escaped[')'] = escaped['\\'] = 1;
    return escaped;
}();

} // namespace

TPdfTextRun::TPdfTextRun(TPdfWrite& W, TPdfCanvas& Canvas, bool NextLine) : W(W), Canvas(Canvas), NextLine(NextLine)
{
}

void TPdfTextRun::Write(std::u16string_view Text)
{
    TPdfFont* pageFont = Canvas.Page().Font();
    TPdfFontTrueType* font = pageFont ? pageFont->TrueType() : nullptr;
    if (font && Canvas.Doc().UseUniscribe() && WriteShaped(Text, *font->WinAnsiFont()))
        return;
    WriteTextRun(Text, font);
}

bool TPdfTextRun::WriteShaped(std::u16string_view Text, TPdfFontTrueType& Font)
{
    const auto items = platform::shapeText(*Font.GdiFont(), Text, Canvas.RightToLeftText());
    if (!items)
        return false;
    if (NextLine)
        Canvas.MoveToNextLine();
    for (const platform::ShapedItem& item : *items)
        WriteGlyphRun(W, item.glyphs, Canvas);
    return true;
}

std::string_view TPdfTextRun::EndOperator()
{
    const std::string_view end = NextLine ? std::string_view(" '\n") : std::string_view(" Tj\n");
    NextLine = false;
    return end;
}

void TPdfTextRun::EndRun()
{
    W.Add(EndOperator());
}

void TPdfTextRun::WriteTextRun(std::u16string_view Text, TPdfFontTrueType* Font)
{
    bool symbol = false;
    if (Font) {
        symbol = Font->UnicodeFont() ? Font->UnicodeFont()->IsSymbolFont() : Font->IsSymbolFont();
        Font = Font->WinAnsiFont();
    }
    const auto byteOf = [Font](char16_t ch) -> std::optional<unsigned char> {
        const auto byte = WinAnsiByte(ch);
        if (!byte && !Font)
            return '?';
        return byte;
    };
    TPdfPage& page = Canvas.Page();
    std::size_t i = 0;
    while (i < Text.size()) {
        if (byteOf(Text[i]) && !symbol) {
            if (Font && page.Font() != Font)
                Canvas.SetPDFFont(Font, page.FontSize());
            // The bytes are gathered in a local area and handed to the writer a piece at a time,
            // the last with the closing parenthesis and the operator.
            char piece[256];
            std::size_t size = 0;
            piece[size++] = '(';
            const std::array<unsigned char, 256>& shown = kShownBytes[Font != nullptr];
            std::bitset<256> used;
            for (; i < Text.size(); ++i) {
                // Windows-1252 is Latin-1 outside 0x80-0x9F: only the others are looked up.
                unsigned char byte = static_cast<unsigned char>(Text[i]);
                if (Text[i] >= 0x80 && (Text[i] < 0xA0 || Text[i] > 0xFF)) {
                    const auto found = byteOf(Text[i]);
                    if (!found)
                        break;
                    byte = *found;
                }
                const unsigned char c = shown[byte];
                piece[size] = '\\';
                size += kEscapedBytes[c];
                piece[size++] = static_cast<char>(c);
                used.set(c);
                if (size > sizeof piece - kRunEndSize) {
                    W.Add(std::string_view(piece, size));
                    size = 0;
                }
            }
            if (Font)
                Font->AddUsedWinAnsiChars(used);
            piece[size++] = ')';
            const std::string_view end = EndOperator();
            std::copy(end.begin(), end.end(), piece + size);
            W.Add(std::string_view(piece, size + end.size()));
        } else {
            do
                WriteUnicodeGlyph(Text[i++], *Font);
            while (i < Text.size() && !byteOf(Text[i]));
            CloseGlyphRun();
        }
    }
}

void TPdfTextRun::WriteUnicodeGlyph(char16_t Char, TPdfFontTrueType& Font)
{
    TPdfCanvasContext& doc = Canvas.Doc();
    TPdfPage& page = Canvas.Page();
    std::uint16_t glyph = Font.UsedWideFor(Char).Glyph;
    const std::int32_t fallbackIndex = glyph == 0 ? doc.FontFallBackIndexFor(Char, Font) : -1;
    if (glyph == 0 && fallbackIndex < 0 && doc.PDFA1())
        throw std::runtime_error(
            "PDFA/1 expects font fallback to be enabled, and the required font is not available on this system");
    TPdfFontTrueType* used = &Font;
    TAddGlyphFont state = fMain;
    if (glyph == 0 && doc.UseFontFallBack() && fallbackIndex >= 0) {
        state = fFallBack;
        if (auto* fallback = dynamic_cast<TPdfFontTrueType*>(
                Canvas.SetFont("", page.FontSize(), Font.Style(), -1, fallbackIndex, false))) {
            used = fallback->WinAnsiFont();
            glyph = used->UsedWideFor(Char).Glyph;
        }
    }
    used->CreateUnicodeFont();
    // A run is shown in one font: a character of another font starts a run of its own.
    if (fAddGlyphFont != fNone && (fAddGlyphFont != state || page.Font() != used->UnicodeFont()))
        CloseGlyphRun();
    Canvas.SetPDFFont(used->UnicodeFont(), page.FontSize());
    if (fAddGlyphFont == fNone)
        W.Add('<');
    fAddGlyphFont = state;
    W.AddHex4(glyph);
}

void TPdfTextRun::CloseGlyphRun()
{
    if (fAddGlyphFont == fNone)
        return;
    fAddGlyphFont = fNone;
    W.Add('>');
    EndRun();
}

void WriteGlyphRun(TPdfWrite& W, std::span<const std::uint16_t> Glyphs, TPdfCanvas& Canvas)
{
    TPdfPage& page = Canvas.Page();
    auto* font = dynamic_cast<TPdfFontTrueType*>(page.Font());
    if (Glyphs.empty() || !font)
        return;
    TPdfFontTrueType& winAnsi = *font->WinAnsiFont();
    winAnsi.CreateUnicodeFont();
    Canvas.SetPDFFont(winAnsi.UnicodeFont(), page.FontSize());
    W.Add('<');
    for (const std::uint16_t glyph : Glyphs)
        W.AddHex4(winAnsi.FindUsedGlyph(glyph));
    W.Add("> Tj\n");
}

// The writer's text in the fonts of the canvas's page.

TPdfWrite& TPdfWrite::AddEscapeText(std::string_view Text, TPdfFont* Font)
{
    std::string escaped;
    const bool trueType = Font && Font->TrueTypeFontsIndex() > 0;
    for (char c : Text) {
        if (ShownAsBlank(static_cast<unsigned char>(c), trueType))
            c = ' ';
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
        if (Font)
            Font->AddUsedWinAnsiChar(static_cast<unsigned char>(c));
    }
    Append(escaped);
    return *this;
}

TPdfWrite& TPdfWrite::AddToUnicodeHexText(std::string_view Text, bool NextLine, TPdfCanvas& Canvas)
{
    return AddUnicodeHexText(AnsiToUtf16(fDoc ? fDoc->CodePage() : 1250, Text), NextLine, Canvas);
}

TPdfWrite& TPdfWrite::AddUnicodeHexText(std::u16string_view Text, bool NextLine, TPdfCanvas& Canvas)
{
    TPdfTextRun(*this, Canvas, NextLine).Write(Text);
    return *this;
}

TPdfWrite& TPdfWrite::AddGlyphs(std::span<const std::uint16_t> Glyphs, TPdfCanvas& Canvas)
{
    WriteGlyphRun(*this, Glyphs, Canvas);
    return *this;
}

} // namespace qelpdf
