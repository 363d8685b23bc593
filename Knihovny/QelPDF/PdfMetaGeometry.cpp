#include "Knihovny/QelPDF/PdfMetaGeometry.h"

#include "platform/gdi/EmfConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace qelpdf {

namespace {

// A divisor of 0 divides as 1.
double divisor(std::int64_t value)
{
    return value == 0 ? 1.0 : static_cast<double>(value);
}

float extentFactor(std::int64_t view, std::int64_t window)
{
    return window == 0 ? 1.0f : static_cast<float>(std::fabs(static_cast<double>(view) / static_cast<double>(window)));
}

// An extent shrunk by the ratio, rounded half away from zero; 1 with the extent's sign rather
// than 0.
std::int32_t shrunkExtent(std::int32_t extent, double ratio)
{
    const auto result = static_cast<std::int32_t>(std::round(extent * ratio));
    if (result != 0)
        return result;
    return extent < 0 ? -1 : 1;
}

} // namespace

TXForm XFormIdentity()
{
    return TXForm{};
}

TXForm XFormMultiply(const TXForm& A, const TXForm& B)
{
    TXForm R;
    R.eM11 = A.eM11 * B.eM11 + A.eM12 * B.eM21;
    R.eM12 = A.eM11 * B.eM12 + A.eM12 * B.eM22;
    R.eM21 = A.eM21 * B.eM11 + A.eM22 * B.eM21;
    R.eM22 = A.eM21 * B.eM12 + A.eM22 * B.eM22;
    R.eDx = A.eDx * B.eM11 + A.eDy * B.eM21 + B.eDx;
    R.eDy = A.eDx * B.eM12 + A.eDy * B.eM22 + B.eDy;
    return R;
}

TXForm ModifyWorldTransform(const TXForm& Current, const TXForm& Custom, std::uint32_t iMode)
{
    switch (iMode) {
    case platform::MWT_IDENTITY: return XFormIdentity();
    case platform::MWT_LEFTMULTIPLY: return XFormMultiply(Custom, Current);
    case platform::MWT_RIGHTMULTIPLY: return XFormMultiply(Current, Custom);
    case platform::MWT_SET: return Custom;
    default: return Current;
    }
}

TXFormScaleOffset XFormScaleOffset(const TXForm* X)
{
    if (!X)
        return {};
    return {X->eM11, X->eM22, X->eDx, X->eDy};
}

void NormalizeRect(TRect& R)
{
    if (R.Right < R.Left)
        std::swap(R.Left, R.Right);
    if (R.Bottom < R.Top)
        std::swap(R.Top, R.Bottom);
}

void NormalizePdfRect(TPdfRect& R)
{
    if (R.Left > R.Right)
        std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom)
        std::swap(R.Top, R.Bottom);
}

TPdfBox PdfRectToBox(const TPdfRect& R)
{
    return {R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
}

std::int64_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t quotient = (std::llabs(product) + std::llabs(std::int64_t{c}) / 2) / std::llabs(std::int64_t{c});
    return (product < 0) != (c < 0) ? -quotient : quotient;
}

TSize IsotropicViewport(TSize WinSize, TSize ViewSize, TSize DevicePixels, TSize DeviceMicrometres)
{
    if (WinSize.cx == 0 || WinSize.cy == 0)
        return ViewSize;
    const bool known =
        DevicePixels.cx > 0 && DevicePixels.cy > 0 && DeviceMicrometres.cx > 0 && DeviceMicrometres.cy > 0;
    // The size of a logical unit on each axis in micrometres.
    const double unitX = std::fabs(double(ViewSize.cx) * (known ? DeviceMicrometres.cx : 1)
                                   / (double(known ? DevicePixels.cx : 1) * WinSize.cx));
    const double unitY = std::fabs(double(ViewSize.cy) * (known ? DeviceMicrometres.cy : 1)
                                   / (double(known ? DevicePixels.cy : 1) * WinSize.cy));
    if (unitX > unitY)
        ViewSize.cx = shrunkExtent(ViewSize.cx, unitY / unitX);
    else if (unitY > unitX)
        ViewSize.cy = shrunkExtent(ViewSize.cy, unitX / unitY);
    return ViewSize;
}

void TPdfMetaGeometry::SetDevice(float DevScaleX, float DevScaleY, float OffsetXDef, float OffsetYDef, float PageHeight,
                                 std::function<TPoint()> PrinterPxPerInch)
{
    FDevScaleX = DevScaleX;
    FDevScaleY = DevScaleY;
    FOffsetXDef = OffsetXDef;
    FOffsetYDef = OffsetYDef;
    FPageHeight = PageHeight;
    FPrinterPxPerInch = std::move(PrinterPxPerInch);
}

void TPdfMetaGeometry::SetMapping(std::int32_t MapMode, TSize WinSize, TSize ViewSize, TPoint WinOrg, TPoint ViewOrg,
                                  const TXForm& WorldTransform)
{
    FWinOrg = WinOrg;
    FViewOrg = ViewOrg;
    // The metric and English modes map against the printer, asked only for them.
    const auto againstPrinter = [this](std::int64_t WinCx, std::int64_t WinCy) {
        const TPoint printer = FPrinterPxPerInch();
        FViewSizeCx = printer.X;
        FViewSizeCy = -std::int64_t{printer.Y};
        FWinSizeCx = WinCx;
        FWinSizeCy = WinCy;
    };
    switch (MapMode) {
    case platform::MM_TEXT: FViewSizeCx = FViewSizeCy = FWinSizeCx = FWinSizeCy = 1; break;
    case platform::MM_LOMETRIC: againstPrinter(std::int64_t{WinSize.cx} * 10, std::int64_t{WinSize.cy} * 10); break;
    case platform::MM_HIMETRIC: againstPrinter(std::int64_t{WinSize.cx} * 100, std::int64_t{WinSize.cy} * 100); break;
    case platform::MM_LOENGLISH:
    case platform::MM_HIENGLISH:
    case platform::MM_TWIPS: {
        const std::int64_t perInch = MapMode == platform::MM_LOENGLISH ? 1000
            : MapMode == platform::MM_HIENGLISH                        ? 10000
                                                                       : 14400;
        againstPrinter(MulDiv(perInch, WinSize.cx, 254), MulDiv(perInch, WinSize.cy, 254));
        break;
    }
    default:
        FViewSizeCx = ViewSize.cx;
        FViewSizeCy = ViewSize.cy;
        FWinSizeCx = WinSize.cx;
        FWinSizeCy = WinSize.cy;
        break;
    }
    FFactorX = extentFactor(FViewSizeCx, FWinSizeCx);
    FFactorY = extentFactor(FViewSizeCy, FWinSizeCy);
    FWorld = WorldTransform;
}

float TPdfMetaGeometry::LogicalToViewX(float x) const
{
    return static_cast<float>((double{x} - FWinOrg.X) * static_cast<double>(FViewSizeCx) / divisor(FWinSizeCx)
                              + FViewOrg.X);
}

float TPdfMetaGeometry::LogicalToViewY(float y) const
{
    return static_cast<float>((double{y} - FWinOrg.Y) * static_cast<double>(FViewSizeCy) / divisor(FWinSizeCy)
                              + FViewOrg.Y);
}

// World to page in double precision, page to device through the extents as in
// LogicalToViewX, then to points.
TPdfPoint TPdfMetaGeometry::ToPdf(float x, float y) const
{
    const double pageX = double{FWorld.eM11} * x + double{FWorld.eM21} * y + FWorld.eDx;
    const double pageY = double{FWorld.eM12} * x + double{FWorld.eM22} * y + FWorld.eDy;
    const float viewX = LogicalToViewX(static_cast<float>(pageX));
    const float viewY = LogicalToViewY(static_cast<float>(pageY));
    return {static_cast<float>(double{viewX} * FDevScaleX + FOffsetXDef),
            static_cast<float>(double{FPageHeight} - FOffsetYDef - double{viewY} * FDevScaleY)};
}

TPdfPoint TPdfMetaGeometry::VectorToPdf(double x, double y) const
{
    const double pageX = FWorld.eM11 * x + FWorld.eM21 * y;
    const double pageY = FWorld.eM12 * x + FWorld.eM22 * y;
    return {static_cast<float>(pageX * static_cast<double>(FViewSizeCx) / divisor(FWinSizeCx) * FDevScaleX),
            static_cast<float>(-pageY * static_cast<double>(FViewSizeCy) / divisor(FWinSizeCy) * FDevScaleY)};
}

TPdfRect TPdfMetaGeometry::RectToPdfRect(const TRect& R, bool Normalize) const
{
    const auto right = static_cast<float>(std::int64_t{R.Right} - 1);
    const auto bottom = static_cast<float>(std::int64_t{R.Bottom} - 1);
    if (Turns())
        return CornerBounds(static_cast<float>(R.Left), static_cast<float>(R.Top), right, bottom);
    const TPdfPoint topLeft = IntToPdf({R.Left, R.Top});
    const TPdfPoint bottomRight = ToPdf(right, bottom);
    TPdfRect result{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    if (Normalize)
        NormalizePdfRect(result);
    return result;
}

TPdfRect TPdfMetaGeometry::AreaToPdfRect(const TRect& R) const
{
    return CornerBounds(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
                        static_cast<float>(R.Bottom));
}

TPdfRect TPdfMetaGeometry::CornerBounds(float Left, float Top, float Right, float Bottom) const
{
    const TPdfPoint corners[] = {ToPdf(Left, Top), ToPdf(Right, Top), ToPdf(Left, Bottom), ToPdf(Right, Bottom)};
    TPdfRect result{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const TPdfPoint& p : corners) {
        result.Left = std::min(result.Left, p.X);
        result.Right = std::max(result.Right, p.X);
        result.Top = std::min(result.Top, p.Y);
        result.Bottom = std::max(result.Bottom, p.Y);
    }
    return result;
}

float TPdfMetaGeometry::WorldFactorX() const
{
    return Turns() ? static_cast<float>(std::hypot(FWorld.eM11, FWorld.eM12)) : FWorld.eM11;
}

float TPdfMetaGeometry::WorldFactorY() const
{
    return Turns() ? static_cast<float>(std::hypot(FWorld.eM21, FWorld.eM22)) : FWorld.eM22;
}

float TPdfMetaGeometry::RoundRectCornerX(std::int32_t cx) const
{
    return static_cast<float>(double{WorldFactorX()} * cx * FDevScaleX);
}

float TPdfMetaGeometry::RoundRectCornerY(std::int32_t cy) const
{
    return static_cast<float>(double{WorldFactorY()} * -double(cy) * FDevScaleY);
}

} // namespace qelpdf
