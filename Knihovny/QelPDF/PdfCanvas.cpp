#include "Knihovny/QelPDF/PdfCanvas.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfXref.h"

namespace qelpdf {

namespace {

// 4 (sqrt 2 - 1) / 3 in single precision: the control-point distance of a quarter circle.
constexpr float kBezierK = 0.5522848f;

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
    FRecentFonts = {};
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
    FRecentFonts = {};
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

void TPdfCanvas::ThrowNoPage()
{
    throw EPdfInvalidOperation("GetPage");
}

TPdfWrite* TPdfCanvas::Writer() const
{
    return FContents ? &FContents->Writer() : nullptr;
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

} // namespace qelpdf
