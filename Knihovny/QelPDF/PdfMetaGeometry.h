#pragma once

#include "Knihovny/QelPDF/PdfRect.h"

#include <cstdint>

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

// The mapping of metafile logical coordinates to PDF points that the metafile renderer keeps:
// logical → window/viewport → world scale and offset → device scale → offset, y flipped
// against the page height. Rotation and shear of the world transform do not move
// coordinates. Extents are kept in 64 bits; a window extent of 0 divides as 1.
class TPdfMetaGeometry {
public:
    // The render scale times 72 / ScreenLogPixels per axis, the offsets in points, the bound
    // page's height in points and the printer resolution that the metric map modes use.
    // Before the first call: scales 1, offsets 0, page height 0, printer 300 x 300.
    void SetDevice(float DevScaleX, float DevScaleY, float OffsetXDef, float OffsetYDef, float PageHeight,
                   TPoint PrinterPxPerInch);

    // Recomputes the window and viewport of the mapping from a device context's map mode and
    // extents (MM_TEXT 1:1; the metric and English modes against the printer resolution;
    // MM_ISOTROPIC corrected to equal scales; MM_ANISOTROPIC and unknown modes as given), the
    // extent factors, and the world factors and offsets from its world transform.
    void SetMapping(std::int32_t MapMode, TSize WinSize, TSize ViewSize, TPoint WinOrg, TPoint ViewOrg,
                    const TXForm& WorldTransform);

    float LogicalToViewX(float x) const;
    float LogicalToViewY(float y) const;
    float IntToPdfX(std::int32_t x) const { return SingleToPdfX(static_cast<float>(x)); }
    float IntToPdfY(std::int32_t y) const { return SingleToPdfY(static_cast<float>(y)); }
    float SingleToPdfX(float x) const;
    float SingleToPdfY(float y) const;
    // Left and Top from the rectangle's corner, Right and Bottom from its last unit inside
    // (Right − 1, Bottom − 1); normalized on request.
    TPdfRect RectToPdfRect(const TRect& R, bool Normalize) const;
    // The corner ellipse of EMR_ROUNDRECT in points: world factor × extent × device scale,
    // the height negated for the flipped y.
    float RoundRectCornerX(std::int32_t cx) const;
    float RoundRectCornerY(std::int32_t cy) const;

    // |viewport extent / window extent| per axis, 1.0 for a window extent of 0; they scale
    // pen widths and font sizes.
    float FactorX() const { return FFactorX; }
    float FactorY() const { return FFactorY; }
    float WorldFactorX() const { return FWorldFactorX; }
    float WorldFactorY() const { return FWorldFactorY; }
    float WorldOffsetX() const { return FWorldOffsetX; }
    float WorldOffsetY() const { return FWorldOffsetY; }
    float DevScaleX() const { return FDevScaleX; }
    float DevScaleY() const { return FDevScaleY; }
    std::int64_t ViewSizeCx() const { return FViewSizeCx; }
    std::int64_t ViewSizeCy() const { return FViewSizeCy; }
    std::int64_t WinSizeCx() const { return FWinSizeCx; }
    std::int64_t WinSizeCy() const { return FWinSizeCy; }

private:
    float FFactorX = 1;
    float FFactorY = 1;
    float FOffsetXDef = 0;
    float FOffsetYDef = 0;
    float FWorldFactorX = 1;
    float FWorldFactorY = 1;
    float FWorldOffsetX = 0;
    float FWorldOffsetY = 0;
    float FDevScaleX = 1;
    float FDevScaleY = 1;
    float FPageHeight = 0;
    std::int64_t FWinSizeCx = 1;
    std::int64_t FWinSizeCy = 1;
    std::int64_t FViewSizeCx = 1;
    std::int64_t FViewSizeCy = 1;
    TPoint FWinOrg;
    TPoint FViewOrg;
    TPoint FPrinterPxPerInch{300, 300};
};

} // namespace qelpdf
