#include "Knihovny/QelPDF/PdfMetaGeometry.h"

#include "platform/gdi/EmfConstants.h"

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

// A product as a divisor; a product of 0 divides as 1.
double product(std::int64_t a, std::int64_t b)
{
    const double value = double(a) * double(b);
    return value == 0 ? 1.0 : value;
}

float extentFactor(std::int64_t view, std::int64_t window)
{
    return window == 0 ? 1.0f : static_cast<float>(std::fabs(static_cast<double>(view) / static_cast<double>(window)));
}

// Trunc(value + 0.5) that never gives 0: 1, or -1 when the extent was negative.
std::int64_t correctedExtent(double value, std::int64_t previous)
{
    const auto result = static_cast<std::int64_t>(std::trunc(value + 0.5));
    if (result != 0)
        return result;
    return previous < 0 ? -1 : 1;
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
    case platform::MWT_IDENTITY:
        return XFormIdentity();
    case platform::MWT_LEFTMULTIPLY:
        return XFormMultiply(Custom, Current);
    case platform::MWT_RIGHTMULTIPLY:
        return XFormMultiply(Current, Custom);
    case platform::MWT_SET:
        return Custom;
    default:
        return Current;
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

void TPdfMetaGeometry::SetDevice(float DevScaleX, float DevScaleY, float OffsetXDef, float OffsetYDef,
                                 float PageHeight, TPoint PrinterPxPerInch)
{
    FDevScaleX = DevScaleX;
    FDevScaleY = DevScaleY;
    FOffsetXDef = OffsetXDef;
    FOffsetYDef = OffsetYDef;
    FPageHeight = PageHeight;
    FPrinterPxPerInch = PrinterPxPerInch;
}

void TPdfMetaGeometry::SetMapping(std::int32_t MapMode, TSize WinSize, TSize ViewSize, TPoint WinOrg,
                                  TPoint ViewOrg, const TXForm& WorldTransform)
{
    FWinOrg = WinOrg;
    FViewOrg = ViewOrg;
    const std::int64_t printerX = FPrinterPxPerInch.X;
    const std::int64_t printerY = FPrinterPxPerInch.Y;
    switch (MapMode) {
    case platform::MM_TEXT:
        FViewSizeCx = FViewSizeCy = FWinSizeCx = FWinSizeCy = 1;
        break;
    case platform::MM_LOMETRIC:
    case platform::MM_ISOTROPIC:
        FViewSizeCx = printerX;
        FViewSizeCy = -printerY;
        FWinSizeCx = std::int64_t{WinSize.cx} * 10;
        FWinSizeCy = std::int64_t{WinSize.cy} * 10;
        break;
    case platform::MM_HIMETRIC:
        FViewSizeCx = printerX;
        FViewSizeCy = -printerY;
        FWinSizeCx = std::int64_t{WinSize.cx} * 100;
        FWinSizeCy = std::int64_t{WinSize.cy} * 100;
        break;
    case platform::MM_LOENGLISH:
    case platform::MM_HIENGLISH:
    case platform::MM_TWIPS: {
        const std::int64_t perInch =
            MapMode == platform::MM_LOENGLISH ? 1000 : MapMode == platform::MM_HIENGLISH ? 10000 : 14400;
        FViewSizeCx = printerX;
        FViewSizeCy = -printerY;
        FWinSizeCx = MulDiv(perInch, WinSize.cx, 254);
        FWinSizeCy = MulDiv(perInch, WinSize.cy, 254);
        break;
    }
    default:
        FViewSizeCx = ViewSize.cx;
        FViewSizeCy = ViewSize.cy;
        FWinSizeCx = WinSize.cx;
        FWinSizeCy = WinSize.cy;
        break;
    }
    if (MapMode == platform::MM_ISOTROPIC) {
        const double sx = std::fabs(double(FViewSizeCx) * WinSize.cx / product(printerX, FWinSizeCx));
        const double sy = std::fabs(double(FViewSizeCy) * WinSize.cy / product(printerY, FWinSizeCy));
        if (sy < sx)
            FViewSizeCx = correctedExtent(static_cast<double>(FViewSizeCx) * sy / sx, FViewSizeCx);
        else if (sy > 0)
            FViewSizeCy = correctedExtent(static_cast<double>(FViewSizeCy) * sx / sy, FViewSizeCy);
    }
    FFactorX = extentFactor(FViewSizeCx, FWinSizeCx);
    FFactorY = extentFactor(FViewSizeCy, FWinSizeCy);
    FWorldFactorX = WorldTransform.eM11;
    FWorldFactorY = WorldTransform.eM22;
    FWorldOffsetX = WorldTransform.eDx;
    FWorldOffsetY = WorldTransform.eDy;
}

float TPdfMetaGeometry::LogicalToViewX(float x) const
{
    return static_cast<float>((double{x} - FWinOrg.X) * static_cast<double>(FViewSizeCx) / divisor(FWinSizeCx) + FViewOrg.X);
}

float TPdfMetaGeometry::LogicalToViewY(float y) const
{
    return static_cast<float>((double{y} - FWinOrg.Y) * static_cast<double>(FViewSizeCy) / divisor(FWinSizeCy) + FViewOrg.Y);
}

float TPdfMetaGeometry::SingleToPdfX(float x) const
{
    return static_cast<float>((double{FWorldFactorX} * LogicalToViewX(x) + FWorldOffsetX) * FDevScaleX + FOffsetXDef);
}

float TPdfMetaGeometry::SingleToPdfY(float y) const
{
    return static_cast<float>(double{FPageHeight} - FOffsetYDef -
                              (double{FWorldFactorY} * LogicalToViewY(y) + FWorldOffsetY) * FDevScaleY);
}

TPdfRect TPdfMetaGeometry::RectToPdfRect(const TRect& R, bool Normalize) const
{
    TPdfRect result{IntToPdfX(R.Left), IntToPdfY(R.Top), SingleToPdfX(static_cast<float>(std::int64_t{R.Right} - 1)),
                    SingleToPdfY(static_cast<float>(std::int64_t{R.Bottom} - 1))};
    if (Normalize)
        NormalizePdfRect(result);
    return result;
}

float TPdfMetaGeometry::RoundRectCornerX(std::int32_t cx) const
{
    return static_cast<float>(double{FWorldFactorX} * cx * FDevScaleX);
}

float TPdfMetaGeometry::RoundRectCornerY(std::int32_t cy) const
{
    return static_cast<float>(double{FWorldFactorY} * -double(cy) * FDevScaleY);
}

} // namespace qelpdf
