#include "Knihovny/QelPDF/PdfPage.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfFont.h"
#include "Knihovny/QelPDF/PdfXref.h"

#include <cmath>

namespace qelpdf {

TPdfPage::TPdfPage(TPdfDocumentContext& ADoc) : TPdfDictionary(&ADoc.Xref())
{
    AddItem("MediaBox",
            std::make_unique<TPdfArray>(
                ObjectMgr(),
                std::initializer_list<std::int32_t>{0, 0, static_cast<std::int32_t>(ADoc.DefaultPageWidth()),
                                                    static_cast<std::int32_t>(ADoc.DefaultPageHeight())}));
    MarkSaveAtTheEnd();
}

void TPdfPage::SetWordSpace(float AValue)
{
    if (!(AValue >= 0))
        throw EPdfInvalidValue("SetWordSpace");
    FWordSpace = AValue;
}

void TPdfPage::SetCharSpace(float AValue)
{
    if (!(AValue >= -30 && AValue <= 300))
        throw EPdfInvalidValue("SetCharSpace");
    FCharSpace = AValue;
}

void TPdfPage::SetHorizontalScaling(float AValue)
{
    FHorizontalScaling = std::isnan(AValue) ? 10 : std::fmin(std::fmax(AValue, 10.0f), 300.0f);
}

void TPdfPage::SetLeading(float AValue)
{
    if (!(AValue >= 0 && AValue <= 300))
        throw EPdfInvalidValue("SetLeading");
    FLeading = AValue;
}

void TPdfPage::SetFontSize(float AValue)
{
    if (!(AValue >= 0 && AValue <= 2000))
        throw EPdfInvalidValue("SetFontSize");
    FFontSize = AValue;
}

float TPdfPage::CharAdvance(std::string_view Text, std::size_t Pos) const
{
    float w = FFont ? FFont->GetAnsiCharWidth(Text, Pos) * FFontSize / 1000 : 0;
    if (FHorizontalScaling != 0 && FHorizontalScaling != 100)
        w = FHorizontalScaling * w / 100;
    float d = w > 0 ? w + FCharSpace : 0;
    if (Text[Pos] == ' ' && FWordSpace > 0 && Pos + 1 != Text.size())
        d += FWordSpace;
    return d;
}

float TPdfPage::TextWidth(std::string_view Text) const
{
    float width = 0;
    for (std::size_t i = 0; i < Text.size(); ++i)
        width += CharAdvance(Text, i);
    return width - FCharSpace;
}

std::int32_t TPdfPage::MeasureText(std::string_view Text, float Width) const
{
    float width = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        width += CharAdvance(Text, i);
        if (width > Width)
            return static_cast<std::int32_t>(i);
    }
    return static_cast<std::int32_t>(Text.size());
}

TPdfNumber* TPdfPage::MediaBoxNumber(std::int32_t index) const
{
    const TPdfArray* box = PdfArrayByName("MediaBox");
    if (!box || box->ItemCount() <= index)
        return nullptr;
    return dynamic_cast<TPdfNumber*>(box->Items(index));
}

std::int32_t TPdfPage::PageWidth() const
{
    const TPdfNumber* width = MediaBoxNumber(2);
    return width ? width->Value() : 0;
}

std::int32_t TPdfPage::PageHeight() const
{
    const TPdfNumber* height = MediaBoxNumber(3);
    return height ? height->Value() : 0;
}

void TPdfPage::SetPageWidth(std::int32_t AValue)
{
    TPdfNumber* width = MediaBoxNumber(2);
    if (!width)
        throw EPdfInvalidOperation("SetPageWidth");
    width->SetValue(AValue);
}

void TPdfPage::SetPageHeight(std::int32_t AValue)
{
    TPdfNumber* height = MediaBoxNumber(3);
    if (!height)
        throw EPdfInvalidOperation("SetPageHeight");
    height->SetValue(AValue);
}

void TPdfPage::SetPageLandscape(bool AValue)
{
    if (AValue == PageLandscape())
        return;
    const std::int32_t width = PageWidth();
    const std::int32_t height = PageHeight();
    SetPageHeight(width);
    SetPageWidth(height);
}

TPdfObject* TPdfPage::PageResource(std::string_view AKey) const
{
    const TPdfDictionary* resources = PdfDictionaryByName("Resources");
    return resources ? resources->ValueByName(AKey) : nullptr;
}

} // namespace qelpdf
