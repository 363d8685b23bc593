#pragma once

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfMetaArc.h"
#include "Knihovny/QelPDF/PdfMetaGeometry.h"
#include "Knihovny/QelPDF/PdfPathRecorder.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "platform/gdi/LogFont.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct Bitmap;
class EmfReader;
struct EmfRecord;
class Metafile;
} // namespace platform

namespace qelpdf {

// Metrics of a metafile font in logical units: escapement in whole degrees, ascent, descent
// and the character height without internal leading.
struct TFontSpec {
    std::int16_t angle = 0;
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t cell = 0;
};

// The kinds of the PDF writer's own EMR_GDICOMMENT records: the first byte of the data.
enum TPdfGDIComment : std::uint8_t { pgcOutline = 0, pgcBookmark = 1, pgcLink = 2, pgcLinkNoBorder = 3 };

// One entry of the metafile's object table.
struct TPdfEnumObject {
    enum Kind : std::int32_t { Empty = 0, Pen = 1, Brush = 2, Font = 6 };
    std::int32_t kind = Empty;
    std::int32_t PenColor = 0;
    std::int32_t PenStyle = 0;
    float PenWidth = 0;
    std::int32_t BrushColor = 0;
    bool BrushNull = false;
    std::int32_t BrushStyle = 0;
    TFontSpec FontSpec;
    platform::LogFont LogFont;
};

// One step of a clip region in PDF units: the box, or the path of EMR_SELECTCLIPPATH filled
// by its fill mode; the step itself, or everything of the metafile's bounds outside it.
struct TPdfClipStep {
    TPdfBox Box;
    std::vector<TPdfPathOp> Path;
    bool EvenOdd = false;
    bool Exclude = false;
    bool operator==(const TPdfClipStep& Other) const
    {
        return Box.Left == Other.Box.Left && Box.Top == Other.Box.Top && Box.Width == Other.Box.Width
            && Box.Height == Other.Box.Height && Path == Other.Path && EvenOdd == Other.EvenOdd
            && Exclude == Other.Exclude;
    }
};

// The device-context state that the metafile's records change.
struct TPdfEnumState {
    TPoint Position;
    bool Moved = false;
    TSize WinSize;
    TSize ViewSize;
    TPoint WinOrg;
    TPoint ViewOrg;
    TXForm WorldTransform;
    TPdfBox MetaRgn;
    TPdfBox ClipRgn;
    bool ClipRgnNull = true;
    // The clip that every drawing gets: the meta region's steps, then the clip region's.
    std::vector<TPdfClipStep> MetaClip;
    std::vector<TPdfClipStep> Clip;
    std::int32_t MapMode = 1;
    std::int32_t PolyFillMode = 1;
    std::int32_t StretchBltMode = 3;
    std::int32_t ArcDirection = 0;
    bool PenNull = false;
    std::int32_t PenColor = 0;
    std::int32_t PenStyle = 0;
    float PenWidth = 0;
    bool BrushNull = true;
    std::int32_t BrushColor = 0;
    std::int32_t BrushStyle = 0;
    std::int32_t TextColor = 0;
    std::int32_t TextAlign = 0;
    std::int32_t BkMode = 0;
    std::int32_t BkColor = 0;
    TFontSpec FontSpec;
    platform::LogFont LogFont;
};

// How metafile text is fitted to the width the metafile gave it, and when it is clipped.
enum TPdfCanvasRenderMetaFileTextPositioning {
    tpKerningFromAveragePosition,
    tpSetTextJustification,
    tpExactTextCharacterPositining
};
enum TPdfCanvasRenderMetaFileTextClipping { tcClipReference, tcClipExplicit, tcAlwaysClip, tcNeverClip };

// The options of one rendering.
struct TPdfEnumOptions {
    float ScaleX = 1;
    float ScaleY = 1;
    float XOff = 0;
    float YOff = 0;
    TPdfCanvasRenderMetaFileTextPositioning TextPositioning = tpKerningFromAveragePosition;
    float KerningHScaleBottom = 99.0f;
    float KerningHScaleTop = 101.0f;
    TPdfCanvasRenderMetaFileTextClipping TextClipping = tcClipReference;
};

// Translates the records of one enhanced metafile into the canvas's operators. It keeps the
// device-context state stack, the object table and what was last written of the stroke and
// fill colours, the dash and the line width, so that unchanged values are not written again.
// A record whose fixed part or arrays do not lie inside it is skipped, and so is a font whose
// height or width passes the 16-bit range of its metrics, and text whose size the page does
// not take. A run of EMR_LINETO records is stroked as one path when its pen has a dash or
// ends other than round, so that the dash runs on; a solid round-ended pen strokes each line.
// Coordinates map as GDI maps them: the world transform whole, then the window and viewport
// that the map mode and the extent records set; under a transform that turns or shears, the
// shapes, the text and the bitmaps turn with it.
// The clip records clip every drawing inside a "q" of their own, opened before the next
// drawing record and closed when the clip changes; the path of a bracket is kept, so that
// EMR_SELECTCLIPPATH can write it again as a clip. The bit-block records become images that
// the document stores once; a bitmap whose header, offsets, sizes or pixels do not fit the
// record is skipped. Gradient fills are filled flat in the colour of each entry's first vertex.
// The comment records of the kinds of TPdfGDIComment become outline entries, named
// destinations and links; a comment that the document refuses is ignored.
// The state and the objects are in PdfEnumState.cpp, the drawing, paths and clipping in
// PdfEnumPath.cpp, the text in PdfEnumText.cpp, bitmaps and gradients in PdfEnumBitmap.cpp,
// the comments in PdfEnumComment.cpp.
class TPdfEnum {
public:
    TPdfEnum(TPdfCanvas& ACanvas, const TPdfEnumOptions& AOptions);

    // Handles one record. Raises EPdfInvalidOperation "SaveDC" when 32 states would be
    // open and "RestoreDC" when a restore goes below the first state.
    void Record(const platform::EmfRecord& R);
    // Strokes a waiting run of lines and closes the clip's "q"; after the last record.
    void Finish();

private:
    struct TTextRecord;
    struct TTextLayout;

    TPdfEnumState& St() { return DC[nDC]; }
    // The document's printer resolution for the metric map modes, asked when one is mapped.
    std::function<TPoint()> PrinterPxPerInch() const;

    // State and objects.
    void Header(std::string_view Bytes);
    void SaveDC();
    void RestoreDC(std::int32_t iRelative);
    void SetExtent(TSize& Extent, platform::EmfReader& in);
    void SetOrigin(TPoint& Origin, platform::EmfReader& in);
    void SetMapMode(std::int32_t MapMode);
    void SetColor(std::int32_t& Color, std::uint32_t Value);
    void SetWorldTransform(platform::EmfReader& in);
    void ModifyWorldTransform(platform::EmfReader& in);
    void ScaleMatrix(const TXForm* Custom, std::uint32_t iMode);
    void InitMetaRgn(const TRect& ClientRect);
    void SetMetaRgn();
    TPdfBox GetClipRect() const;
    void SelectObjectFromIndex(std::uint32_t iObject);
    void CreatePen(platform::EmfReader& in);
    void ExtCreatePen(platform::EmfReader& in);
    void CreateBrush(platform::EmfReader& in);
    void DeleteObject(std::uint32_t ih);
    void CreateFont(platform::EmfReader& in);
    void SetFillColor(std::int32_t Value);
    void SetStrokeColor(std::int32_t Value);
    void NeedPen();
    void NeedBrushAndPen();
    void SetLineWidthFor(float PenWidth);
    void SetMiterLimit(float Limit);
    void ForgetGraphicsState();

    // Drawing, paths and clipping.
    void MoveToInt(TPoint P);
    void LineToInt(TPoint P);
    void CurveToInt(const TPoint* P);
    void MoveToSingle(TArcPoint P);
    void LineToSingle(TArcPoint P);
    void CurveToSingle(const TArcPoint* P);
    void RoundedOutline(const TRect& Box, float rx, float ry);
    void FlushPenBrush();
    void PaintOpen();
    void Points(platform::EmfReader& in, bool Small, std::uint32_t Type);
    void PolyPoly(platform::EmfReader& in, bool Small, bool Polygon);
    void PolyDraw(platform::EmfReader& in, bool Small);
    void Arc(platform::EmfReader& in, std::uint32_t Type);
    void Shape(platform::EmfReader& in, std::uint32_t Type);
    void RoundRect(platform::EmfReader& in);
    void SetPixel(platform::EmfReader& in);
    void MoveToEx(TPoint P);
    void LineTo(TPoint P);
    void StrokeLines();
    void FillRectangle(const TRect& Rect, std::int32_t Color, bool ResetNewPath, bool Area);
    void FillRgn(platform::EmfReader& in);
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void FillPath();
    void StrokeAndFillPath();
    void StrokePath();
    void AbortPath();
    void ClipRect(const TRect& Rect, bool Exclude);
    void ExtSelectClipRgn(platform::EmfReader& in);
    void SelectClipPath(std::uint32_t Mode);
    void ApplyClip();
    void WriteClipStep(const TPdfClipStep& Step);

    // Bitmaps and gradients.
    void BitBlt(platform::EmfReader& in, std::string_view Bytes, std::uint32_t Type);
    void StretchDIBits(platform::EmfReader& in, std::string_view Bytes);
    void DrawBitmap(std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs, std::int32_t xd,
                    std::int32_t yd, std::int32_t wd, std::int32_t hd, std::uint32_t usage, std::string_view Bmi,
                    std::string_view Bits, const TXForm* xSrcTransform, std::int32_t transparent, bool flip);
    void DrawBitmapPart(platform::Bitmap& B, const TRect& Dest, const TPdfBox& Part, const TPdfBox* ClipRc,
                        std::int32_t transparent);
    void DrawTurnedImage(const std::string& Name, const TRect& Dest, const TPdfBox& Part, const TPdfBox* ClipRc);
    void GradientFill(platform::EmfReader& in);
    void Comment(platform::EmfReader& in);
    void HandleComment(std::uint8_t Kind, std::string_view Data);

    // Text.
    void TextOut(platform::EmfReader& in, std::string_view Bytes, bool Wide);
    std::optional<TTextRecord> ReadText(platform::EmfReader& in, std::string_view Bytes, bool Wide) const;
    void TextFrame(TTextLayout& L) const;
    float TextFontSize(const TTextLayout& L) const;
    void SetTextSpacing(const TTextRecord& T, TTextLayout& L);
    void AlignText(const TTextRecord& T, TTextLayout& L);
    std::optional<TPdfBox> TextClip(const TTextRecord& T) const;
    void OpenTextClip(const TTextRecord& T, const TTextLayout& L, const std::optional<TPdfBox>& Clip);
    void ShowTextRun(const TTextRecord& T, TTextLayout& L);
    void DrawTextLine(const TTextLayout& L, float Offset);
    void ResetTextSpacing(const TTextLayout& L);

    bool fInLined = false;
    bool fClipOpen = false;
    std::vector<TPdfClipStep> fClipWritten;
    // The reference device of the header: its size in pixels and in micrometres.
    TSize fDevicePixels;
    TSize fDeviceMicrometres;
    std::int32_t fStrokeColor = -1;
    std::int32_t fFillColor = -1;
    std::int32_t fPenStyle = -1;
    float fPenWidth = -1;
    TPdfBox fInitMetaRgn;
    TPdfCanvas& Canvas;
    TPdfPathRecorder Path;
    TPdfEnumOptions Options;
    TPdfMetaGeometry Geo;
    std::vector<TPdfEnumObject> obj;
    std::int32_t nDC = 0;
    std::array<TPdfEnumState, 32> DC;
};

// Draws the enhanced metafile on the canvas's bound page between "q" and "Q", scaled by ScaleX
// and ScaleY (0: ScaleX) and moved by the offsets in points. Raises EPdfInvalidOperation when
// its device-context saves and restores do not nest (the "Q" is written all the same).
void RenderMetaFile(TPdfCanvas& Canvas, const platform::Metafile& MF, float ScaleX = 1, float ScaleY = 0,
                    float XOff = 0, float YOff = 0,
                    TPdfCanvasRenderMetaFileTextPositioning TextPositioning = tpKerningFromAveragePosition,
                    float KerningHScaleBottom = 99.0f, float KerningHScaleTop = 101.0f,
                    TPdfCanvasRenderMetaFileTextClipping TextClipping = tcClipReference);

} // namespace qelpdf
