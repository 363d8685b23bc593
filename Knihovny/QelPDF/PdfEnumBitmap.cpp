// TPdfEnum: the bit-block records as images, and gradient fills as flat polygons.
#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/SystemColors.h"

#include <cmath>
#include <optional>

namespace qelpdf {
namespace {

using pdfenum::ReadXForm;
using pdfenum::ToBox;
using platform::EmfReader;

// A real cut towards zero, nothing outside the 32-bit range.
std::optional<std::int32_t> Trunc(double v)
{
    if (!std::isfinite(v) || v <= INT32_MIN - 1.0 || v >= INT32_MAX + 1.0)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// The sum of two 32-bit values, wrapped to 32 bits as GDI's integer arithmetic does.
std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A transparent colour as 0x00RRGGBB: a COLORREF (0x00BBGGRR), or with the high bit set the
// system colour of its low byte.
std::int32_t TransparentRgb(std::uint32_t c)
{
    if (c & 0x80000000u)
        return static_cast<std::int32_t>(platform::systemColor(c & 0xFF));
    return static_cast<std::int32_t>((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// The bitmap header and pixel bytes that a record names by offset and size.
struct TBitmapBytes {
    std::string_view Bmi;
    std::string_view Bits;
};

std::optional<TBitmapBytes> ReadBitmapBytes(std::string_view Bytes, std::uint32_t offBmi, std::uint32_t cbBmi,
                                            std::uint32_t offBits, std::uint32_t cbBits)
{
    EmfReader in(Bytes);
    TBitmapBytes b;
    b.Bmi = in.seek(offBmi).bytes(cbBmi);
    b.Bits = in.seek(offBits).bytes(cbBits);
    if (in.failed())
        return std::nullopt;
    return b;
}

// The whole destination as the part an image covers.
constexpr TPdfBox kWholeImage{0, 0, 1, 1};

} // namespace

// EMR_BITBLT, EMR_STRETCHBLT and EMR_TRANSPARENTBLT (MS-EMF 2.3.1.2, 2.3.1.6, 2.3.1.8).
void TPdfEnum::BitBlt(EmfReader& in, std::string_view Bytes, std::uint32_t Type)
{
    using namespace platform;
    in.skip(16);
    const std::int32_t xDest = in.i32();
    const std::int32_t yDest = in.i32();
    const std::int32_t cxDest = in.i32();
    const std::int32_t cyDest = in.i32();
    const std::uint32_t ropOrColor = in.u32();
    const std::int32_t xSrc = in.i32();
    const std::int32_t ySrc = in.i32();
    const TXForm xformSrc = ReadXForm(in);
    in.skip(4);
    const std::uint32_t usage = in.u32();
    const std::uint32_t offBmi = in.u32();
    const std::uint32_t cbBmi = in.u32();
    const std::uint32_t offBits = in.u32();
    const std::uint32_t cbBits = in.u32();
    const std::int32_t cxSrc = Type == EMR_BITBLT ? cxDest : in.i32();
    const std::int32_t cySrc = Type == EMR_BITBLT ? cyDest : in.i32();
    if (offBmi == 0 || offBits == 0) {
        if (Type != EMR_TRANSPARENTBLT && ropOrColor == PATCOPY && !St().BrushNull)
            FillRectangle({xDest, yDest, Add32(xDest, cxDest), Add32(yDest, cyDest)}, St().BrushColor, true, true);
        return;
    }
    const auto b = ReadBitmapBytes(Bytes, offBmi, cbBmi, offBits, cbBits);
    if (!b)
        return;
    const std::int32_t transparent = Type == EMR_TRANSPARENTBLT ? static_cast<std::int32_t>(ropOrColor) : -1;
    DrawBitmap(xSrc, ySrc, cxSrc, cySrc, xDest, yDest, cxDest, cyDest, usage, b->Bmi, b->Bits, &xformSrc, transparent,
               false);
}

// EMR_STRETCHDIBITS (MS-EMF 2.3.1.7); upside down under a world transform with negative eM22
// that does not turn (a turning one is followed whole).
void TPdfEnum::StretchDIBits(EmfReader& in, std::string_view Bytes)
{
    in.skip(16);
    const std::int32_t xDest = in.i32();
    const std::int32_t yDest = in.i32();
    const std::int32_t xSrc = in.i32();
    const std::int32_t ySrc = in.i32();
    const std::int32_t cxSrc = in.i32();
    const std::int32_t cySrc = in.i32();
    const std::uint32_t offBmi = in.u32();
    const std::uint32_t cbBmi = in.u32();
    const std::uint32_t offBits = in.u32();
    const std::uint32_t cbBits = in.u32();
    const std::uint32_t usage = in.u32();
    in.skip(4);
    const std::int32_t cxDest = in.i32();
    const std::int32_t cyDest = in.i32();
    if (offBmi == 0 || offBits == 0)
        return;
    const auto b = ReadBitmapBytes(Bytes, offBmi, cbBmi, offBits, cbBits);
    if (!b)
        return;
    DrawBitmap(xSrc, ySrc, cxSrc, cySrc, xDest, yDest, cxDest, cyDest, usage, b->Bmi, b->Bits, nullptr, -1,
               St().WorldTransform.eM22 < 0 && !Geo.Turns());
}

// The source rectangle, moved and scaled by xSrcTransform, stretched into a bitmap of ws × hs
// pixels and placed into the destination rectangle, which it covers whole. Only the part
// that takes source pixels is an image of its own pixels; the rest of the destination is
// one black pixel scaled over it. A JPEG picture is placed whole.
void TPdfEnum::DrawBitmap(std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs, std::int32_t xd,
                          std::int32_t yd, std::int32_t wd, std::int32_t hd, std::uint32_t usage, std::string_view Bmi,
                          std::string_view Bits, const TXForm* xSrcTransform, std::int32_t transparent, bool flip)
{
    const std::optional<platform::Dib> dib = platform::readDib(Bmi, Bits, usage, flip);
    if (!dib)
        return;
    const TRect dest{xd, yd, Add32(xd, wd), Add32(yd, hd)};
    const TPdfBox clip = GetClipRect();
    const TPdfBox* clipRc = clip.Width > 0 && clip.Height > 0 ? &clip : nullptr;
    if (dib->compression == platform::BI_JPEG) {
        const TPdfBox drawAt = ToBox(Geo.AreaToPdfRect(dest));
        // Under a turning world transform the image is drawn through the whole mapping instead.
        const TPdfBox* placed = Geo.Turns() ? nullptr : &drawAt;
        const std::string name = Canvas.Doc().CreateOrGetJpegImage(dib->bits, placed, clipRc);
        if (!placed && !name.empty())
            DrawTurnedImage(name, dest, kWholeImage, clipRc);
        return;
    }
    const TXFormScaleOffset x = XFormScaleOffset(xSrcTransform);
    const auto srcX = Trunc(static_cast<double>(xs) + x.OffsetX);
    const auto srcY = Trunc(static_cast<double>(ys) + x.OffsetY);
    const auto srcWidth = Trunc(static_cast<double>(ws) * x.ScaleX);
    const auto srcHeight = Trunc(static_cast<double>(hs) * x.ScaleY);
    if (!srcX || !srcY || !srcWidth || !srcHeight)
        return;
    std::optional<platform::DibTransfer> t = platform::transferDib(*dib, *srcX, *srcY, *srcWidth, *srcHeight, ws, hs);
    if (!t)
        return;
    if (t->right - t->left != ws || t->bottom - t->top != hs) {
        platform::Bitmap black = t->bitmap;
        black.width = 1;
        black.height = 1;
        black.pixels.assign(black.stride(), '\0');
        DrawBitmapPart(black, dest, kWholeImage, clipRc, transparent);
    }
    if (t->bitmap.width == 0)
        return;
    const TPdfBox part{static_cast<float>(static_cast<double>(t->left) / ws),
                       static_cast<float>(static_cast<double>(t->top) / hs),
                       static_cast<float>(static_cast<double>(t->right - t->left) / ws),
                       static_cast<float>(static_cast<double>(t->bottom - t->top) / hs)};
    DrawBitmapPart(t->bitmap, dest, part, clipRc, transparent);
}

// The bitmap stored or reused and drawn over the part of the destination, given as
// fractions of it from its left and top edges.
void TPdfEnum::DrawBitmapPart(platform::Bitmap& B, const TRect& Dest, const TPdfBox& Part, const TPdfBox* ClipRc,
                              std::int32_t transparent)
{
    if (transparent != -1)
        B.transparentColor = TransparentRgb(static_cast<std::uint32_t>(transparent));
    TPdfCanvasContext& doc = Canvas.Doc();
    // Under a turning world transform the image is drawn through the whole mapping instead.
    if (Geo.Turns()) {
        DrawTurnedImage(doc.CreateOrGetImage(B, nullptr, ClipRc), Dest, Part, ClipRc);
        return;
    }
    const TPdfBox box = ToBox(Geo.AreaToPdfRect(Dest));
    const TPdfBox placed{box.Left + box.Width * Part.Left, box.Top + box.Height * (1 - Part.Top - Part.Height),
                         box.Width * Part.Width, box.Height * Part.Height};
    doc.CreateOrGetImage(B, &placed, ClipRc);
}

// The image of the document named Name through the whole mapping, its unit square on the
// part of the destination: its first row along the part's top edge, as GDI places it; a
// destination of negative width or height mirrors it.
void TPdfEnum::DrawTurnedImage(const std::string& Name, const TRect& Dest, const TPdfBox& Part, const TPdfBox* ClipRc)
{
    const TPdfPoint origin = Geo.IntToPdf({Dest.Left, Dest.Bottom});
    const TPdfPoint right = Geo.IntToPdf({Dest.Right, Dest.Bottom});
    const TPdfPoint top = Geo.IntToPdf({Dest.Left, Dest.Top});
    const TPdfPoint across{right.X - origin.X, right.Y - origin.Y};
    const TPdfPoint up{top.X - origin.X, top.Y - origin.Y};
    const float fromBottom = 1 - Part.Top - Part.Height;
    Canvas.DrawXObjectTransformed(across.X * Part.Width, across.Y * Part.Width, up.X * Part.Height, up.Y * Part.Height,
                                  origin.X + across.X * Part.Left + up.X * fromBottom,
                                  origin.Y + across.Y * Part.Left + up.Y * fromBottom, ClipRc, Name);
}

// EMR_GRADIENTFILL (MS-EMF 2.3.5.12): each rectangle or triangle filled in the colour of its
// first vertex, the high byte of each 16-bit channel; an entry naming a vertex past nVer is
// skipped.
void TPdfEnum::GradientFill(EmfReader& in)
{
    using namespace platform;
    in.skip(16);
    const std::uint32_t nVer = in.u32();
    const std::uint32_t nTri = in.u32();
    const std::uint32_t ulMode = in.u32();
    if (nVer == 0 || ulMode > GRADIENT_FILL_TRIANGLE || !in.fits(nVer, 16))
        return;
    struct TVertex {
        TPoint P;
        std::int32_t Color;
    };
    std::vector<TVertex> v(nVer);
    for (TVertex& t : v) {
        t.P.X = in.i32();
        t.P.Y = in.i32();
        const std::uint32_t red = in.u16() >> 8;
        const std::uint32_t green = in.u16() >> 8;
        const std::uint32_t blue = in.u16() >> 8;
        in.skip(2);
        t.Color = static_cast<std::int32_t>(blue << 16 | green << 8 | red);
    }
    const std::uint32_t corners = ulMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (!in.fits(nTri, 4 * corners))
        return;
    Canvas.NewPath();
    for (std::uint32_t i = 0; i < nTri; ++i) {
        std::uint32_t at[3] = {};
        for (std::uint32_t k = 0; k < corners; ++k)
            at[k] = in.u32();
        if (at[0] >= nVer || at[1] >= nVer || (corners == 3 && at[2] >= nVer))
            continue;
        const TPoint p1 = v[at[0]].P;
        const TPoint p2 = v[at[1]].P;
        SetFillColor(v[at[0]].Color);
        MoveToInt(p1);
        if (corners == 2) {
            LineToInt({p1.X, p2.Y});
            LineToInt(p2);
            LineToInt({p2.X, p1.Y});
        } else {
            LineToInt(p2);
            LineToInt(v[at[2]].P);
            LineToInt(p1);
        }
        Path.Closepath();
        Canvas.Fill();
    }
}

} // namespace qelpdf
