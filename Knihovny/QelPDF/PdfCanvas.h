#pragma once

#include "Knihovny/QelPDF/PdfFont.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct LogFont;
} // namespace platform

namespace qelpdf {

class TPdfDictionary;
class TPdfCanvasContext;
class TPdfPage;
class TPdfStream;
class TPdfFontTrueType;
class TPdfOptionalContentGroup;

enum TLineCapStyle { lcButt_End, lcRound_End, lcProjectingSquareEnd };
enum TLineJoinStyle { ljMiterJoin, ljRoundJoin, ljBevelJoin };
enum TTextRenderingMode {
    trFill,
    trStroke,
    trFillThenStroke,
    trInvisible,
    trFillClipping,
    trStrokeClipping,
    trFillStrokeClipping,
    trClipping
};
enum TPdfAlignment { paLeftJustify, paRightJustify, paCenter };

// Writes the operators of the bound page's content stream: graphics state, paths, colours,
// XObjects, fonts and text. The page binding, graphics state, paths, colours, XObjects and
// optional content are in PdfCanvas.cpp, choosing and selecting fonts in PdfCanvasFonts.cpp,
// the text state and text layout in PdfCanvasText.cpp. Reals are written with at most two decimals, each followed by a
// blank. While no page is bound nothing is written.
class TPdfCanvas {
public:
    explicit TPdfCanvas(TPdfCanvasContext& APdfDoc);
    TPdfCanvas(const TPdfCanvas&) = delete;
    TPdfCanvas& operator=(const TPdfCanvas&) = delete;
    virtual ~TPdfCanvas() = default;

    // Draws on the page from now on (nullptr: on none), the groups still open on the previous
    // page closed; also takes 72 / ScreenLogPixels as the factor from device units to points.
    virtual void SetPage(TPdfPage* APage);
    // Draws into a form XObject: on APage for its size, selecting fonts into AFontList and
    // writing into AContents, one point per device unit.
    void SetForm(TPdfPage& APage, TPdfDictionary& AFontList, TPdfStream& AContents);
    // The bound page, nullptr when none.
    TPdfPage* BoundPage() const { return FPage; }
    // Whether the canvas draws into a form XObject, whose page only stands in for its size.
    bool DrawsForm() const { return FForm; }
    // The bound content stream, nullptr when none.
    TPdfStream* Contents() const { return FContents; }
    // Raises EPdfInvalidOperation "GetPage" while no page is bound.
    TPdfPage& Page() const
    {
        if (!FPage)
            ThrowNoPage();
        return *FPage;
    }
    TPdfCanvasContext& Doc() const { return FDoc; }
    // Points per device unit.
    float Factor() const { return FFactor; }
    // Whether text is laid out right to left (read by the text runs).
    bool RightToLeftText() const { return fRightToLeftText; }
    void SetRightToLeftText(bool AValue) { fRightToLeftText = AValue; }
    // Set by NewPath, cleared by whoever ends the path bracket.
    bool NewPathFlag() const { return FNewPath; }
    void SetNewPathFlag(bool AValue) { FNewPath = AValue; }

    // Graphics state and paths.
    void GSave();
    void GRestore();
    // Each number with exactly Decimals decimals.
    void ConcatToCTM(float a, float b, float c, float d, float e, float f, int Decimals = 6);
    void SetFlat(std::uint8_t flatness);
    void SetLineCap(TLineCapStyle linecap);
    void SetLineJoin(TLineJoinStyle linejoin);
    // The elements are written only when there are some and the first is not 0.
    void SetDash(std::span<const std::int32_t> aarray, std::int32_t phase);
    void SetLineWidth(float linewidth);
    void SetMiterLimit(float miterlimit);
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CurveToC(float x1, float y1, float x2, float y2, float x3, float y3);
    void CurveToV(float x2, float y2, float x3, float y3);
    void CurveToY(float x1, float y1, float x3, float y3);
    void Rectangle(float x, float y, float width, float height);
    void Closepath();
    // Sets the path flag even while nothing is bound.
    void NewPath();
    void Stroke();
    void ClosePathStroke();
    void Fill();
    void EoFill();
    void FillStroke();
    void ClosepathFillStroke();
    void EofillStroke();
    void ClosepathEofillStroke();
    void Clip();
    void EoClip();
    // Four cubic curves through the box's edge midpoints; no closing or painting operator.
    void Ellipse(float x, float y, float width, float height);
    // A closed rectangle with corners of width cx and height cy; no painting operator.
    void RoundRect(float x1, float y1, float x2, float y2, float cx, float cy);

    // Colours.
    void SetRGBFillColor(TPdfColor Value);
    void SetRGBStrokeColor(TPdfColor Value);
    // Percentages.
    void SetCMYKFillColor(std::int32_t C, std::int32_t M, std::int32_t Y, std::int32_t K);
    void SetCMYKStrokeColor(std::int32_t C, std::int32_t M, std::int32_t Y, std::int32_t K);

    // XObjects. The XObject of the document named AXObjectName drawn into the box (a form
    // brings its fonts into the page's); raise EPdfInvalidValue "DrawXObject: unknown %s"
    // (the name) for a name the document lacks and "DrawXObject: no XObject" without a page
    // or its XObject resources.
    void ExecuteXObject(std::string_view xObject);
    void DrawXObject(float X, float Y, float AWidth, float AHeight, std::string_view AXObjectName);
    // The same, clipped to the clip box.
    void DrawXObjectEx(float X, float Y, float AWidth, float AHeight, float ClipX, float ClipY, float ClipWidth,
                       float ClipHeight, std::string_view AXObjectName);
    // The same through the matrix (a b c d e f) that takes the XObject's unit square onto the
    // page, clipped to the box when there is one.
    void DrawXObjectTransformed(float a, float b, float c, float d, float e, float f, const TPdfBox* ClipBox,
                                std::string_view AXObjectName);

    // Text state and text objects.
    void SetFontAndSize(std::string_view fontshortcut, float size);
    // These four write only a value that differs from the page's (whose setters may raise).
    void SetCharSpace(float charSpace);
    void SetWordSpace(float wordSpace);
    void SetHorizontalScaling(float hScaling);
    void SetLeading(float leading);
    void SetTextRenderingMode(TTextRenderingMode mode);
    void SetTextRise(std::uint16_t rise);
    void BeginText();
    void EndText();
    void MoveTextPoint(float tx, float ty);
    void SetTextMatrix(float a, float b, float c, float d, float x, float y);
    void MoveToNextLine();

    // Fonts. Selects the font at the size on the page (adding it to the page's font
    // resources), unless it is selected at that size already.
    void SetPDFFont(TPdfFont* AFont, float ASize);
    // The font for a family name and style: with StandardFontsReplace on an ANSI document
    // the standard font standing for it; an installed TrueType family; else, for a name not
    // installed, "Courier New" when AIsFixedWidth, the family of a "Times", "Helvetica" or
    // "Courier" prefix, the fallback family, "Arial"; with none of those (or a face that
    // cannot be read) the standard Courier (fixed width) or Helvetica. ACharSet < 0 takes the
    // document's. AForceTTF >= 0 takes that family index and only returns the font; otherwise
    // the font is selected.
    TPdfFont* SetFont(std::string_view AName, float ASize, TPdfFontStyles AStyle, std::int32_t ACharSet,
                      std::int32_t AForceTTF, bool AIsFixedWidth);
    // The document's TrueType font of the record's weight, italic flag and face, or the font
    // of the record's name and style; selected.
    TPdfFont* SetFont(const platform::LogFont& ALogFont, float ASize);

    // Text in the current font: 8-bit text of the document's code page, or UTF-16. Shows and
    // ends with " Tj", or " '" (next line first) when NextLine.
    void ShowText(std::string_view text, bool NextLine = false);
    void ShowText(std::u16string_view text, bool NextLine = false);
    // Shaped glyph ids of the current font.
    void ShowGlyph(std::span<const std::uint16_t> Glyphs);
    // A text object showing the text at (X, Y).
    void TextOut(float X, float Y, std::string_view Text);
    void TextOutW(float X, float Y, std::u16string_view Text);
    // Widths in points in the current font and size.
    float TextWidth(std::string_view Text) const;
    std::int32_t MeasureText(std::string_view Text, float AWidth) const;
    // Without spacing and scaling; a character neither the font nor the fallback font has
    // counts 600 thousandths of the em.
    float UnicodeTextWidth(std::u16string_view Text);
    // One line in the rectangle, aligned, optionally clipped to it.
    void TextRect(const TPdfRect& ARect, std::string_view Text, TPdfAlignment Alignment, bool Clipping);
    // Lines from Top down by the page's leading, broken at CR LF and, with WordWrap, before a
    // word that passes Right; lines that would pass Bottom + font size are left out.
    void MultilineTextRect(const TPdfRect& ARect, std::string_view Text, bool WordWrap);
    // The text from Index up to and including the next blank, CR LF or the end; moves Index
    // past it. Empty when Index is past the end.
    static std::string GetNextWord(std::string_view S, std::size_t& Index);

    // Optional content (only while the document uses it and a page is bound): the drawing
    // up to the matching end belongs to Group, listed in the page's "Properties" as "oc"
    // and its object number. Without a group nothing is written, and neither at its end.
    void BeginMarkedContent(TPdfOptionalContentGroup* Group);
    // Closes the last open group; nothing for an end without a begin.
    void EndMarkedContent();
    // Closes every group still open on the page.
    void EndOpenMarkedContent();

private:
    TPdfWrite* Writer() const;
    // Gives the page the text-state value unless it has it already (the setter may raise);
    // the writer for its operator then, nullptr when unchanged or nothing is bound.
    TPdfWrite* ChangeTextState(float (TPdfPage::*Get)() const, void (TPdfPage::*Set)(float), float Value);
    TPdfFont* StandardFont(std::int32_t AFamily, TPdfFontStyles AStyle, float ASize);
    // Adds the font to the bound font list unless it lists it already.
    void ListPageFont(const TPdfFont& AFont);
    // The operator "/F1 12 Tf\n" that selects the font at the size.
    const std::string& FontOperator(const TPdfFont& AFont, float ASize);
    void RegisterPageXObject(std::string_view AName);

    // What Page() raises, out of line.
    [[noreturn]] static void ThrowNoPage();

    TPdfStream* FContents = nullptr;
    TPdfPage* FPage = nullptr;
    TPdfDictionary* FPageFontList = nullptr;
    TPdfCanvasContext& FDoc;
    float FFactor;
    bool FForm = false;
    bool FNewPath = false;
    bool fRightToLeftText = false;
    std::string FPreviousRasterFontName;
    std::int32_t FPreviousRasterFontIndex = -1;
    // The page's text state at each open "q".
    struct TSavedTextState {
        TPdfFont* Font;
        float FontSize;
        float CharSpace;
        float WordSpace;
        float HorizontalScaling;
        float Leading;
    };
    std::vector<TSavedTextState> FSavedTextStates;
    // The fonts known to be in the bound font list.
    std::vector<const TPdfFont*> FListedFonts;
    struct TFontOperator {
        const TPdfFont* Font;
        float Size;
        std::string Text;
    };
    std::vector<TFontOperator> FFontOperators;
    // The last fonts SetPDFFont selected, listed in the bound font list, with their operators
    // in FFontOperators: text goes back and forth between a font and its Unicode companion.
    struct TRecentFont {
        const TPdfFont* Font = nullptr;
        float Size = 0;
        const std::string* Text = nullptr;
    };
    std::array<TRecentFont, 2> FRecentFonts{};
    // For each open marked-content begin on the page, whether it wrote "BDC".
    std::vector<bool> fMarkedContent;
};

} // namespace qelpdf
