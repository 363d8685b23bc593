#pragma once

#include "Knihovny/QelPDF/PdfRect.h"

#include <cstdint>
#include <functional>

namespace qelpdf {

// A world transform (MS-EMF 2.2.28 XForm): (x, y) maps to
// (x·eM11 + y·eM21 + eDx, x·eM12 + y·eM22 + eDy). The default is the identity.
struct TXForm {
    float eM11 = 1;
    float eM12 = 0;
    float eM21 = 0;
    float eM22 = 1;
    float eDx = 0;
    float eDy = 0;
};

TXForm XFormIdentity();
// The transform that applies A first, then B.
TXForm XFormMultiply(const TXForm& A, const TXForm& B);
// The world transform after EMR_MODIFYWORLDTRANSFORM with Custom and iMode (MWT_IDENTITY,
// MWT_LEFTMULTIPLY: Custom first, MWT_RIGHTMULTIPLY: Custom last, MWT_SET); any other mode
// keeps Current.
TXForm ModifyWorldTransform(const TXForm& Current, const TXForm& Custom, std::uint32_t iMode);

// Scale and offset of a transform, without rotation and shear.
struct TXFormScaleOffset {
    float ScaleX = 1;
    float ScaleY = 1;
    float OffsetX = 0;
    float OffsetY = 0;
};
// eM11, eM22, eDx and eDy of X; 1, 1, 0, 0 without one.
TXFormScaleOffset XFormScaleOffset(const TXForm* X);

// Swap the edges so that Left <= Right and Top <= Bottom.
void NormalizeRect(TRect& R);
void NormalizePdfRect(TPdfRect& R);
// The box of a rectangle: its Left and Top with Right − Left and Bottom − Top.
TPdfBox PdfRectToBox(const TPdfRect& R);

// Windows' MulDiv: a × b / c computed in 64 bits, rounded half away from zero, the result
// not cut to 32 bits; c = 0 gives -1.
std::int64_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// The viewport extent that MM_ISOTROPIC keeps against the window extent: the axis whose
// logical unit is physically larger (by the device's pixels and micrometres, square pixels
// when they are unknown) shrunk to the other's scale, its sign kept, never 0.
TSize IsotropicViewport(TSize WinSize, TSize ViewSize, TSize DevicePixels, TSize DeviceMicrometres);

// A point in PDF points.
struct TPdfPoint {
    float X = 0;
    float Y = 0;
};

// The mapping of metafile logical coordinates to PDF points that the metafile renderer keeps,
// as GDI maps: the world transform (rotation and shear included) to page space, window and
// viewport to device units, device scale and offset to points, y flipped against the page
// height. Extents are kept in 64 bits; a window extent of 0 divides as 1.
class TPdfMetaGeometry {
public:
    // The render scale times 72 / ScreenLogPixels per axis, the offsets in points, the bound
    // page's height in points and where the printer resolution that the metric map modes use
    // comes from (asked only when such a mode is mapped). Before the first call: scales 1,
    // offsets 0, page height 0, printer 300 x 300.
    void SetDevice(float DevScaleX, float DevScaleY, float OffsetXDef, float OffsetYDef, float PageHeight,
                   std::function<TPoint()> PrinterPxPerInch);

    // Recomputes the window and viewport of the mapping from a device context's map mode and
    // extents (MM_TEXT 1:1; the metric and English modes against the printer resolution;
    // MM_ISOTROPIC, MM_ANISOTROPIC and unknown modes as given), the extent factors and the
    // world transform.
    void SetMapping(std::int32_t MapMode, TSize WinSize, TSize ViewSize, TPoint WinOrg, TPoint ViewOrg,
                    const TXForm& WorldTransform);

    float LogicalToViewX(float x) const;
    float LogicalToViewY(float y) const;
    // Whether the world transform rotates or shears (eM12 or eM21 not 0).
    bool Turns() const { return FWorld.eM12 != 0 || FWorld.eM21 != 0; }
    TPdfPoint ToPdf(float x, float y) const;
    TPdfPoint IntToPdf(TPoint P) const { return ToPdf(static_cast<float>(P.X), static_cast<float>(P.Y)); }
    // The distance (x, y) in logical units as a distance in points.
    TPdfPoint VectorToPdf(double x, double y) const;
    // Left and Top from the rectangle's corner, Right and Bottom from its last unit inside
    // (Right − 1, Bottom − 1); normalized on request. Under a turning transform the bounds of
    // those four corners, normalized.
    TPdfRect RectToPdfRect(const TRect& R, bool Normalize) const;
    // The area of the units Left to Right − 1 and Top to Bottom − 1 whole, its edges at Left,
    // Right, Top and Bottom (a bitmap's destination), normalized; under a turning transform
    // the bounds of its four corners.
    TPdfRect AreaToPdfRect(const TRect& R) const;
    // The corner ellipse of EMR_ROUNDRECT in points: world factor × extent × device scale,
    // the height negated for the flipped y.
    float RoundRectCornerX(std::int32_t cx) const;
    float RoundRectCornerY(std::int32_t cy) const;

    // |viewport extent / window extent| per axis, 1.0 for a window extent of 0; they scale
    // pen widths and font sizes.
    float FactorX() const { return FFactorX; }
    float FactorY() const { return FFactorY; }
    // The world transform's scale of the x and the y axis: eM11 and eM22, or under a turning
    // transform the lengths of the axes' images.
    float WorldFactorX() const;
    float WorldFactorY() const;
    float DevScaleX() const { return FDevScaleX; }
    float DevScaleY() const { return FDevScaleY; }
    std::int64_t ViewSizeCx() const { return FViewSizeCx; }
    std::int64_t ViewSizeCy() const { return FViewSizeCy; }
    std::int64_t WinSizeCx() const { return FWinSizeCx; }
    std::int64_t WinSizeCy() const { return FWinSizeCy; }

private:
    // The bounds of the rectangle's four corners through the mapping.
    TPdfRect CornerBounds(float Left, float Top, float Right, float Bottom) const;

    float FFactorX = 1;
    float FFactorY = 1;
    float FOffsetXDef = 0;
    float FOffsetYDef = 0;
    TXForm FWorld;
    float FDevScaleX = 1;
    float FDevScaleY = 1;
    float FPageHeight = 0;
    std::int64_t FWinSizeCx = 1;
    std::int64_t FWinSizeCy = 1;
    std::int64_t FViewSizeCx = 1;
    std::int64_t FViewSizeCy = 1;
    TPoint FWinOrg;
    TPoint FViewOrg;
    std::function<TPoint()> FPrinterPxPerInch = [] { return TPoint{300, 300}; };
};

} // namespace qelpdf
