#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfMetaArc.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/EmfLogFont.h"
#include "platform/gdi/GdiFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

namespace qelpdf {
namespace {

using platform::EmfReader;

constexpr std::int32_t kStateCount = 32;
// The font sizes that TPdfPage::SetFontSize takes.
constexpr float kMaxFontSize = 2000;

TPoint ReadPoint(EmfReader& in, bool Small)
{
    TPoint p;
    if (Small) {
        p.X = in.i16();
        p.Y = in.i16();
    } else {
        p.X = in.i32();
        p.Y = in.i32();
    }
    return p;
}

TRect ReadRect(EmfReader& in)
{
    TRect r;
    r.Left = in.i32();
    r.Top = in.i32();
    r.Right = in.i32();
    r.Bottom = in.i32();
    return r;
}

TXForm ReadXForm(EmfReader& in)
{
    TXForm x;
    x.eM11 = in.f32();
    x.eM12 = in.f32();
    x.eM21 = in.f32();
    x.eM22 = in.f32();
    x.eDx = in.f32();
    x.eDy = in.f32();
    return x;
}

TPdfBox ToBox(const TPdfRect& r)
{
    return PdfRectToBox(r);
}

// The intersection of two boxes; a clip box without width and height keeps CurrRect.
TPdfBox IntersectClipRect(const TPdfBox& ClpRect, const TPdfBox& CurrRect)
{
    if (ClpRect.Width == 0 && ClpRect.Height == 0)
        return CurrRect;
    TPdfBox r;
    r.Left = std::max(ClpRect.Left, CurrRect.Left);
    r.Top = std::max(ClpRect.Top, CurrRect.Top);
    const float right = std::min(ClpRect.Left + ClpRect.Width, CurrRect.Left + CurrRect.Width);
    const float bottom = std::min(ClpRect.Top + ClpRect.Height, CurrRect.Top + CurrRect.Height);
    r.Width = std::max(0.0f, right - r.Left);
    r.Height = std::max(0.0f, bottom - r.Top);
    return r;
}

// Whether the font's height and width lie in the 16-bit range of TFontSpec's metrics; a
// record of a larger font is skipped.
bool FitsFontSpec(const platform::LogFont& lf)
{
    constexpr std::int32_t limit = INT16_MAX;
    return lf.lfHeight >= -limit && lf.lfHeight <= limit && lf.lfWidth >= -limit && lf.lfWidth <= limit;
}

// A logical coordinate held to the 32-bit range (0 for NaN).
std::int32_t ClampToInt32(double Value)
{
    if (std::isnan(Value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(Value, double{INT32_MIN}, double{INT32_MAX}));
}

// The records' fixed sizes, type and size included.
std::size_t FixedSize(std::uint32_t type)
{
    using namespace platform;
    switch (type) {
    case EMR_HEADER:
        return 88;
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: case EMR_POLYDRAW: case EMR_POLYDRAW16:
        return 28;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        return 32;
    case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
    case EMR_MOVETOEX: case EMR_LINETO: case EMR_EXTSELECTCLIPRGN:
        return 16;
    case EMR_SETPIXELV:
        return 20;
    case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE: case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN: case EMR_SETARCDIRECTION: case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR:
    case EMR_RESTOREDC: case EMR_SELECTOBJECT: case EMR_DELETEOBJECT: case EMR_SETMITERLIMIT:
        return 12;
    case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT: case EMR_ELLIPSE: case EMR_RECTANGLE:
        return 24;
    case EMR_FILLRGN:
        return 64;
    case EMR_SETWORLDTRANSFORM:
        return 32;
    case EMR_MODIFYWORLDTRANSFORM:
        return 36;
    case EMR_CREATEPEN:
        return 28;
    case EMR_CREATEBRUSHINDIRECT:
        return 24;
    case EMR_ROUNDRECT:
        return 32;
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO:
        return 40;
    case EMR_EXTCREATEFONTINDIRECTW:
        return 104;
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
        return 76;
    case EMR_EXTCREATEPEN:
        return 52;
    default:
        return 8;
    }
}

// The size of a logical unit of a fixed map mode in micrometres, as a fraction; none for the
// modes whose extents the metafile sets.
struct TUnitSize {
    std::int64_t Numerator;
    std::int64_t Denominator;
};

std::optional<TUnitSize> FixedUnit(std::int32_t MapMode)
{
    using namespace platform;
    switch (MapMode) {
    case MM_LOMETRIC: return TUnitSize{100, 1};
    case MM_HIMETRIC: return TUnitSize{10, 1};
    case MM_LOENGLISH: return TUnitSize{254, 1};
    case MM_HIENGLISH: return TUnitSize{254, 10};
    case MM_TWIPS: return TUnitSize{25400, 1440};
    default: return std::nullopt;
    }
}

std::int32_t ClampExtent(std::int64_t Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, INT32_MIN, INT32_MAX));
}

// Whether the records draw on the page (and so get the clip).
bool Draws(std::uint32_t type)
{
    using namespace platform;
    switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_SETPIXELV: case EMR_ELLIPSE: case EMR_RECTANGLE:
    case EMR_ROUNDRECT: case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_LINETO: case EMR_ARCTO:
    case EMR_POLYDRAW: case EMR_BEGINPATH: case EMR_FILLRGN: case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: case EMR_POLYDRAW16:
        return true;
    default:
        return false;
    }
}

} // namespace

// The first state has GDI's window and viewport of 1 x 1.
TPdfEnum::TPdfEnum(TPdfCanvas& ACanvas, const TPdfEnumOptions& AOptions) : Canvas(ACanvas), Options(AOptions)
{
    TPdfEnumState& s = DC[0];
    s.WinSize = {1, 1};
    s.ViewSize = {1, 1};
    Geo.SetDevice(Options.ScaleX * Canvas.Factor(), Options.ScaleY * Canvas.Factor(), Options.XOff, Options.YOff,
                  Canvas.Contents() ? static_cast<float>(Canvas.Page().PageHeight()) : 0.0f,
                  Canvas.Doc().PrinterPxPerInch());
    Geo.SetMapping(s.MapMode, s.WinSize, s.ViewSize, s.WinOrg, s.ViewOrg, s.WorldTransform);
}

void TPdfEnum::Finish()
{
    StrokeLines();
    if (fClipOpen) {
        Canvas.GRestore();
        fClipOpen = false;
    }
}

// After a "Q" nothing written inside its "q" is known any more.
void TPdfEnum::ForgetGraphicsState()
{
    fStrokeColor = -1;
    fFillColor = -1;
    fPenStyle = -1;
    fPenWidth = -1;
}

void TPdfEnum::SetFillColor(std::int32_t Value)
{
    if (Value != fFillColor) {
        Canvas.SetRGBFillColor(Value);
        fFillColor = Value;
    }
}

void TPdfEnum::SetStrokeColor(std::int32_t Value)
{
    if (Value != fStrokeColor) {
        Canvas.SetRGBStrokeColor(Value);
        fStrokeColor = Value;
    }
}

void TPdfEnum::MoveToInt(TPoint P)
{
    Canvas.MoveTo(Geo.IntToPdfX(P.X), Geo.IntToPdfY(P.Y));
}

void TPdfEnum::LineToInt(TPoint P)
{
    Canvas.LineTo(Geo.IntToPdfX(P.X), Geo.IntToPdfY(P.Y));
}

void TPdfEnum::SaveDC()
{
    if (nDC + 1 >= kStateCount)
        throw EPdfInvalidOperation("SaveDC");
    DC[nDC + 1] = DC[nDC];
    ++nDC;
}

// A negative count goes back that many saves (MS-EMF 2.3.11); a positive one names the
// saved state by its number, counted from the first save.
void TPdfEnum::RestoreDC(std::int32_t iRelative)
{
    const std::int64_t target = iRelative < 0 ? std::int64_t{nDC} + iRelative : std::int64_t{iRelative} - 1;
    if (iRelative == 0 || target < 0 || target >= nDC)
        throw EPdfInvalidOperation("RestoreDC");
    nDC = static_cast<std::int32_t>(target);
}

void TPdfEnum::SetLineWidthFor(float PenWidth)
{
    fPenWidth = Geo.WorldFactorX() * (PenWidth == 0 ? 1.0f : PenWidth) * Geo.DevScaleX();
    Canvas.SetLineWidth(fPenWidth * Geo.FactorX());
}

void TPdfEnum::NeedPen()
{
    const TPdfEnumState& s = St();
    if (s.PenNull) {
        fStrokeColor = -1;
        fPenStyle = -1;
        fPenWidth = -1;
        return;
    }
    SetStrokeColor(s.PenColor);
    if (s.PenStyle != fPenStyle) {
        static constexpr std::int32_t dash[] = {4, 4};
        static constexpr std::int32_t dot[] = {1, 1};
        static constexpr std::int32_t dashDot[] = {4, 1, 1, 1};
        static constexpr std::int32_t dashDotDot[] = {4, 1, 1, 1, 1, 1};
        std::span<const std::int32_t> pattern;
        switch (s.PenStyle & platform::PS_STYLE_MASK) {
        case platform::PS_DASH: pattern = dash; break;
        case platform::PS_DOT: pattern = dot; break;
        case platform::PS_DASHDOT: pattern = dashDot; break;
        case platform::PS_DASHDOTDOT: pattern = dashDotDot; break;
        default: break;
        }
        Canvas.SetDash(pattern, 0);
        switch (s.PenStyle & platform::PS_ENDCAP_MASK) {
        case platform::PS_ENDCAP_ROUND: Canvas.SetLineCap(lcRound_End); break;
        case platform::PS_ENDCAP_SQUARE: Canvas.SetLineCap(lcProjectingSquareEnd); break;
        case platform::PS_ENDCAP_FLAT: Canvas.SetLineCap(lcButt_End); break;
        default: break;
        }
        fPenStyle = s.PenStyle;
    }
    const float w = Geo.WorldFactorX() * (s.PenWidth == 0 ? 1.0f : s.PenWidth) * Geo.DevScaleX();
    if (w != fPenWidth) {
        fPenWidth = w;
        Canvas.SetLineWidth(w * Geo.FactorX());
    }
}

void TPdfEnum::NeedBrushAndPen()
{
    NeedPen();
    if (!St().BrushNull)
        SetFillColor(St().BrushColor);
}

void TPdfEnum::FlushPenBrush()
{
    if (St().BrushNull) {
        if (St().PenNull)
            Canvas.NewPath();
        else
            Canvas.Stroke();
    } else if (St().PenNull) {
        Canvas.Fill();
    } else {
        Canvas.FillStroke();
    }
}

// Paints a path that records without a path bracket leave open.
void TPdfEnum::PaintOpen()
{
    if (Canvas.NewPathFlag())
        return;
    if (St().PenNull)
        Canvas.NewPath();
    else
        Canvas.Stroke();
    Canvas.SetNewPathFlag(false);
}

void TPdfEnum::ScaleMatrix(const TXForm* Custom, std::uint32_t iMode)
{
    TPdfEnumState& s = St();
    if (Custom)
        s.WorldTransform = ModifyWorldTransform(s.WorldTransform, *Custom, iMode);
    // A fixed map mode scales by its unit against the reference device's pixels per
    // micrometre; y grows upwards.
    const std::optional<TUnitSize> unit = FixedUnit(s.MapMode);
    if (unit && fDevicePixels.cx > 0 && fDevicePixels.cy > 0 && fDeviceMicrometres.cx > 0 &&
        fDeviceMicrometres.cy > 0) {
        const TSize win{ClampExtent(fDeviceMicrometres.cx * unit->Denominator),
                        ClampExtent(fDeviceMicrometres.cy * unit->Denominator)};
        const TSize view{ClampExtent(fDevicePixels.cx * unit->Numerator),
                         ClampExtent(-std::int64_t{fDevicePixels.cy} * unit->Numerator)};
        Geo.SetMapping(platform::MM_ANISOTROPIC, win, view, s.WinOrg, s.ViewOrg, s.WorldTransform);
    } else {
        Geo.SetMapping(s.MapMode, s.WinSize, s.ViewSize, s.WinOrg, s.ViewOrg, s.WorldTransform);
    }
}

void TPdfEnum::SelectObjectFromIndex(std::uint32_t iObject)
{
    TPdfEnumState& s = St();
    using namespace platform;
    if (iObject & STOCK_OBJECT) {
        static constexpr std::int32_t brushes[] = {0xFFFFFF, 0xAAAAAA, 0x808080, 0x666666, 0x000000};
        if (iObject <= BLACK_BRUSH) {
            s.BrushColor = brushes[iObject & ~STOCK_OBJECT];
            s.BrushNull = false;
        } else if (iObject == NULL_BRUSH) {
            s.BrushNull = true;
        } else if (iObject == WHITE_PEN || iObject == BLACK_PEN) {
            // Stock pens are cosmetic solid pens one pixel wide.
            s.PenColor = iObject == WHITE_PEN ? 0xFFFFFF : 0x000000;
            s.PenStyle = PS_SOLID;
            s.PenWidth = 0;
            s.PenNull = false;
        } else if (iObject == NULL_PEN) {
            s.PenStyle = PS_NULL;
            s.PenNull = true;
        }
        return;
    }
    if (iObject == 0 || iObject > obj.size())
        return;
    const TPdfEnumObject& o = obj[iObject - 1];
    switch (o.kind) {
    case TPdfEnumObject::Pen:
        s.PenColor = o.PenColor;
        s.PenWidth = o.PenWidth;
        s.PenStyle = o.PenStyle;
        s.PenNull = o.PenWidth < 0 || (o.PenStyle & PS_STYLE_MASK) == PS_NULL;
        break;
    case TPdfEnumObject::Brush:
        s.BrushNull = o.BrushNull;
        s.BrushColor = o.BrushColor;
        s.BrushStyle = o.BrushStyle;
        break;
    case TPdfEnumObject::Font:
        s.FontSpec = o.FontSpec;
        s.LogFont = o.LogFont;
        break;
    default:
        break;
    }
}

void TPdfEnum::CreateFont(EmfReader& in)
{
    const std::uint32_t ih = in.u32();
    platform::LogFont lf = platform::readEmfLogFont(in);
    if (in.failed() || ih == 0 || ih > obj.size() || !FitsFontSpec(lf))
        return;
    TPdfEnumObject o;
    o.kind = TPdfEnumObject::Font;
    const std::int32_t tenths = lf.lfOrientation != 0 ? lf.lfOrientation : lf.lfEscapement;
    o.FontSpec.angle = static_cast<std::int16_t>(tenths / 10);
    if (const auto font = platform::GdiFont::create(lf)) {
        const platform::TextMetrics tm = font->textMetrics();
        lf.lfPitchAndFamily = tm.tmPitchAndFamily;
        o.FontSpec.ascent = static_cast<std::int16_t>(tm.tmAscent);
        o.FontSpec.descent = static_cast<std::int16_t>(tm.tmDescent);
        o.FontSpec.cell = static_cast<std::int16_t>(tm.tmHeight - tm.tmInternalLeading);
    }
    o.LogFont = std::move(lf);
    obj[ih - 1] = std::move(o);
}

void TPdfEnum::FillRectangle(const TRect& Rect, std::int32_t Color, bool ResetNewPath)
{
    Canvas.NewPath();
    SetFillColor(Color);
    const TPdfRect b = Geo.RectToPdfRect(Rect, true);
    Canvas.Rectangle(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    Canvas.Fill();
    if (ResetNewPath)
        Canvas.SetNewPathFlag(false);
}

// EMR_FILLRGN: the bounds of the region in the record's brush, which, as in GDI, is not
// selected; the region's own rectangles are not used.
void TPdfEnum::FillRgn(EmfReader& in)
{
    using namespace platform;
    in.seek(28);
    const std::uint32_t ihBrush = in.u32();
    in.seek(48);
    const TRect bounds = ReadRect(in);
    const bool stockBrush = (ihBrush & STOCK_OBJECT) && ihBrush <= NULL_BRUSH;
    const bool tableBrush =
        ihBrush != 0 && ihBrush <= obj.size() && obj[ihBrush - 1].kind == TPdfEnumObject::Brush;
    if (!stockBrush && !tableBrush)
        return;
    TPdfEnumState& s = St();
    const bool brushNull = s.BrushNull;
    const std::int32_t brushColor = s.BrushColor;
    const std::int32_t brushStyle = s.BrushStyle;
    SelectObjectFromIndex(ihBrush);
    if (!s.BrushNull) {
        const bool pathOpen = Canvas.NewPathFlag();
        FillRectangle(bounds, s.BrushColor, false);
        Canvas.SetNewPathFlag(pathOpen);
    }
    s.BrushNull = brushNull;
    s.BrushColor = brushColor;
    s.BrushStyle = brushStyle;
}

void TPdfEnum::LineTo(TPoint P)
{
    TPdfEnumState& s = St();
    const bool pathOpen = Canvas.NewPathFlag();
    if (s.PenNull && !pathOpen) {
        // A null pen draws nothing and leaves no path behind.
        s.Position = P;
        s.Moved = false;
        return;
    }
    NeedPen();
    if (!pathOpen && !s.Moved && !fInLined)
        MoveToInt(s.Position);
    LineToInt(P);
    s.Position = P;
    s.Moved = false;
    if (pathOpen)
        return;
    using namespace platform;
    if ((s.PenStyle & PS_STYLE_MASK) == PS_SOLID && (s.PenStyle & PS_ENDCAP_MASK) == PS_ENDCAP_ROUND)
        Canvas.Stroke();
    else
        fInLined = true;
}

void TPdfEnum::StrokeLines()
{
    if (!fInLined)
        return;
    fInLined = false;
    Canvas.Stroke();
}

// EMR_INTERSECTCLIPRECT and EMR_EXCLUDECLIPRECT: a step of the clip region, the rectangle's
// right and bottom edges outside it.
void TPdfEnum::ClipRect(const TRect& Rect, bool Exclude)
{
    TPdfEnumState& s = St();
    TPdfRect r{Geo.IntToPdfX(Rect.Left), Geo.IntToPdfY(Rect.Top), Geo.IntToPdfX(Rect.Right),
               Geo.IntToPdfY(Rect.Bottom)};
    NormalizePdfRect(r);
    s.Clip.push_back({ToBox(r), Exclude});
    if (!Exclude)
        s.ClipRgn = IntersectClipRect(ToBox(Geo.RectToPdfRect(Rect, true)), s.ClipRgn);
}

// Brings the clip written into the content stream to the current state's before a drawing;
// never inside an open path.
void TPdfEnum::ApplyClip()
{
    const TPdfEnumState& s = St();
    if (Canvas.NewPathFlag())
        return;
    std::vector<TPdfClipBox> wanted = s.MetaClip;
    wanted.insert(wanted.end(), s.Clip.begin(), s.Clip.end());
    if (wanted == fClipWritten)
        return;
    if (fClipOpen) {
        Canvas.GRestore();
        ForgetGraphicsState();
        fClipOpen = false;
    }
    fClipWritten = std::move(wanted);
    if (fClipWritten.empty())
        return;
    Canvas.GSave();
    fClipOpen = true;
    for (const TPdfClipBox& c : fClipWritten) {
        if (c.Exclude)
            Canvas.Rectangle(fInitMetaRgn.Left, fInitMetaRgn.Top, fInitMetaRgn.Width, fInitMetaRgn.Height);
        Canvas.Rectangle(c.Box.Left, c.Box.Top, c.Box.Width, c.Box.Height);
        if (c.Exclude)
            Canvas.EoClip();
        else
            Canvas.Clip();
        Canvas.NewPath();
    }
    Canvas.SetNewPathFlag(false);
}

// EMR_HEADER: the object table, the reference device and the frame's origin, which lands on
// the offsets.
void TPdfEnum::Header(EmfReader& in, std::size_t Size)
{
    TPdfEnumState& s = St();
    in.seek(8);
    const TRect bounds = ReadRect(in);
    const std::int64_t frameLeft = in.i32();
    const std::int64_t frameTop = in.i32();
    in.seek(56);
    obj.assign(in.u16(), TPdfEnumObject{});
    in.seek(72);
    fDevicePixels = {in.i32(), in.i32()};
    fDeviceMicrometres = {ClampExtent(std::int64_t{in.i32()} * 1000), ClampExtent(std::int64_t{in.i32()} * 1000)};
    constexpr std::size_t withMicrometres = 108;
    if (Size >= withMicrometres) {
        in.seek(100);
        const TSize micrometres{in.i32(), in.i32()};
        if (micrometres.cx > 0 && micrometres.cy > 0)
            fDeviceMicrometres = micrometres;
    }
    // The frame is in 0.01 mm.
    const auto frameToDevice = [](std::int64_t frame, std::int32_t pixels, std::int32_t micrometres) {
        return micrometres > 0 ? static_cast<float>(static_cast<double>(frame) * 10 * pixels / micrometres) : 0.0f;
    };
    const float frameX = frameToDevice(frameLeft, fDevicePixels.cx, fDeviceMicrometres.cx);
    const float frameY = frameToDevice(frameTop, fDevicePixels.cy, fDeviceMicrometres.cy);
    const float devScaleX = Options.ScaleX * Canvas.Factor();
    const float devScaleY = Options.ScaleY * Canvas.Factor();
    Geo.SetDevice(devScaleX, devScaleY, Options.XOff - frameX * devScaleX, Options.YOff - frameY * devScaleY,
                  Canvas.Contents() ? static_cast<float>(Canvas.Page().PageHeight()) : 0.0f,
                  Canvas.Doc().PrinterPxPerInch());
    s.WinOrg = {};
    s.ViewOrg = {};
    s.ArcDirection = platform::AD_COUNTERCLOCKWISE;
    const TXForm identity = XFormIdentity();
    ScaleMatrix(&identity, platform::MWT_SET);
    InitMetaRgn(bounds);
}

void TPdfEnum::InitMetaRgn(const TRect& ClientRect)
{
    fInitMetaRgn = ToBox(Geo.RectToPdfRect(ClientRect, true));
    St().ClipRgnNull = true;
    St().MetaRgn = fInitMetaRgn;
}

void TPdfEnum::SetMetaRgn()
{
    TPdfEnumState& s = St();
    s.MetaClip.insert(s.MetaClip.end(), s.Clip.begin(), s.Clip.end());
    s.Clip.clear();
    if (s.ClipRgnNull)
        return;
    s.MetaRgn = IntersectClipRect(s.ClipRgn, s.MetaRgn);
    s.ClipRgn = {};
    s.ClipRgnNull = true;
}

TPdfBox TPdfEnum::GetClipRect() const
{
    return DC[nDC].ClipRgnNull ? DC[nDC].MetaRgn : DC[nDC].ClipRgn;
}

// The point-list records: Bézier curves, polygons, polylines and their "to" forms.
void TPdfEnum::Points(EmfReader& in, bool Small, std::uint32_t Type)
{
    using namespace platform;
    in.seek(24);
    const std::uint32_t count = in.u32();
    if (!in.fits(count, Small ? 4 : 8))
        return;
    std::vector<TPoint> pts(count);
    for (TPoint& p : pts)
        p = ReadPoint(in, Small);
    TPdfEnumState& s = St();
    const bool pathOpen = Canvas.NewPathFlag();
    switch (Type) {
    case EMR_POLYBEZIER:
        if (count == 0)
            return;
        if (!s.PenNull)
            NeedPen();
        MoveToInt(pts[0]);
        for (std::size_t i = 1; i + 2 < pts.size(); i += 3)
            Canvas.CurveToC(Geo.IntToPdfX(pts[i].X), Geo.IntToPdfY(pts[i].Y), Geo.IntToPdfX(pts[i + 1].X),
                            Geo.IntToPdfY(pts[i + 1].Y), Geo.IntToPdfX(pts[i + 2].X), Geo.IntToPdfY(pts[i + 2].Y));
        s.Position = pts.back();
        s.Moved = false;
        PaintOpen();
        break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
        if ((s.BrushNull && s.PenNull) || count == 0)
            return;
        if (Type == EMR_POLYGON)
            NeedBrushAndPen();
        else
            NeedPen();
        MoveToInt(pts[0]);
        for (std::size_t i = 1; i < pts.size(); ++i)
            LineToInt(pts[i]);
        s.Position = pts.back();
        s.Moved = false;
        if (Type == EMR_POLYGON) {
            Canvas.Closepath();
            FlushPenBrush();
        } else if (s.PenNull) {
            Canvas.NewPath();
        } else {
            Canvas.Stroke();
        }
        Canvas.SetNewPathFlag(pathOpen);
        break;
    default:  // EMR_POLYBEZIERTO, EMR_POLYLINETO
        if (!s.PenNull)
            NeedPen();
        if (!pathOpen && !s.Moved)
            MoveToInt(s.Position);
        if (Type == EMR_POLYBEZIERTO) {
            for (std::size_t i = 0; i + 3 <= pts.size(); i += 3)
                Canvas.CurveToC(Geo.IntToPdfX(pts[i].X), Geo.IntToPdfY(pts[i].Y), Geo.IntToPdfX(pts[i + 1].X),
                                Geo.IntToPdfY(pts[i + 1].Y), Geo.IntToPdfX(pts[i + 2].X),
                                Geo.IntToPdfY(pts[i + 2].Y));
        } else {
            for (const TPoint& p : pts)
                LineToInt(p);
        }
        if (!pts.empty())
            s.Position = pts.back();
        s.Moved = false;
        PaintOpen();
        break;
    }
}

void TPdfEnum::PolyPoly(EmfReader& in, bool Small, bool Polygon)
{
    in.seek(24);
    const std::uint32_t nPolys = in.u32();
    const std::uint32_t cptl = in.u32();
    if (!in.fits(nPolys, 4))
        return;
    std::vector<std::uint32_t> counts(nPolys);
    std::uint64_t total = 0;
    for (std::uint32_t& c : counts) {
        c = in.u32();
        total += c;
    }
    if (total != cptl || !in.fits(cptl, Small ? 4 : 8))
        return;
    TPdfEnumState& s = St();
    const bool pathOpen = Canvas.NewPathFlag();
    NeedBrushAndPen();
    if (!pathOpen)
        Canvas.NewPath();
    for (const std::uint32_t c : counts) {
        if (c == 0)
            continue;
        const TPoint first = ReadPoint(in, Small);
        MoveToInt(first);
        for (std::uint32_t i = 1; i < c; ++i) {
            s.Position = ReadPoint(in, Small);
            LineToInt(s.Position);
        }
        if (Polygon)
            LineToInt(first);
        s.Moved = false;
    }
    const bool alternate = s.PolyFillMode == platform::ALTERNATE;
    if (!Polygon || s.BrushNull) {
        if (s.PenNull)
            Canvas.NewPath();
        else
            Canvas.Stroke();
    } else if (s.PenNull) {
        alternate ? Canvas.EoFill() : Canvas.Fill();
    } else {
        alternate ? Canvas.EofillStroke() : Canvas.FillStroke();
    }
    Canvas.SetNewPathFlag(pathOpen);
}

void TPdfEnum::PolyDraw(EmfReader& in, bool Small)
{
    in.seek(24);
    const std::uint32_t count = in.u32();
    if (count == 0 || !in.fits(count, Small ? 5 : 9))
        return;
    std::vector<TPoint> pts(count);
    for (TPoint& p : pts)
        p = ReadPoint(in, Small);
    const std::string_view types = in.bytes(count);
    if (in.failed())
        return;
    TPdfEnumState& s = St();
    if (!s.PenNull)
        NeedPen();
    const auto type = [&types](std::size_t i) { return static_cast<std::uint8_t>(types[i]); };
    for (std::size_t i = 0; i < count;) {
        const std::uint8_t t = type(i) & ~1u;
        if (t == 2) {
            LineToInt(pts[i]);
            if (type(i) & 1) {
                LineToInt(s.Position);
                s.Position = pts[i];
            }
            ++i;
        } else if (t == 4 && i + 2 < count) {
            Canvas.CurveToC(Geo.IntToPdfX(pts[i].X), Geo.IntToPdfY(pts[i].Y), Geo.IntToPdfX(pts[i + 1].X),
                            Geo.IntToPdfY(pts[i + 1].Y), Geo.IntToPdfX(pts[i + 2].X), Geo.IntToPdfY(pts[i + 2].Y));
            if (type(i + 2) & 1) {
                LineToInt(s.Position);
                s.Position = pts[i + 2];
            }
            i += 3;
        } else if (t == 6) {
            MoveToInt(pts[i]);
            s.Position = pts[i];
            ++i;
        } else {
            break;
        }
    }
    s.Position = pts.back();
    s.Moved = false;
    PaintOpen();
}

void TPdfEnum::Arc(EmfReader& in, std::uint32_t Type)
{
    using namespace platform;
    TRect box = ReadRect(in);
    const TPoint start = ReadPoint(in, false);
    const TPoint end = ReadPoint(in, false);
    NormalizeRect(box);
    TPdfEnumState& s = St();
    const std::int32_t cx = static_cast<std::int32_t>((std::int64_t{box.Left} + box.Right) / 2);
    const std::int32_t cy = static_cast<std::int32_t>((std::int64_t{box.Top} + box.Bottom) / 2);
    const std::int64_t w = std::int64_t{box.Right} - box.Left;
    const std::int64_t h = std::int64_t{box.Bottom} - box.Top;
    if (w > INT32_MAX || h > INT32_MAX)
        return;
    const TArcKind kind = Type == EMR_ARC ? TArcKind::Arc
                          : Type == EMR_ARCTO ? TArcKind::ArcTo
                          : Type == EMR_PIE   ? TArcKind::Pie
                                              : TArcKind::Chord;
    const bool pathOpen = Canvas.NewPathFlag();
    if (kind == TArcKind::Pie || kind == TArcKind::Chord)
        NeedBrushAndPen();
    else
        NeedPen();
    if (kind == TArcKind::ArcTo && !pathOpen && !s.Moved)
        MoveToInt(s.Position);
    teaDrawArray items;
    if (ArcToBeziers(cx, cy, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), start.X, start.Y, end.X,
                     end.Y, s.ArcDirection == 2, kind, items)) {
        for (const teaDrawtype& it : items) {
            switch (it.res) {
            case tcaRes::caMoveto:
                Canvas.MoveTo(Geo.SingleToPdfX(it.pts[0].X), Geo.SingleToPdfY(it.pts[0].Y));
                break;
            case tcaRes::caLine:
                Canvas.LineTo(Geo.SingleToPdfX(it.pts[0].X), Geo.SingleToPdfY(it.pts[0].Y));
                break;
            case tcaRes::caCurve:
                Canvas.CurveToC(Geo.SingleToPdfX(it.pts[0].X), Geo.SingleToPdfY(it.pts[0].Y),
                                Geo.SingleToPdfX(it.pts[1].X), Geo.SingleToPdfY(it.pts[1].Y),
                                Geo.SingleToPdfX(it.pts[2].X), Geo.SingleToPdfY(it.pts[2].Y));
                break;
            case tcaRes::caPosition:
                s.Position = {static_cast<std::int32_t>(std::nearbyint(it.pts[0].X)),
                              static_cast<std::int32_t>(std::nearbyint(it.pts[0].Y))};
                break;
            }
        }
    }
    switch (kind) {
    case TArcKind::Arc:
        if (s.PenNull)
            Canvas.NewPath();
        else
            Canvas.Stroke();
        Canvas.SetNewPathFlag(pathOpen);
        break;
    case TArcKind::ArcTo:
        s.Moved = false;
        if (!pathOpen && !s.PenNull)
            Canvas.Stroke();
        else if (!pathOpen)
            Canvas.NewPath();
        Canvas.SetNewPathFlag(pathOpen);
        break;
    default:
        FlushPenBrush();
        Canvas.SetNewPathFlag(pathOpen);
        break;
    }
}

void TPdfEnum::SetPixel(TPoint P, std::int32_t Color)
{
    TPdfEnumState& s = St();
    if (s.PenWidth != 1)
        SetLineWidthFor(1);
    SetStrokeColor(Color);
    s.Position = P;
    const bool pathOpen = Canvas.NewPathFlag();
    Canvas.Rectangle(Geo.IntToPdfX(P.X), Geo.IntToPdfY(P.Y), 0.01f, 0.01f);
    Canvas.Stroke();
    Canvas.SetNewPathFlag(pathOpen);
    s.Moved = false;
    if (s.PenWidth != 1)
        SetLineWidthFor(s.PenWidth);
    SetStrokeColor(s.PenColor);
}

void TPdfEnum::ResetTextSpacing(TPdfCanvasRenderMetaFileTextPositioning Mode, float HScale, std::int32_t Spaces)
{
    if (Mode == tpKerningFromAveragePosition && HScale != 100)
        Canvas.SetHorizontalScaling(100);
    if (Mode == tpSetTextJustification && Spaces > 0)
        Canvas.SetWordSpace(0);
}

void TPdfEnum::DrawTextLine(float Size, float Offset, TPoint P, float dx, float dy, float wGdi, double c, double s,
                            bool Rotated)
{
    TPdfEnumState& st = St();
    const bool penNull = st.PenNull;
    const std::int32_t penColor = st.PenColor;
    const std::int32_t penStyle = st.PenStyle;
    const float penWidth = st.PenWidth;
    st.PenColor = st.TextColor;
    st.PenWidth = Size / 15 / Geo.WorldFactorX() / Geo.DevScaleX();
    st.PenStyle = platform::PS_SOLID;
    st.PenNull = false;
    NeedPen();
    if (!Rotated) {
        Canvas.MoveTo(Geo.SingleToPdfX(P.X - dx), Geo.SingleToPdfY(P.Y - dy + Offset));
        Canvas.LineTo(Geo.SingleToPdfX(P.X - dx + wGdi), Geo.SingleToPdfY(P.Y - dy + Offset));
    } else {
        const auto at = [&](double x0) {
            return std::pair{static_cast<float>(P.X + x0 * c + (Offset - dy) * s),
                             static_cast<float>(P.Y + (Offset - dy) * c - x0 * s)};
        };
        const auto [x1, y1] = at(-dx);
        const auto [x2, y2] = at(-dx + wGdi);
        Canvas.MoveTo(Geo.SingleToPdfX(x1), Geo.SingleToPdfY(y1));
        Canvas.LineTo(Geo.SingleToPdfX(x2), Geo.SingleToPdfY(y2));
    }
    Canvas.Stroke();
    st.PenNull = penNull;
    st.PenColor = penColor;
    st.PenStyle = penStyle;
    st.PenWidth = penWidth;
    NeedPen();
}

// EMR_EXTTEXTOUTW (Wide) and EMR_EXTTEXTOUTA, whose bytes are taken as Latin-1.
void TPdfEnum::TextOut(EmfReader& in, std::string_view Bytes, bool Wide)
{
    in.seek(8);
    const TRect bounds = ReadRect(in);
    in.seek(36);
    const TPoint reference = ReadPoint(in, false);
    const std::uint32_t nChars = in.u32();
    const std::uint32_t offString = in.u32();
    const std::uint32_t options = in.u32();
    const TRect rcl = ReadRect(in);
    const std::uint32_t offDx = in.u32();
    if (in.failed() || nChars == 0)
        return;
    EmfReader chars(Bytes);
    if (!chars.seek(offString).fits(nChars, Wide ? 2 : 1))
        return;
    std::vector<std::int32_t> advances;
    if (offDx != 0) {
        in.seek(offDx);
        if (!in.fits(nChars, 4))
            return;
        advances.resize(nChars);
        for (std::int32_t& a : advances)
            a = in.i32();
    }
    std::u16string text(nChars, u'\0');
    for (char16_t& unit : text)
        unit = Wide ? chars.u16() : chars.u8();

    using namespace platform;
    TPdfEnumState& s = St();
    const bool glyphs = Wide && (options & ETO_GLYPH_INDEX) != 0;
    const float ky = std::fabs(Geo.WorldFactorY() * Geo.FactorY() * Geo.DevScaleY());
    const float kx = std::fabs(Geo.WorldFactorX() * Geo.FactorX() * Geo.DevScaleX());
    const float sy = Geo.WorldFactorY() < 0 ? -1.0f : 1.0f;
    const float sx = Geo.WorldFactorX() < 0 ? -1.0f : 1.0f;
    const std::int32_t lfHeight = std::abs(s.LogFont.lfHeight);
    const float size = s.LogFont.lfHeight < 0 ? lfHeight * ky : std::abs(s.FontSpec.cell) * ky;
    if (!(size >= 0 && size <= kMaxFontSize))
        return;
    Canvas.SetFont(s.LogFont, size);
    TPdfCanvasRenderMetaFileTextPositioning mode = Options.TextPositioning;
    const float wPdf = glyphs || kx == 0 ? 0.0f : std::nearbyint(Canvas.UnicodeTextWidth(text) / kx);
    float wGdi = wPdf;
    if (!advances.empty()) {
        std::int64_t sum = 0;
        for (const std::int32_t a : advances)
            sum += a;
        if (sum >= std::int64_t{bounds.Right} - bounds.Left)
            wGdi = static_cast<float>(sum);
        else if (mode == tpExactTextCharacterPositining)
            mode = tpSetTextJustification;
    } else if (mode == tpExactTextCharacterPositining) {
        mode = tpSetTextJustification;
    }
    float hScale = 100;
    std::int32_t spaces = 0;
    const bool rotated = s.FontSpec.angle != 0;
    if (wPdf == 0) {
        mode = tpSetTextJustification;
    } else {
        spaces = static_cast<std::int32_t>(std::count(text.begin(), text.end(), u' '));
        if (mode == tpSetTextJustification && (spaces == 0 || spaces > wGdi - wPdf))
            mode = tpKerningFromAveragePosition;
        if (mode == tpExactTextCharacterPositining && rotated)
            mode = tpKerningFromAveragePosition;
        if (mode == tpKerningFromAveragePosition) {
            hScale = wGdi * 100 / wPdf;
            if ((hScale < Options.KerningHScaleBottom || hScale > Options.KerningHScaleTop) && !rotated)
                Canvas.SetHorizontalScaling(hScale);
            else
                hScale = 100;
        } else if (mode == tpSetTextJustification) {
            Canvas.SetWordSpace((wGdi - wPdf) * kx / spaces);
        }
    }
    float dx = 0;
    switch (s.TextAlign & TA_CENTER) {
    case TA_RIGHT: dx = wGdi; break;
    case TA_CENTER: dx = wGdi / 2; break;
    default: break;
    }
    float dy = 0;
    switch (s.TextAlign & TA_BASELINE) {
    case TA_BASELINE: dy = static_cast<float>(lfHeight - std::abs(s.FontSpec.cell)); break;
    case TA_BOTTOM: dy = static_cast<float>(std::abs(s.FontSpec.descent)); break;
    case TA_TOP: dy = -static_cast<float>(std::abs(s.FontSpec.ascent)); break;
    default: break;
    }
    if (sy < 0)
        dy += static_cast<float>(lfHeight);
    if (sx < 0)
        dx += wGdi;
    const TPoint P = (s.TextAlign & TA_UPDATECP) ? s.Position : reference;

    bool clip = false;
    TPdfBox clipBox;
    if (Options.TextClipping != tcNeverClip) {
        if (rcl.Right > rcl.Left && rcl.Bottom > rcl.Top) {
            clip = true;
            clipBox = ToBox(Geo.RectToPdfRect(rcl, true));
        } else if (Options.TextClipping == tcClipExplicit && bounds.Right > bounds.Left && bounds.Bottom > bounds.Top) {
            clip = true;
            clipBox = ToBox(Geo.RectToPdfRect(bounds, true));
        } else if (Options.TextClipping == tcAlwaysClip && !s.ClipRgnNull) {
            clip = true;
            clipBox = GetClipRect();
        }
    }
    // ETO_OPAQUE fills the record's rectangle, when it has one, in the background colour; an
    // opaque background of the brush's colour fills the text's box.
    bool background = false;
    std::int32_t backColor = s.BkColor;
    TRect backRect = rcl;
    if (options & ETO_OPAQUE) {
        background = rcl.Right > rcl.Left && rcl.Bottom > rcl.Top;
    } else if (!s.BrushNull && s.BrushColor != 0xFFFFFF && s.BkMode == static_cast<std::int32_t>(OPAQUE) &&
               s.BkColor == s.BrushColor) {
        background = true;
        backColor = s.BrushColor;
        if (!clip)
            backRect = {P.X, P.Y, ClampToInt32(P.X + std::trunc(double{wGdi})),
                        ClampToInt32(static_cast<double>(P.Y) + lfHeight)};
    }
    NormalizeRect(backRect);
    if (clip) {
        Canvas.GSave();
        Canvas.NewPath();
        Canvas.Rectangle(clipBox.Left, clipBox.Top, clipBox.Width, clipBox.Height);
        Canvas.Closepath();
        Canvas.Clip();
        if (background)
            FillRectangle(backRect, backColor, false);
        else
            Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
    } else if (background) {
        FillRectangle(backRect, backColor, true);
    }
    SetFillColor(s.TextColor);
    Canvas.SetRightToLeftText((options & ETO_RTLREADING) != 0);
    Canvas.BeginText();
    const double a = s.FontSpec.angle * std::numbers::pi / 180;
    const double c = std::cos(a);
    const double sn = std::sin(a);
    float x = 0;
    float y = 0;
    if (!rotated) {
        // The offsets go along the device's axes: their sign is that of the whole mapping.
        const bool xRight = (Geo.ViewSizeCx() < 0) == (Geo.WinSizeCx() < 0);
        const bool yDown = (Geo.ViewSizeCy() < 0) == (Geo.WinSizeCy() < 0);
        x = xRight ? P.X - dx : P.X + dx;
        y = yDown ? P.Y - dy : P.Y + dy;
        Canvas.MoveTextPoint(Geo.SingleToPdfX(x), Geo.SingleToPdfY(y));
    } else {
        x = static_cast<float>(P.X - std::nearbyint(dx * c + dy * sn));
        y = static_cast<float>(P.Y - std::nearbyint(dy * c - dx * sn));
        Canvas.SetTextMatrix(static_cast<float>(c), static_cast<float>(sn), static_cast<float>(-sn),
                             static_cast<float>(c), Geo.SingleToPdfX(x), Geo.SingleToPdfY(y));
    }
    if (glyphs) {
        const std::vector<std::uint16_t> ids(text.begin(), text.end());
        Canvas.ShowGlyph(ids);
    } else if (mode == tpExactTextCharacterPositining) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0) {
                x += static_cast<float>(advances[i - 1]);
                Canvas.EndText();
                Canvas.BeginText();
                Canvas.MoveTextPoint(Geo.SingleToPdfX(x), Geo.SingleToPdfY(y));
            }
            Canvas.ShowText(std::u16string_view(text).substr(i, 1));
        }
    } else {
        Canvas.ShowText(text);
    }
    Canvas.EndText();
    // The spacing was set outside the clip's "q", so it is taken back outside it.
    if (!clip)
        ResetTextSpacing(mode, hScale, spaces);
    if (s.LogFont.lfUnderline)
        DrawTextLine(size, size / 8 / Geo.WorldFactorX() / Geo.DevScaleX(), P, dx, dy, wGdi, c, sn, rotated);
    if (s.LogFont.lfStrikeOut)
        DrawTextLine(size, -size / 3 / Geo.WorldFactorX() / Geo.DevScaleX(), P, dx, dy, wGdi, c, sn, rotated);
    if (clip) {
        Canvas.GRestore();
        ForgetGraphicsState();
        ResetTextSpacing(mode, hScale, spaces);
    }
    Canvas.SetNewPathFlag(false);
    if (s.TextAlign & TA_UPDATECP)
        s.Position = {ClampToInt32(P.X + std::trunc(double{wGdi})), P.Y};
}

void TPdfEnum::Record(const platform::EmfRecord& R)
{
    using namespace platform;
    const std::uint32_t type = R.type;
    if (R.bytes.size() < FixedSize(type))
        return;
    EmfReader in = R.reader();
    if (type != EMR_LINETO)
        StrokeLines();
    if (Draws(type))
        ApplyClip();
    TPdfEnumState& s = St();
    switch (type) {
    case EMR_HEADER:
        Header(in, R.bytes.size());
        break;
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        Points(in, false, type);
        break;
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16:
        Points(in, true, type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER));
        break;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON:
        PolyPoly(in, false, type == EMR_POLYPOLYGON);
        break;
    case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        PolyPoly(in, true, type == EMR_POLYPOLYGON16);
        break;
    case EMR_SETWINDOWEXTEX: case EMR_SETVIEWPORTEXTEX: {
        const std::int32_t cx = in.i32();
        const std::int32_t cy = in.i32();
        (type == EMR_SETWINDOWEXTEX ? s.WinSize : s.ViewSize) = {cx, cy};
        ScaleMatrix(nullptr, 0);
        break;
    }
    case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTORGEX:
        (type == EMR_SETWINDOWORGEX ? s.WinOrg : s.ViewOrg) = ReadPoint(in, false);
        ScaleMatrix(nullptr, 0);
        break;
    case EMR_SETPIXELV: {
        const TPoint p = ReadPoint(in, false);
        SetPixel(p, static_cast<std::int32_t>(in.u32()));
        break;
    }
    case EMR_SETMAPMODE:
        s.MapMode = in.i32();
        ScaleMatrix(nullptr, 0);
        break;
    case EMR_SETBKMODE: s.BkMode = in.i32(); break;
    case EMR_SETPOLYFILLMODE: s.PolyFillMode = in.i32(); break;
    case EMR_SETSTRETCHBLTMODE: s.StretchBltMode = in.i32(); break;
    case EMR_SETTEXTALIGN: s.TextAlign = in.i32(); break;
    case EMR_SETARCDIRECTION: s.ArcDirection = in.i32(); break;
    case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR: {
        const std::uint32_t color = in.u32();
        (type == EMR_SETTEXTCOLOR ? s.TextColor : s.BkColor) =
            color == 0x1FFFFFFF ? 0 : static_cast<std::int32_t>(color);
        break;
    }
    case EMR_MOVETOEX:
        s.Position = ReadPoint(in, false);
        s.Moved = Canvas.NewPathFlag();
        if (s.Moved)
            MoveToInt(s.Position);
        break;
    case EMR_SETMETARGN:
        SetMetaRgn();
        break;
    case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT:
        ClipRect(ReadRect(in), type == EMR_EXCLUDECLIPRECT);
        break;
    case EMR_SAVEDC:
        SaveDC();
        break;
    case EMR_RESTOREDC:
        RestoreDC(in.i32());
        ScaleMatrix(nullptr, 0);
        break;
    case EMR_SETWORLDTRANSFORM: {
        const TXForm x = ReadXForm(in);
        ScaleMatrix(&x, 4);
        break;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
        const TXForm x = ReadXForm(in);
        ScaleMatrix(&x, in.u32());
        break;
    }
    case EMR_SELECTOBJECT:
        SelectObjectFromIndex(in.u32());
        break;
    case EMR_CREATEPEN: case EMR_EXTCREATEPEN: {
        const std::uint32_t ih = in.u32();
        TPdfEnumObject o;
        o.kind = TPdfEnumObject::Pen;
        if (type == EMR_CREATEPEN) {
            o.PenStyle = in.i32();
            o.PenWidth = static_cast<float>(in.i32());
            in.skip(4);
            o.PenColor = static_cast<std::int32_t>(in.u32());
        } else {
            in.seek(28);
            o.PenStyle = in.i32() & 0x0F0F;
            o.PenWidth = static_cast<float>(in.u32());
            in.skip(4);
            o.PenColor = static_cast<std::int32_t>(in.u32());
        }
        if (ih != 0 && ih <= obj.size())
            obj[ih - 1] = o;
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        const std::uint32_t ih = in.u32();
        TPdfEnumObject o;
        o.kind = TPdfEnumObject::Brush;
        o.BrushStyle = in.i32();
        o.BrushColor = static_cast<std::int32_t>(in.u32());
        o.BrushNull = o.BrushStyle == BS_NULL;
        if (ih != 0 && ih <= obj.size())
            obj[ih - 1] = o;
        break;
    }
    case EMR_DELETEOBJECT: {
        const std::uint32_t ih = in.u32();
        if (ih != 0 && ih <= obj.size())
            obj[ih - 1].kind = TPdfEnumObject::Empty;
        break;
    }
    case EMR_ELLIPSE: case EMR_RECTANGLE: {
        const bool pathOpen = Canvas.NewPathFlag();
        NeedBrushAndPen();
        const TPdfRect b = Geo.RectToPdfRect(ReadRect(in), true);
        if (type == EMR_ELLIPSE)
            Canvas.Ellipse(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
        else
            Canvas.Rectangle(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
        FlushPenBrush();
        Canvas.SetNewPathFlag(pathOpen);
        break;
    }
    case EMR_ROUNDRECT: {
        TRect box = ReadRect(in);
        const TPoint corner = ReadPoint(in, false);
        NormalizeRect(box);
        const bool pathOpen = Canvas.NewPathFlag();
        NeedBrushAndPen();
        Canvas.RoundRect(Geo.IntToPdfX(box.Left), Geo.IntToPdfY(box.Top), Geo.IntToPdfX(box.Right),
                         Geo.IntToPdfY(box.Bottom), Geo.RoundRectCornerX(corner.X), Geo.RoundRectCornerY(corner.Y));
        FlushPenBrush();
        Canvas.SetNewPathFlag(pathOpen);
        break;
    }
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO:
        Arc(in, type);
        break;
    case EMR_LINETO:
        LineTo(ReadPoint(in, false));
        break;
    case EMR_POLYDRAW: case EMR_POLYDRAW16:
        PolyDraw(in, type == EMR_POLYDRAW16);
        break;
    case EMR_SETMITERLIMIT: {
        const float limit = in.f32();
        if (limit > 0.1f && std::isfinite(limit))
            Canvas.SetMiterLimit(limit);
        break;
    }
    case EMR_BEGINPATH:
        Canvas.NewPath();
        if (!s.Moved) {
            MoveToInt(s.Position);
            s.Moved = true;
        }
        break;
    case EMR_ENDPATH:
        Canvas.SetNewPathFlag(false);
        break;
    case EMR_CLOSEFIGURE:
        Canvas.Closepath();
        break;
    case EMR_FILLPATH:
        if (!s.BrushNull) {
            SetFillColor(s.BrushColor);
            Canvas.Fill();
        }
        Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
        break;
    case EMR_STROKEANDFILLPATH:
        if (!s.BrushNull) {
            NeedPen();
            SetFillColor(s.BrushColor);
            const bool alternate = s.PolyFillMode == ALTERNATE;
            if (s.PenNull)
                alternate ? Canvas.EoFill() : Canvas.Fill();
            else
                alternate ? Canvas.EofillStroke() : Canvas.FillStroke();
        } else if (!s.PenNull) {
            NeedPen();
            Canvas.Stroke();
        }
        Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
        break;
    case EMR_STROKEPATH:
        if (!s.PenNull) {
            NeedPen();
            Canvas.Stroke();
        }
        Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
        break;
    case EMR_ABORTPATH:
        Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
        break;
    case EMR_EXTSELECTCLIPRGN:
        in.skip(4);
        if (in.u32() == RGN_COPY) {
            s.ClipRgn = s.MetaRgn;
            s.ClipRgnNull = false;
            s.Clip.clear();
        }
        break;
    case EMR_FILLRGN:
        FillRgn(in);
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        CreateFont(in);
        break;
    case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA:
        TextOut(in, R.bytes, type == EMR_EXTTEXTOUTW);
        break;
    default:
        break;
    }
}

} // namespace qelpdf
