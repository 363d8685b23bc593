#include "Knihovny/QelPDF/PdfCanvas.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStandardFonts_p.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdi/LogFont.h"
#include "platform/text/Text.h"

#include <algorithm>

// The canvas's fonts: choosing a font for a family and style, selecting it on the page and
// listing it in the page's resources.

namespace qelpdf {

namespace {

struct StandardFamily {
    std::string_view standardName;
    std::string_view replacement;
    std::string_view upperPrefix;
};

constexpr StandardFamily kStandardFamilies[] = {
    {"Times", "Times New Roman", "TIMES"},
    {"Helvetica", "Arial", "HELVETICA"},
    {"Courier", "Courier New", "COURIER"},
};
constexpr std::int32_t kHelvetica = 1;
constexpr std::int32_t kCourier = 2;
// Font operators formatted and kept for reuse; the list starts again when full.
constexpr std::size_t kFontOperatorsKept = 16;

bool StartsIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && platform::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

void WriteFontAndSize(TPdfWrite& W, std::string_view shortcut, float size)
{
    W.Add('/').Add(shortcut).Add(' ').AddWithSpace(size).Add("Tf\n");
}

} // namespace

void TPdfCanvas::SetFontAndSize(std::string_view fontshortcut, float size)
{
    if (TPdfWrite* W = Writer())
        WriteFontAndSize(*W, fontshortcut, size);
}

void TPdfCanvas::SetPDFFont(TPdfFont* AFont, float ASize)
{
    if (!AFont || !FPage)
        return;
    if (FPage->Font() == AFont && FPage->FontSize() == ASize)
        return;
    // The size is checked before anything is written.
    FPage->SetFontSize(ASize);
    const std::string* text = nullptr;
    for (const TRecentFont& recent : FRecentFonts)
        if (recent.Font == AFont && recent.Size == ASize)
            text = recent.Text;
    if (!text) {
        ListPageFont(*AFont);
        text = &FontOperator(*AFont, ASize);
        FRecentFonts[1] = FRecentFonts[0];
        FRecentFonts[0] = {AFont, ASize, text};
    }
    if (TPdfWrite* W = Writer())
        W->Add(*text);
    FPage->SetFont(AFont);
}

void TPdfCanvas::ListPageFont(const TPdfFont& AFont)
{
    if (!FPageFontList || std::find(FListedFonts.begin(), FListedFonts.end(), &AFont) != FListedFonts.end())
        return;
    if (!FPageFontList->ValueByName(AFont.ShortCut()))
        FPageFontList->AddItem(AFont.ShortCut(), *AFont.Data());
    FListedFonts.push_back(&AFont);
}

const std::string& TPdfCanvas::FontOperator(const TPdfFont& AFont, float ASize)
{
    for (const TFontOperator& known : FFontOperators)
        if (known.Font == &AFont && known.Size == ASize)
            return known.Text;
    if (FFontOperators.size() == kFontOperatorsKept) {
        FFontOperators.clear();
        FRecentFonts = {};
    }
    // Never moved: FRecentFonts points into it.
    FFontOperators.reserve(kFontOperatorsKept);
    TPdfWrite text(nullptr);
    WriteFontAndSize(text, AFont.ShortCut(), ASize);
    FFontOperators.push_back({&AFont, ASize, text.TakeBytes()});
    return FFontOperators.back().Text;
}

TPdfFont* TPdfCanvas::StandardFont(std::int32_t AFamily, TPdfFontStyles AStyle, float ASize)
{
    // PDF/A-1 embeds every font: the metric-compatible TrueType family stands in.
    if (FDoc.PDFA1())
        if (const std::int32_t index = FDoc.FindTrueTypeFamily(kStandardFamilies[AFamily].replacement); index >= 0)
            if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(SetFont("", ASize, AStyle, -1, index, false))) {
                SetPDFFont(trueType, ASize);
                return trueType;
            }
    const TPdfStandardFontMetrics& metrics =
        StandardFontMetrics()[static_cast<std::size_t>(AFamily * 4 + (AStyle & 3))];
    TPdfFont* font = FDoc.FindStandardFont(metrics.Name);
    if (!font)
        font =
            &FDoc.RegisterFont(std::make_unique<TPdfFontType1>(FDoc.Xref(), std::string(metrics.Name), metrics.Widths));
    SetPDFFont(font, ASize);
    return font;
}

TPdfFont* TPdfCanvas::SetFont(std::string_view AName, float ASize, TPdfFontStyles AStyle, std::int32_t ACharSet,
                              std::int32_t AForceTTF, bool AIsFixedWidth)
{
    std::int32_t index = AForceTTF;
    if (AForceTTF < 0) {
        if (FDoc.CharSet() == 0 && FDoc.StandardFontsReplace())
            for (std::int32_t family = 0; family < 3; ++family)
                if (platform::equalsIgnoringAsciiCase(AName, kStandardFamilies[family].standardName)
                    || platform::equalsIgnoringAsciiCase(AName, kStandardFamilies[family].replacement))
                    return StandardFont(family, AStyle, ASize);
        if (!FPreviousRasterFontName.empty() && FPreviousRasterFontName == AName) {
            index = FPreviousRasterFontIndex;
        } else {
            index = FDoc.FindTrueTypeFamily(AName);
            if (index < 0) {
                if (AIsFixedWidth)
                    index = FDoc.FindTrueTypeFamily("Courier New");
                for (std::int32_t family = 0; family < 3 && index < 0; ++family)
                    if (StartsIgnoringCase(AName, kStandardFamilies[family].upperPrefix))
                        index = FDoc.FindTrueTypeFamily(kStandardFamilies[family].replacement);
                if (index < 0)
                    index = FDoc.FontFallBackIndex();
                if (index < 0)
                    index = FDoc.FindTrueTypeFamily("Arial");
                FPreviousRasterFontName = AName;
                FPreviousRasterFontIndex = index;
            }
        }
    }
    // No family to draw with: the standard fonts keep the text visible.
    const auto standardFallback = [&] {
        const std::int32_t family = AIsFixedWidth ? kCourier : kHelvetica;
        if (AForceTTF < 0)
            return StandardFont(family, AStyle, ASize);
        const TPdfStandardFontMetrics& metrics =
            StandardFontMetrics()[static_cast<std::size_t>(family * 4 + (AStyle & 3))];
        TPdfFont* font = FDoc.FindStandardFont(metrics.Name);
        return font ? font
                    : &FDoc.RegisterFont(
                        std::make_unique<TPdfFontType1>(FDoc.Xref(), std::string(metrics.Name), metrics.Widths));
    };
    if (index < 0 || index >= static_cast<std::int32_t>(FDoc.TrueTypeFonts().size()))
        return standardFallback();
    if (ACharSet < 0)
        ACharSet = FDoc.CharSet();
    TPdfFont* font = FDoc.FindTrueTypeFont(index + 1, AStyle, ACharSet);
    if (!font) {
        platform::LogFont logFont;
        logFont.lfHeight = -1000;
        logFont.lfWeight = (AStyle & pfsBold) ? platform::FW_BOLD : platform::FW_NORMAL;
        logFont.lfItalic = (AStyle & pfsItalic) ? 1 : 0;
        logFont.lfUnderline = (AStyle & pfsUnderline) ? 1 : 0;
        logFont.lfStrikeOut = (AStyle & pfsStrikeOut) ? 1 : 0;
        logFont.lfCharSet = static_cast<std::uint8_t>(ACharSet);
        logFont.lfFaceName = platform::utf8ToUtf16(FDoc.TrueTypeFonts()[static_cast<std::size_t>(index)]);
        auto gdiFont = platform::GdiFont::create(logFont);
        if (!gdiFont)
            return standardFallback();
        font = &FDoc.RegisterFont(std::make_unique<TPdfFontTrueType>(FDoc, index, AStyle, logFont, std::move(gdiFont)));
    }
    if (AForceTTF < 0)
        SetPDFFont(font, ASize);
    return font;
}

TPdfFont* TPdfCanvas::SetFont(const platform::LogFont& ALogFont, float ASize)
{
    if (TPdfFontTrueType* font = FDoc.FindFontByLogFont(ALogFont)) {
        SetPDFFont(font, ASize);
        return font;
    }
    TPdfFontStyles style = 0;
    if (ALogFont.lfItalic)
        style |= pfsItalic;
    if (ALogFont.lfUnderline)
        style |= pfsUnderline;
    if (ALogFont.lfStrikeOut)
        style |= pfsStrikeOut;
    if (ALogFont.lfWeight >= 600)
        style |= pfsBold;
    return SetFont(platform::utf16ToUtf8(ALogFont.lfFaceName), ASize, style, ALogFont.lfCharSet, -1,
                   (ALogFont.lfPitchAndFamily & 1) == 0);
}

} // namespace qelpdf
