#include "Knihovny/QelPDF/PdfCanvas.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStandardFonts_p.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/Metafile.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>

namespace qelpdf {

namespace {

// 4 (sqrt 2 - 1) / 3 in single precision: the control-point distance of a quarter circle.
constexpr float kBezierK = 0.5522848f;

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

TPdfCanvas::TPdfCanvas(TPdfCanvasContext& APdfDoc)
    : FDoc(APdfDoc), FFactor(72.0f / static_cast<float>(APdfDoc.ScreenLogPixels()))
{
}

void TPdfCanvas::SetPage(TPdfPage* APage)
{
    EndOpenMarkedContent();
    FPage = APage;
    FForm = false;
    FSavedTextStates.clear();
    FPageFontList = nullptr;
    FListedFonts.clear();
    FContents = nullptr;
    if (APage) {
        FPageFontList = dynamic_cast<TPdfDictionary*>(APage->PageResource("Font"));
        FContents = dynamic_cast<TPdfStream*>(APage->ValueByName("Contents"));
    }
    FFactor = 72.0f / static_cast<float>(FDoc.ScreenLogPixels());
}

void TPdfCanvas::SetForm(TPdfPage& APage, TPdfDictionary& AFontList, TPdfStream& AContents)
{
    SetPage(&APage);
    FForm = true;
    FPageFontList = &AFontList;
    FListedFonts.clear();
    FContents = &AContents;
    FFactor = 1;
}

void TPdfCanvas::BeginMarkedContent(TPdfOptionalContentGroup* Group)
{
    if (!FContents || !FDoc.UseOptionalContent())
        return;
    fMarkedContent.push_back(Group != nullptr);
    if (!Group)
        return;
    const std::string name = "oc" + std::to_string(Group->ObjectNumber());
    if (auto* resources = FPage->PdfDictionaryByName("Resources")) {
        TPdfDictionary* properties = resources->PdfDictionaryByName("Properties");
        if (!properties) {
            resources->AddItem("Properties", std::make_unique<TPdfDictionary>(&FDoc.Xref()));
            properties = resources->PdfDictionaryByName("Properties");
        }
        properties->AddItem(name, *Group);
    }
    FContents->Writer().Add("/OC /").Add(name).Add(" BDC\n");
}

void TPdfCanvas::EndMarkedContent()
{
    if (fMarkedContent.empty())
        return;
    if (fMarkedContent.back())
        FContents->Writer().Add("EMC\n");
    fMarkedContent.pop_back();
}

void TPdfCanvas::EndOpenMarkedContent()
{
    while (!fMarkedContent.empty())
        EndMarkedContent();
}

TPdfPage& TPdfCanvas::Page() const
{
    if (!FPage)
        throw EPdfInvalidOperation("GetPage");
    return *FPage;
}

TPdfWrite* TPdfCanvas::Writer() const
{
    return FContents ? &FContents->Writer() : nullptr;
}

void TPdfCanvas::RenderMetaFile(const platform::Metafile& MF, float ScaleX, float ScaleY, float XOff, float YOff,
                                TPdfCanvasRenderMetaFileTextPositioning TextPositioning, float KerningHScaleBottom,
                                float KerningHScaleTop, TPdfCanvasRenderMetaFileTextClipping TextClipping)
{
    TPdfEnumOptions options;
    options.ScaleX = ScaleX;
    options.ScaleY = ScaleY == 0 ? ScaleX : ScaleY;
    options.XOff = XOff;
    options.YOff = YOff;
    options.TextPositioning = TextPositioning;
    options.KerningHScaleBottom = KerningHScaleBottom;
    options.KerningHScaleTop = KerningHScaleTop;
    options.TextClipping = TextClipping;
    TPdfEnum renderer(*this, options);
    GSave();
    try {
        platform::enumEmfRecords(MF.bytes(), [&renderer](const platform::EmfRecord& R) { renderer.Record(R); });
    } catch (...) {
        renderer.Finish();
        GRestore();
        throw;
    }
    renderer.Finish();
    GRestore();
}

void TPdfCanvas::GSave()
{
    if (FPage)
        FSavedTextStates.push_back({FPage->Font(), FPage->FontSize(), FPage->CharSpace(), FPage->WordSpace(),
                                    FPage->HorizontalScaling(), FPage->Leading()});
    if (TPdfWrite* W = Writer())
        W->Add("q\n");
}

// "Q" gives the text state back as it was at its "q"; a scaling never set is the default 100.
void TPdfCanvas::GRestore()
{
    if (FPage && !FSavedTextStates.empty()) {
        const TSavedTextState& saved = FSavedTextStates.back();
        FPage->SetFont(saved.Font);
        FPage->SetFontSize(saved.FontSize);
        FPage->SetCharSpace(saved.CharSpace);
        FPage->SetWordSpace(saved.WordSpace);
        if (FPage->HorizontalScaling() != saved.HorizontalScaling)
            FPage->SetHorizontalScaling(saved.HorizontalScaling == 0 ? 100 : saved.HorizontalScaling);
        FPage->SetLeading(saved.Leading);
        FSavedTextStates.pop_back();
    }
    if (TPdfWrite* W = Writer())
        W->Add("Q\n");
}

void TPdfCanvas::ConcatToCTM(float a, float b, float c, float d, float e, float f, int Decimals)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(a, Decimals)
            .AddWithSpace(b, Decimals)
            .AddWithSpace(c, Decimals)
            .AddWithSpace(d, Decimals)
            .AddWithSpace(e, Decimals)
            .AddWithSpace(f, Decimals)
            .Add("cm\n");
}

void TPdfCanvas::SetFlat(std::uint8_t flatness)
{
    if (TPdfWrite* W = Writer())
        W->Add(static_cast<std::int32_t>(flatness)).Add(" i\n");
}

void TPdfCanvas::SetLineCap(TLineCapStyle linecap)
{
    if (TPdfWrite* W = Writer())
        W->Add(static_cast<std::int32_t>(linecap)).Add(" J\n");
}

void TPdfCanvas::SetLineJoin(TLineJoinStyle linejoin)
{
    if (TPdfWrite* W = Writer())
        W->Add(static_cast<std::int32_t>(linejoin)).Add(" j\n");
}

void TPdfCanvas::SetDash(std::span<const std::int32_t> aarray, std::int32_t phase)
{
    TPdfWrite* W = Writer();
    if (!W)
        return;
    W->Add('[');
    if (!aarray.empty() && aarray[0] != 0)
        for (const std::int32_t element : aarray)
            W->AddWithSpace(element);
    W->Add("] ").Add(phase).Add(" d\n");
}

void TPdfCanvas::SetLineWidth(float linewidth)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(linewidth).Add("w\n");
}

void TPdfCanvas::SetMiterLimit(float miterlimit)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(miterlimit).Add("M\n");
}

void TPdfCanvas::MoveTo(float x, float y)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x).AddWithSpace(y).Add("m\n");
}

void TPdfCanvas::LineTo(float x, float y)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x).AddWithSpace(y).Add("l\n");
}

void TPdfCanvas::CurveToC(float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x1).AddWithSpace(y1).AddWithSpace(x2).AddWithSpace(y2).AddWithSpace(x3).AddWithSpace(y3).Add(
            "c\n");
}

void TPdfCanvas::CurveToV(float x2, float y2, float x3, float y3)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x2).AddWithSpace(y2).AddWithSpace(x3).AddWithSpace(y3).Add("v\n");
}

void TPdfCanvas::CurveToY(float x1, float y1, float x3, float y3)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x1).AddWithSpace(y1).AddWithSpace(x3).AddWithSpace(y3).Add("y\n");
}

void TPdfCanvas::Rectangle(float x, float y, float width, float height)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(x).AddWithSpace(y).AddWithSpace(width).AddWithSpace(height).Add("re\n");
}

void TPdfCanvas::Closepath()
{
    if (TPdfWrite* W = Writer())
        W->Add("h\n");
}

void TPdfCanvas::NewPath()
{
    FNewPath = true;
    if (TPdfWrite* W = Writer())
        W->Add("n\n");
}

void TPdfCanvas::Stroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("S\n");
}

void TPdfCanvas::ClosePathStroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("s\n");
}

void TPdfCanvas::Fill()
{
    if (TPdfWrite* W = Writer())
        W->Add("f\n");
}

void TPdfCanvas::EoFill()
{
    if (TPdfWrite* W = Writer())
        W->Add("f*\n");
}

void TPdfCanvas::FillStroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("B\n");
}

void TPdfCanvas::ClosepathFillStroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("b\n");
}

void TPdfCanvas::EofillStroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("B*\n");
}

void TPdfCanvas::ClosepathEofillStroke()
{
    if (TPdfWrite* W = Writer())
        W->Add("b*\n");
}

void TPdfCanvas::Clip()
{
    if (TPdfWrite* W = Writer())
        W->Add("W\n");
}

void TPdfCanvas::EoClip()
{
    if (TPdfWrite* W = Writer())
        W->Add("W*\n");
}

void TPdfCanvas::Ellipse(float x, float y, float width, float height)
{
    const float rx = width / 2;
    const float ry = height / 2;
    const float cx = x + rx;
    const float cy = y + ry;
    MoveTo(x, cy);
    CurveToC(x, cy - ry * kBezierK, cx - rx * kBezierK, y, cx, y);
    CurveToC(cx + rx * kBezierK, y, x + width, cy - ry * kBezierK, x + width, cy);
    CurveToC(x + width, cy + ry * kBezierK, cx + rx * kBezierK, y + height, cx, y + height);
    CurveToC(cx - rx * kBezierK, y + height, x, cy + ry * kBezierK, x, cy);
}

void TPdfCanvas::RoundRect(float x1, float y1, float x2, float y2, float cx, float cy)
{
    const float rx = cx / 2;
    const float ry = cy / 2;
    MoveTo(x1 + rx, y1);
    LineTo(x2 - rx, y1);
    CurveToC(x2 - rx + rx * kBezierK, y1, x2, y1 + ry - ry * kBezierK, x2, y1 + ry);
    LineTo(x2, y2 - ry);
    CurveToC(x2, y2 - ry + ry * kBezierK, x2 - rx + rx * kBezierK, y2, x2 - rx, y2);
    LineTo(x1 + rx, y2);
    CurveToC(x1 + rx - rx * kBezierK, y2, x1, y2 - ry + ry * kBezierK, x1, y2 - ry);
    LineTo(x1, y1 + ry);
    CurveToC(x1, y1 + ry - ry * kBezierK, x1 + rx - rx * kBezierK, y1, x1 + rx, y1);
    Closepath();
}

void TPdfCanvas::SetRGBFillColor(TPdfColor Value)
{
    if (TPdfWrite* W = Writer())
        W->AddColorStr(Value).Add("rg\n");
}

void TPdfCanvas::SetRGBStrokeColor(TPdfColor Value)
{
    if (TPdfWrite* W = Writer())
        W->AddColorStr(Value).Add("RG\n");
}

void TPdfCanvas::SetCMYKFillColor(std::int32_t C, std::int32_t M, std::int32_t Y, std::int32_t K)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(C / 100.0).AddWithSpace(M / 100.0).AddWithSpace(Y / 100.0).AddWithSpace(K / 100.0).Add("k\n");
}

void TPdfCanvas::SetCMYKStrokeColor(std::int32_t C, std::int32_t M, std::int32_t Y, std::int32_t K)
{
    if (TPdfWrite* W = Writer())
        W->AddWithSpace(C / 100.0).AddWithSpace(M / 100.0).AddWithSpace(Y / 100.0).AddWithSpace(K / 100.0).Add("K\n");
}

void TPdfCanvas::ExecuteXObject(std::string_view xObject)
{
    if (TPdfWrite* W = Writer())
        W->Add('/').Add(xObject).Add(" Do\n");
}

void TPdfCanvas::RegisterPageXObject(std::string_view AName)
{
    TPdfXObject* object = FDoc.GetXObject(AName);
    if (!object)
        throw EPdfInvalidValue("DrawXObject: unknown " + std::string(AName));
    auto* resources = FPage ? dynamic_cast<TPdfDictionary*>(FPage->PageResource("XObject")) : nullptr;
    if (!resources)
        throw EPdfInvalidValue("DrawXObject: no XObject");
    if (!resources->ValueByName(AName))
        resources->AddItem(AName, *object);
    const TPdfDictionary* fonts = object->FontList();
    if (!fonts || !FPageFontList)
        return;
    for (std::int32_t i = 0; i < fonts->ItemCount(); ++i)
        if (const TPdfDictionaryElement& font = fonts->Items(i); !FPageFontList->ValueByName(font.Key()))
            FPageFontList->AddItem(font.Key(), font.Value());
}

void TPdfCanvas::DrawXObject(float X, float Y, float AWidth, float AHeight, std::string_view AXObjectName)
{
    DrawXObjectTransformed(AWidth, 0, 0, AHeight, X, Y, nullptr, AXObjectName);
}

void TPdfCanvas::DrawXObjectEx(float X, float Y, float AWidth, float AHeight, float ClipX, float ClipY, float ClipWidth,
                               float ClipHeight, std::string_view AXObjectName)
{
    const TPdfBox clip{ClipX, ClipY, ClipWidth, ClipHeight};
    DrawXObjectTransformed(AWidth, 0, 0, AHeight, X, Y, &clip, AXObjectName);
}

void TPdfCanvas::DrawXObjectTransformed(float a, float b, float c, float d, float e, float f, const TPdfBox* ClipBox,
                                        std::string_view AXObjectName)
{
    RegisterPageXObject(AXObjectName);
    GSave();
    if (ClipBox) {
        Rectangle(ClipBox->Left, ClipBox->Top, ClipBox->Width, ClipBox->Height);
        Clip();
        NewPath();
        FNewPath = false;
    }
    ConcatToCTM(a, b, c, d, e, f, 6);
    ExecuteXObject(AXObjectName);
    GRestore();
}

void TPdfCanvas::SetFontAndSize(std::string_view fontshortcut, float size)
{
    if (TPdfWrite* W = Writer())
        WriteFontAndSize(*W, fontshortcut, size);
}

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

void TPdfCanvas::SetPDFFont(TPdfFont* AFont, float ASize)
{
    if (!AFont || !FPage)
        return;
    if (FPage->Font() == AFont && FPage->FontSize() == ASize)
        return;
    // The size is checked before anything is written.
    FPage->SetFontSize(ASize);
    ListPageFont(*AFont);
    if (TPdfWrite* W = Writer())
        W->Add(FontOperator(*AFont, ASize));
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
    if (FFontOperators.size() == kFontOperatorsKept)
        FFontOperators.clear();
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
    if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(page.Font())) {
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
