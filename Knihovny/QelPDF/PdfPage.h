#pragma once

#include "Knihovny/QelPDF/PdfDictionary.h"

#include <cstdint>
#include <string_view>

namespace qelpdf {

class TPdfDocumentContext;
class TPdfFont;

// One page: the page dictionary with its media box [0 0 width height], and the text state
// that the canvas last set on it.
class TPdfPage : public TPdfDictionary {
public:
    // A page of the document's default size, marked to be written at the end of the file.
    explicit TPdfPage(TPdfDocumentContext& ADoc);

    float WordSpace() const { return FWordSpace; }
    // Raises EPdfInvalidValue "SetWordSpace" for a value below 0.
    void SetWordSpace(float AValue);
    float CharSpace() const { return FCharSpace; }
    // Raises EPdfInvalidValue "SetCharSpace" outside -30 to 300.
    void SetCharSpace(float AValue);
    // In percent; 0 until set.
    float HorizontalScaling() const { return FHorizontalScaling; }
    // Clamps to 10 to 300; NaN gives 10.
    void SetHorizontalScaling(float AValue);
    float Leading() const { return FLeading; }
    // Raises EPdfInvalidValue "SetLeading" outside 0 to 300.
    void SetLeading(float AValue);
    float FontSize() const { return FFontSize; }
    // Raises EPdfInvalidValue "SetFontSize" outside 0 to 2000.
    void SetFontSize(float AValue);

    // The font that the canvas last selected, nullptr before.
    TPdfFont* Font() const { return FFont; }
    void SetFont(TPdfFont* AFont) { FFont = AFont; }

    // The width in points of 8-bit text in the current font, size, character and word
    // spacing and horizontal scaling; no spacing after the last character. Without a font
    // every character is 0 wide.
    float TextWidth(std::string_view Text) const;
    // How many bytes from the start of the text fit into Width points.
    std::int32_t MeasureText(std::string_view Text, float Width) const;

    // The third and fourth media-box numbers, 0 when the page has no media box.
    std::int32_t PageWidth() const;
    std::int32_t PageHeight() const;
    // Raise EPdfInvalidOperation "SetPageWidth" / "SetPageHeight" without a media box.
    virtual void SetPageWidth(std::int32_t AValue);
    virtual void SetPageHeight(std::int32_t AValue);
    // Whether the height is smaller than the width; writing swaps them when it differs.
    bool PageLandscape() const { return PageHeight() < PageWidth(); }
    void SetPageLandscape(bool AValue);

    // The value of the key in the page's "Resources" dictionary, nullptr when absent.
    TPdfObject* PageResource(std::string_view AKey) const;

private:
    TPdfNumber* MediaBoxNumber(std::int32_t index) const;
    float CharAdvance(std::string_view Text, std::size_t Pos) const;

    float FWordSpace = 0;
    float FCharSpace = 0;
    float FFontSize = 0;
    TPdfFont* FFont = nullptr;
    float FLeading = 0;
    float FHorizontalScaling = 0;
};

} // namespace qelpdf
