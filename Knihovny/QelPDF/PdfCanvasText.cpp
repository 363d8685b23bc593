#include "Knihovny/QelPDF/PdfCanvas.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <cmath>

// The canvas's text: the text state, text objects, showing and measuring text and laying it
// out in rectangles.

namespace qelpdf {

TPdfWrite* TPdfCanvas::ChangeTextState(float (TPdfPage::*Get)() const, void (TPdfPage::*Set)(float), float Value)
{
    if ((Page().*Get)() == Value)
        return nullptr;
    (FPage->*Set)(Value);
    return Writer();
}

void TPdfCanvas::SetCharSpace(float charSpace)
{
    if (TPdfWrite* W = ChangeTextState(&TPdfPage::CharSpace, &TPdfPage::SetCharSpace, charSpace))
        W->AddWithSpace(charSpace).Add("Tc\n");
}

void TPdfCanvas::SetWordSpace(float wordSpace)
{
    if (TPdfWrite* W = ChangeTextState(&TPdfPage::WordSpace, &TPdfPage::SetWordSpace, wordSpace))
        W->AddWithSpace(wordSpace).Add("Tw\n");
}

void TPdfCanvas::SetHorizontalScaling(float hScaling)
{
    if (TPdfWrite* W = ChangeTextState(&TPdfPage::HorizontalScaling, &TPdfPage::SetHorizontalScaling, hScaling))
        W->Add(FPage->HorizontalScaling()).Add(" Tz\n");
}

void TPdfCanvas::SetLeading(float leading)
{
    if (TPdfWrite* W = ChangeTextState(&TPdfPage::Leading, &TPdfPage::SetLeading, leading))
        W->AddWithSpace(leading).Add("TL\n");
}

void TPdfCanvas::SetTextRenderingMode(TTextRenderingMode mode)
{
    if (TPdfWrite* W = Writer())
        W->Add(static_cast<std::int32_t>(mode)).Add(" Tr\n");
}

void TPdfCanvas::SetTextRise(std::uint16_t rise)
{
    if (TPdfWrite* W = Writer())
        W->Add(static_cast<std::int32_t>(rise)).Add(" Ts\n");
}

void TPdfCanvas::BeginText()
{
    if (TPdfWrite* W = Writer())
        W->Add("BT\n");
}

void TPdfCanvas::EndText()
{
    if (TPdfWrite* W = Writer())
        W->Add("ET\n");
}

void TPdfCanvas::MoveTextPoint(float tx, float ty)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(tx).AddWithSpace(ty).Add("Td\n");
}

void TPdfCanvas::SetTextMatrix(float a, float b, float c, float d, float x, float y)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(a).AddWithSpace(b).AddWithSpace(c).AddWithSpace(d).AddWithSpace(x).AddWithSpace(y).Add("Tm\n");
}

void TPdfCanvas::MoveToNextLine()
{
    if (TPdfWrite* W = Writer())
        W->Add("T*\n");
}

void TPdfCanvas::ShowText(std::string_view text, bool NextLine)
{
    TPdfWrite* W = Writer();
    if (!W || text.empty() || !FPage)
        return;
    const bool winAnsi = FDoc.CharSet() == 0
        || std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    auto* trueType = dynamic_cast<TPdfFontTrueType*>(FPage->Font());
    if (winAnsi) {
        if (trueType && trueType->Unicode())
            SetPDFFont(trueType->WinAnsiFont(), FPage->FontSize());
        W->Add('(').AddEscapeText(text, FPage->Font()).Add(')');
    } else if (trueType) {
        W->AddToUnicodeHexText(text, NextLine, *this);
        return;
    } else {
        W->Add('<').AddHex(text).Add('>');
    }
    W->Add(NextLine ? " '\n" : " Tj\n");
}

void TPdfCanvas::ShowText(std::u16string_view text, bool NextLine)
{
    if (TPdfWrite* W = Writer(); W && FPage)
        W->AddUnicodeHexText(text, NextLine, *this);
}

void TPdfCanvas::ShowGlyph(std::span<const std::uint16_t> Glyphs)
{
    if (TPdfWrite* W = Writer(); W && FPage)
        W->AddGlyphs(Glyphs, *this);
}

void TPdfCanvas::TextOut(float X, float Y, std::string_view Text)
{
    if (!FContents)
        return;
    BeginText();
    MoveTextPoint(X, Y);
    ShowText(Text, false);
    EndText();
}

void TPdfCanvas::TextOutW(float X, float Y, std::u16string_view Text)
{
    if (!FContents)
        return;
    BeginText();
    MoveTextPoint(X, Y);
    ShowText(Text, false);
    EndText();
}

float TPdfCanvas::TextWidth(std::string_view Text) const
{
    return Page().TextWidth(Text);
}

std::int32_t TPdfCanvas::MeasureText(std::string_view Text, float AWidth) const
{
    return Page().MeasureText(Text, AWidth);
}

float TPdfCanvas::UnicodeTextWidth(std::u16string_view Text)
{
    TPdfPage& page = Page();
    // Whole thousandths of the em: added exactly, without a chain of floating-point additions.
    std::int64_t sum = 0;
    if (auto* trueType = page.Font() ? page.Font()->TrueType() : nullptr) {
        TPdfFontTrueType& winAnsi = *trueType->WinAnsiFont();
        for (const char16_t ch : Text) {
            std::uint16_t width = winAnsi.GetWideCharWidth(ch);
            if (width == 0 && FDoc.UseFontFallBack()) {
                const std::int32_t fallbackIndex = FDoc.FontFallBackIndexFor(ch, winAnsi);
                auto* fallback = fallbackIndex < 0
                    ? nullptr
                    : dynamic_cast<TPdfFontTrueType*>(
                        SetFont("", page.FontSize(), trueType->Style(), -1, fallbackIndex, false));
                if (fallback)
                    width = fallback->GetWideCharWidth(ch);
            }
            sum += width == 0 ? 600 : width;
        }
    } else if (page.Font()) {
        std::string bytes;
        for (const char16_t ch : Text)
            bytes += static_cast<char>(Utf16ToAnsiByte(FDoc.CodePage(), ch).value_or('?'));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            sum += page.Font()->GetAnsiCharWidth(bytes, i);
    }
    return static_cast<float>(static_cast<double>(sum) * page.FontSize() / 1000);
}

void TPdfCanvas::TextRect(const TPdfRect& ARect, std::string_view Text, TPdfAlignment Alignment, bool Clipping)
{
    const float w = TextWidth(Text);
    float offset = 0;
    if (Alignment == paRightJustify)
        offset = ARect.Right - ARect.Left - std::nearbyint(w);
    else if (Alignment == paCenter)
        offset = std::nearbyint((ARect.Right - ARect.Left - w) / 2);
    if (Clipping) {
        GSave();
        MoveTo(ARect.Left, ARect.Top);
        LineTo(ARect.Left, ARect.Bottom);
        LineTo(ARect.Right, ARect.Bottom);
        LineTo(ARect.Right, ARect.Top);
        Closepath();
        Clip();
        NewPath();
    }
    BeginText();
    MoveTextPoint(ARect.Left + offset, ARect.Top - Page().FontSize() * 0.85f);
    ShowText(Text, false);
    EndText();
    if (Clipping)
        GRestore();
}

std::string TPdfCanvas::GetNextWord(std::string_view S, std::size_t& Index)
{
    if (Index >= S.size())
        return {};
    std::size_t i = Index;
    while (i + 1 < S.size() && S[i] != ' ' && !(S[i] == '\n' && i > 0 && S[i - 1] == '\r'))
        ++i;
    std::string word(S.substr(Index, i + 1 - Index));
    Index = i + 1;
    return word;
}

void TPdfCanvas::MultilineTextRect(const TPdfRect& ARect, std::string_view Text, bool WordWrap)
{
    TPdfPage& page = Page();
    const float fontSize = page.FontSize();
    float lineTop = ARect.Top;
    BeginText();
    MoveTextPoint(ARect.Left, ARect.Top - fontSize * 0.85f);
    const auto showLine = [&](const std::string& line) {
        if (!line.empty())
            ShowText(std::string_view(line).substr(
                         0, static_cast<std::size_t>(std::max(0, MeasureText(line, ARect.Right - ARect.Left)))),
                     false);
    };
    const auto spacing = [&page](const std::string& word) {
        return !word.empty() && word.back() == ' ' ? page.WordSpace() : 0.0f;
    };
    std::size_t index = 0;
    std::string line = GetNextWord(Text, index);
    float x = ARect.Left + TextWidth(line) + spacing(line);
    while (index < Text.size()) {
        bool lineBreak = false;
        if (line.ends_with("\r\n")) {
            line.resize(line.size() - 2);
            lineBreak = true;
        }
        const std::string next = GetNextWord(Text, index);
        const float nw = TextWidth(next);
        if (lineBreak || (WordWrap && x + nw > ARect.Right)) {
            showLine(line);
            line.clear();
            MoveToNextLine();
            lineTop -= page.Leading();
            if (lineTop >= ARect.Bottom + fontSize)
                x = ARect.Left;
            else
                break;
        }
        x += nw + spacing(next);
        line += next;
    }
    showLine(line);
    EndText();
}

} // namespace qelpdf
