// TPdfEnum: the device-context state, the object table, and the pen and brush written from
// them.
#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfHeader.h"
#include "platform/gdi/EmfLogFont.h"
#include "platform/gdi/GdiFont.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace qelpdf {
namespace {

using pdfenum::ReadXForm;
using pdfenum::ToBox;
using platform::EmfReader;

constexpr std::int32_t kStateCount = 32;
// The colour value of EMR_SETTEXTCOLOR and EMR_SETBKCOLOR that stands for black.
constexpr std::uint32_t kBlackColorValue = 0x1FFFFFFF;

// Whether the font's height and width lie in the 16-bit range of TFontSpec's metrics; a
// record of a larger font is skipped.
bool FitsFontSpec(const platform::LogFont& lf)
{
    constexpr std::int32_t limit = INT16_MAX;
    return lf.lfHeight >= -limit && lf.lfHeight <= limit && lf.lfWidth >= -limit && lf.lfWidth <= limit;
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

// A window extent and a viewport extent.
struct TExtents {
    TSize Window;
    TSize Viewport;
};

std::int32_t ClampExtent(std::int64_t Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, INT32_MIN, INT32_MAX));
}

// Whether the header gave the reference device's size in pixels and in micrometres.
bool DeviceKnown(TSize Pixels, TSize Micrometres)
{
    return Pixels.cx > 0 && Pixels.cy > 0 && Micrometres.cx > 0 && Micrometres.cy > 0;
}

// The extents that GDI gives a device context of the reference device when its map mode is
// set: 1:1 for MM_TEXT; for a fixed mode the device's size in the mode's units against its
// pixels, y growing upwards; for MM_ISOTROPIC those of MM_LOMETRIC. None for MM_ANISOTROPIC,
// which keeps the extents it finds, and for the other modes on a device of unknown size.
std::optional<TExtents> ModeExtents(std::int32_t MapMode, TSize Pixels, TSize Micrometres)
{
    using namespace platform;
    if (MapMode == MM_TEXT)
        return TExtents{{1, 1}, {1, 1}};
    const std::optional<TUnitSize> unit = FixedUnit(MapMode == MM_ISOTROPIC ? MM_LOMETRIC : MapMode);
    if (!unit || !DeviceKnown(Pixels, Micrometres))
        return std::nullopt;
    const auto units = [&unit](std::int32_t micrometres) {
        return ClampExtent(MulDiv(micrometres, static_cast<std::int32_t>(unit->Denominator),
                                  static_cast<std::int32_t>(unit->Numerator)));
    };
    return TExtents{{units(Micrometres.cx), units(Micrometres.cy)}, {Pixels.cx, -Pixels.cy}};
}

// Whether every element of the transform is a finite number.
bool FiniteXForm(const TXForm& X)
{
    return std::isfinite(X.eM11) && std::isfinite(X.eM12) && std::isfinite(X.eM21) && std::isfinite(X.eM22)
        && std::isfinite(X.eDx) && std::isfinite(X.eDy);
}

} // namespace

// EMR_HEADER: the object table, the reference device and the frame's origin, which lands on
// the offsets. A header record that cannot be read changes nothing.
void TPdfEnum::Header(std::string_view Bytes)
{
    const std::optional<platform::EmfHeader> h = platform::readEmfHeader(Bytes);
    if (!h)
        return;
    TPdfEnumState& s = St();
    const TRect bounds{h->bounds.left, h->bounds.top, h->bounds.right, h->bounds.bottom};
    const std::int64_t frameLeft = h->frame.left;
    const std::int64_t frameTop = h->frame.top;
    obj.assign(h->handles, TPdfEnumObject{});
    fDevicePixels = {h->devicePixels.cx, h->devicePixels.cy};
    fDeviceMicrometres = {ClampExtent(h->micrometresX()), ClampExtent(h->micrometresY())};
    // The frame is in 0.01 mm.
    const auto frameToDevice = [](std::int64_t frame, std::int32_t pixels, std::int32_t micrometres) {
        return micrometres > 0 ? static_cast<float>(static_cast<double>(frame) * 10 * pixels / micrometres) : 0.0f;
    };
    const float frameX = frameToDevice(frameLeft, fDevicePixels.cx, fDeviceMicrometres.cx);
    const float frameY = frameToDevice(frameTop, fDevicePixels.cy, fDeviceMicrometres.cy);
    const float devScaleX = Options.ScaleX * Canvas.Factor();
    const float devScaleY = Options.ScaleY * Canvas.Factor();
    Geo.SetDevice(devScaleX, devScaleY, Options.XOff - frameX * devScaleX, Options.YOff - frameY * devScaleY,
                  Canvas.Contents() ? static_cast<float>(Canvas.Page().PageHeight()) : 0.0f, PrinterPxPerInch());
    s.WinOrg = {};
    s.ViewOrg = {};
    s.ArcDirection = platform::AD_COUNTERCLOCKWISE;
    const TXForm identity = XFormIdentity();
    ScaleMatrix(&identity, platform::MWT_SET);
    InitMetaRgn(bounds);
}

void TPdfEnum::SaveDC()
{
    if (nDC + 1 >= kStateCount)
        throw EPdfInvalidOperation("SaveDC");
    DC[nDC + 1] = DC[nDC];
    ++nDC;
}

// A negative count goes back that many saves (MS-EMF 2.3.11); a positive one names the
// saved state by its number, counted from the first save. The mapping is the restored one.
void TPdfEnum::RestoreDC(std::int32_t iRelative)
{
    const std::int64_t target = iRelative < 0 ? std::int64_t{nDC} + iRelative : std::int64_t{iRelative} - 1;
    if (iRelative == 0 || target < 0 || target >= nDC)
        throw EPdfInvalidOperation("RestoreDC");
    nDC = static_cast<std::int32_t>(target);
    ScaleMatrix(nullptr, 0);
}

// EMR_SETWINDOWEXTEX and EMR_SETVIEWPORTEXTEX. As in GDI, only the two modes whose scale the
// metafile sets take extents, and none of 0; MM_ISOTROPIC keeps its viewport isotropic.
void TPdfEnum::SetExtent(TSize& Extent, EmfReader& in)
{
    using namespace platform;
    const std::int32_t cx = in.i32();
    const std::int32_t cy = in.i32();
    TPdfEnumState& s = St();
    if ((s.MapMode != MM_ISOTROPIC && s.MapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return;
    Extent = {cx, cy};
    if (s.MapMode == MM_ISOTROPIC)
        s.ViewSize = IsotropicViewport(s.WinSize, s.ViewSize, fDevicePixels, fDeviceMicrometres);
    ScaleMatrix(nullptr, 0);
}

// EMR_SETWINDOWORGEX and EMR_SETVIEWPORTORGEX.
void TPdfEnum::SetOrigin(TPoint& Origin, EmfReader& in)
{
    Origin = pdfenum::ReadPoint(in, false);
    ScaleMatrix(nullptr, 0);
}

// A mode GDI does not know is refused; the others set the extents of ModeExtents.
void TPdfEnum::SetMapMode(std::int32_t MapMode)
{
    if (MapMode < platform::MM_TEXT || MapMode > platform::MM_ANISOTROPIC)
        return;
    TPdfEnumState& s = St();
    s.MapMode = MapMode;
    if (const std::optional<TExtents> extents = ModeExtents(MapMode, fDevicePixels, fDeviceMicrometres)) {
        s.WinSize = extents->Window;
        s.ViewSize = extents->Viewport;
    }
    ScaleMatrix(nullptr, 0);
}

// EMR_SETTEXTCOLOR and EMR_SETBKCOLOR.
void TPdfEnum::SetColor(std::int32_t& Color, std::uint32_t Value)
{
    Color = Value == kBlackColorValue ? 0 : static_cast<std::int32_t>(Value);
}

void TPdfEnum::SetWorldTransform(EmfReader& in)
{
    const TXForm x = ReadXForm(in);
    ScaleMatrix(&x, platform::MWT_SET);
}

void TPdfEnum::ModifyWorldTransform(EmfReader& in)
{
    const TXForm x = ReadXForm(in);
    ScaleMatrix(&x, in.u32());
}

void TPdfEnum::ScaleMatrix(const TXForm* Custom, std::uint32_t iMode)
{
    TPdfEnumState& s = St();
    if (Custom) {
        const TXForm world = qelpdf::ModifyWorldTransform(s.WorldTransform, *Custom, iMode);
        // A transform with an element that is no finite number leaves the world transform as
        // it was.
        if (!FiniteXForm(world))
            return;
        s.WorldTransform = world;
    }
    // The state's extents are GDI's; only a fixed mode on a device of unknown size is mapped
    // against the printer.
    const bool againstPrinter = FixedUnit(s.MapMode) && !DeviceKnown(fDevicePixels, fDeviceMicrometres);
    Geo.SetMapping(againstPrinter ? s.MapMode : platform::MM_ANISOTROPIC, s.WinSize, s.ViewSize, s.WinOrg, s.ViewOrg,
                   s.WorldTransform);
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
    s.MetaRgn = pdfenum::IntersectClipRect(s.ClipRgn, s.MetaRgn);
    s.ClipRgn = {};
    s.ClipRgnNull = true;
}

TPdfBox TPdfEnum::GetClipRect() const
{
    return DC[nDC].ClipRgnNull ? DC[nDC].MetaRgn : DC[nDC].ClipRgn;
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
    default: break;
    }
}

// EMR_CREATEPEN: a LogPen, its width the x of a point.
void TPdfEnum::CreatePen(EmfReader& in)
{
    const std::uint32_t ih = in.u32();
    TPdfEnumObject o;
    o.kind = TPdfEnumObject::Pen;
    o.PenStyle = in.i32();
    o.PenWidth = static_cast<float>(in.i32());
    in.skip(4);
    o.PenColor = static_cast<std::int32_t>(in.u32());
    if (ih != 0 && ih <= obj.size())
        obj[ih - 1] = o;
}

// EMR_EXTCREATEPEN: a LogPenEx after the offsets of its bitmap; of the style the dash and the
// end cap are kept.
void TPdfEnum::ExtCreatePen(EmfReader& in)
{
    using namespace platform;
    const std::uint32_t ih = in.u32();
    TPdfEnumObject o;
    o.kind = TPdfEnumObject::Pen;
    in.seek(28);
    o.PenStyle = in.i32() & (PS_STYLE_MASK | PS_ENDCAP_MASK);
    o.PenWidth = static_cast<float>(in.u32());
    in.skip(4);
    o.PenColor = static_cast<std::int32_t>(in.u32());
    if (ih != 0 && ih <= obj.size())
        obj[ih - 1] = o;
}

void TPdfEnum::CreateBrush(EmfReader& in)
{
    const std::uint32_t ih = in.u32();
    TPdfEnumObject o;
    o.kind = TPdfEnumObject::Brush;
    o.BrushStyle = in.i32();
    o.BrushColor = static_cast<std::int32_t>(in.u32());
    o.BrushNull = o.BrushStyle == platform::BS_NULL;
    if (ih != 0 && ih <= obj.size())
        obj[ih - 1] = o;
}

void TPdfEnum::DeleteObject(std::uint32_t ih)
{
    if (ih != 0 && ih <= obj.size())
        obj[ih - 1].kind = TPdfEnumObject::Empty;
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
    if (const std::optional<platform::TextMetrics>& metrics = Canvas.Doc().FontMetrics(lf)) {
        const platform::TextMetrics& tm = *metrics;
        lf.lfPitchAndFamily = tm.tmPitchAndFamily;
        o.FontSpec.ascent = static_cast<std::int16_t>(tm.tmAscent);
        o.FontSpec.descent = static_cast<std::int16_t>(tm.tmDescent);
        o.FontSpec.cell = static_cast<std::int16_t>(tm.tmHeight - tm.tmInternalLeading);
    }
    o.LogFont = std::move(lf);
    obj[ih - 1] = std::move(o);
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

void TPdfEnum::SetLineWidthFor(float PenWidth)
{
    fPenWidth = Geo.WorldFactorX() * (PenWidth == 0 ? 1.0f : PenWidth) * Geo.DevScaleX();
    Canvas.SetLineWidth(fPenWidth * Geo.FactorX());
}

// EMR_SETMITERLIMIT: a limit that is not a finite number above 0.1 is left out.
void TPdfEnum::SetMiterLimit(float Limit)
{
    if (Limit > 0.1f && std::isfinite(Limit))
        Canvas.SetMiterLimit(Limit);
}

// After a "Q" nothing written inside its "q" is known any more.
void TPdfEnum::ForgetGraphicsState()
{
    fStrokeColor = -1;
    fFillColor = -1;
    fPenStyle = -1;
    fPenWidth = -1;
}

} // namespace qelpdf
