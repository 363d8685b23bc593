#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/Metafile.h"

namespace qelpdf {
namespace {

// The records' fixed sizes, type and size included.
std::size_t FixedSize(std::uint32_t type)
{
    using namespace platform;
    // clang-format off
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
    case EMR_SELECTCLIPPATH:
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
    case EMR_BITBLT:
        return 100;
    case EMR_STRETCHBLT: case EMR_TRANSPARENTBLT:
        return 108;
    case EMR_STRETCHDIBITS:
        return 80;
    case EMR_GRADIENTFILL:
        return 36;
    case EMR_GDICOMMENT:
        return 12;
    default:
        return 8;
    }
    // clang-format on
}

// Whether the records draw on the page (and so get the clip).
bool Draws(std::uint32_t type)
{
    using namespace platform;
    // clang-format off
    switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_SETPIXELV: case EMR_ELLIPSE: case EMR_RECTANGLE:
    case EMR_ROUNDRECT: case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_LINETO: case EMR_ARCTO:
    case EMR_POLYDRAW: case EMR_BEGINPATH: case EMR_FILLRGN: case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: case EMR_POLYDRAW16:
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_STRETCHDIBITS: case EMR_TRANSPARENTBLT: case EMR_GRADIENTFILL:
        return true;
    default:
        return false;
    }
    // clang-format on
}

} // namespace

// The first state has GDI's window and viewport of 1 x 1.
TPdfEnum::TPdfEnum(TPdfCanvas& ACanvas, const TPdfEnumOptions& AOptions)
    : Canvas(ACanvas), Path(ACanvas), Options(AOptions)
{
    TPdfEnumState& s = DC[0];
    s.WinSize = {1, 1};
    s.ViewSize = {1, 1};
    Geo.SetDevice(Options.ScaleX * Canvas.Factor(), Options.ScaleY * Canvas.Factor(), Options.XOff, Options.YOff,
                  Canvas.Contents() ? static_cast<float>(Canvas.Page().PageHeight()) : 0.0f, PrinterPxPerInch());
    Geo.SetMapping(s.MapMode, s.WinSize, s.ViewSize, s.WinOrg, s.ViewOrg, s.WorldTransform);
}

std::function<TPoint()> TPdfEnum::PrinterPxPerInch() const
{
    return [&Doc = Canvas.Doc()] { return Doc.PrinterPxPerInch(); };
}

void TPdfEnum::Finish()
{
    StrokeLines();
    if (fClipOpen) {
        Canvas.GRestore();
        fClipOpen = false;
    }
}

void TPdfEnum::Record(const platform::EmfRecord& R)
{
    using namespace platform;
    using pdfenum::ReadPoint;
    using pdfenum::ReadRect;
    const std::uint32_t type = R.type;
    if (R.bytes.size() < FixedSize(type))
        return;
    EmfReader in = R.reader();
    if (type != EMR_LINETO)
        StrokeLines();
    if (Draws(type))
        ApplyClip();
    TPdfEnumState& s = St();
    // clang-format off
    switch (type) {
    case EMR_HEADER: Header(R.bytes); break;
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        Points(in, false, type); break;
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16:
        Points(in, true, type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER)); break;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: PolyPoly(in, false, type == EMR_POLYPOLYGON); break;
    case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: PolyPoly(in, true, type == EMR_POLYPOLYGON16); break;
    case EMR_POLYDRAW: case EMR_POLYDRAW16: PolyDraw(in, type == EMR_POLYDRAW16); break;
    case EMR_SETWINDOWEXTEX: SetExtent(s.WinSize, in); break;
    case EMR_SETVIEWPORTEXTEX: SetExtent(s.ViewSize, in); break;
    case EMR_SETWINDOWORGEX: SetOrigin(s.WinOrg, in); break;
    case EMR_SETVIEWPORTORGEX: SetOrigin(s.ViewOrg, in); break;
    case EMR_SETPIXELV: SetPixel(in); break;
    case EMR_SETMAPMODE: SetMapMode(in.i32()); break;
    case EMR_SETBKMODE: s.BkMode = in.i32(); break;
    case EMR_SETPOLYFILLMODE: s.PolyFillMode = in.i32(); break;
    case EMR_SETSTRETCHBLTMODE: s.StretchBltMode = in.i32(); break;
    case EMR_SETTEXTALIGN: s.TextAlign = in.i32(); break;
    case EMR_SETARCDIRECTION: s.ArcDirection = in.i32(); break;
    case EMR_SETTEXTCOLOR: SetColor(s.TextColor, in.u32()); break;
    case EMR_SETBKCOLOR: SetColor(s.BkColor, in.u32()); break;
    case EMR_MOVETOEX: MoveToEx(ReadPoint(in, false)); break;
    case EMR_SETMETARGN: SetMetaRgn(); break;
    case EMR_INTERSECTCLIPRECT: ClipRect(ReadRect(in), false); break;
    case EMR_EXCLUDECLIPRECT: ClipRect(ReadRect(in), true); break;
    case EMR_SAVEDC: SaveDC(); break;
    case EMR_RESTOREDC: RestoreDC(in.i32()); break;
    case EMR_SETWORLDTRANSFORM: SetWorldTransform(in); break;
    case EMR_MODIFYWORLDTRANSFORM: ModifyWorldTransform(in); break;
    case EMR_SELECTOBJECT: SelectObjectFromIndex(in.u32()); break;
    case EMR_CREATEPEN: CreatePen(in); break;
    case EMR_EXTCREATEPEN: ExtCreatePen(in); break;
    case EMR_CREATEBRUSHINDIRECT: CreateBrush(in); break;
    case EMR_DELETEOBJECT: DeleteObject(in.u32()); break;
    case EMR_ELLIPSE: case EMR_RECTANGLE: Shape(in, type); break;
    case EMR_ROUNDRECT: RoundRect(in); break;
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO: Arc(in, type); break;
    case EMR_LINETO: LineTo(ReadPoint(in, false)); break;
    case EMR_SETMITERLIMIT: SetMiterLimit(in.f32()); break;
    case EMR_BEGINPATH: BeginPath(); break;
    case EMR_ENDPATH: EndPath(); break;
    case EMR_CLOSEFIGURE: CloseFigure(); break;
    case EMR_FILLPATH: FillPath(); break;
    case EMR_STROKEANDFILLPATH: StrokeAndFillPath(); break;
    case EMR_STROKEPATH: StrokePath(); break;
    case EMR_ABORTPATH: AbortPath(); break;
    case EMR_SELECTCLIPPATH: SelectClipPath(in.u32()); break;
    case EMR_EXTSELECTCLIPRGN: ExtSelectClipRgn(in); break;
    case EMR_FILLRGN: FillRgn(in); break;
    case EMR_EXTCREATEFONTINDIRECTW: CreateFont(in); break;
    case EMR_EXTTEXTOUTW: TextOut(in, R.bytes, true); break;
    case EMR_EXTTEXTOUTA: TextOut(in, R.bytes, false); break;
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_TRANSPARENTBLT: BitBlt(in, R.bytes, type); break;
    case EMR_STRETCHDIBITS: StretchDIBits(in, R.bytes); break;
    case EMR_GRADIENTFILL: GradientFill(in); break;
    case EMR_GDICOMMENT: Comment(in); break;
    default: break;
    }
    // clang-format on
}

void RenderMetaFile(TPdfCanvas& Canvas, const platform::Metafile& MF, float ScaleX, float ScaleY, float XOff,
                    float YOff, TPdfCanvasRenderMetaFileTextPositioning TextPositioning, float KerningHScaleBottom,
                    float KerningHScaleTop, TPdfCanvasRenderMetaFileTextClipping TextClipping)
{
    TPdfEnumOptions options;
    options.ScaleX = ScaleX;
    options.ScaleY = ScaleY == 0 ? ScaleX : ScaleY;
    options.XOff = XOff;
    options.YOff = YOff;
    options.TextPositioning = TextPositioning;
    options.KerningHScaleBottom = KerningHScaleBottom;
    options.KerningHScaleTop = KerningHScaleTop;
    options.TextClipping = TextClipping;
    TPdfEnum renderer(Canvas, options);
    Canvas.GSave();
    try {
        platform::enumEmfRecords(MF.bytes(), [&renderer](const platform::EmfRecord& R) { renderer.Record(R); });
    } catch (...) {
        renderer.Finish();
        Canvas.GRestore();
        throw;
    }
    renderer.Finish();
    Canvas.GRestore();
}

} // namespace qelpdf
