// TPdfEnum: the drawing records, the path bracket and the clip region.
#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "Knihovny/QelPDF/PdfMetaArc.h"
#include "platform/gdi/EmfConstants.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace qelpdf {

using pdfenum::ReadPoint;
using pdfenum::ReadRect;
using pdfenum::ToBox;
using platform::EmfReader;

namespace {

// The constant of a quarter ellipse as one cubic Bézier curve: 4/3 (√2 − 1).
constexpr float kQuarterCurve = 0.5522848f;

TArcPoint ArcPointOf(TPoint P)
{
    return {static_cast<float>(P.X), static_cast<float>(P.Y)};
}

} // namespace

void TPdfEnum::MoveToInt(TPoint P)
{
    MoveToSingle(ArcPointOf(P));
}

void TPdfEnum::LineToInt(TPoint P)
{
    LineToSingle(ArcPointOf(P));
}

// A Bézier curve to P[2] with the control points P[0] and P[1].
void TPdfEnum::CurveToInt(const TPoint* P)
{
    const TArcPoint q[] = {ArcPointOf(P[0]), ArcPointOf(P[1]), ArcPointOf(P[2])};
    CurveToSingle(q);
}

void TPdfEnum::MoveToSingle(TArcPoint P)
{
    const TPdfPoint p = Geo.ToPdf(P.X, P.Y);
    Path.MoveTo(p.X, p.Y);
}

void TPdfEnum::LineToSingle(TArcPoint P)
{
    const TPdfPoint p = Geo.ToPdf(P.X, P.Y);
    Path.LineTo(p.X, p.Y);
}

void TPdfEnum::CurveToSingle(const TArcPoint* P)
{
    const TPdfPoint p1 = Geo.ToPdf(P[0].X, P[0].Y);
    const TPdfPoint p2 = Geo.ToPdf(P[1].X, P[1].Y);
    const TPdfPoint p3 = Geo.ToPdf(P[2].X, P[2].Y);
    Path.CurveTo(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
}

// The closed outline of the box with corner ellipses of radii rx and ry, in logical units
// through the whole mapping: from the top edge clockwise (y down), a quarter curve a corner.
// Radii of half the box give the ellipse, radii of 0 the rectangle.
void TPdfEnum::RoundedOutline(const TRect& Box, float rx, float ry)
{
    // The corners' arcs start at -90, 0, 90 and 180 degrees.
    static constexpr float cosAt[] = {0, 1, 0, -1};
    static constexpr float sinAt[] = {-1, 0, 1, 0};
    const float left = static_cast<float>(Box.Left) + rx;
    const float right = static_cast<float>(Box.Right) - rx;
    const float top = static_cast<float>(Box.Top) + ry;
    const float bottom = static_cast<float>(Box.Bottom) - ry;
    const float centreX[] = {right, right, left, left};
    const float centreY[] = {top, bottom, bottom, top};
    const auto same = [](TArcPoint p, TArcPoint q) { return p.X == q.X && p.Y == q.Y; };
    TArcPoint last;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        const TArcPoint a{centreX[i] + rx * cosAt[i], centreY[i] + ry * sinAt[i]};
        const TArcPoint b{centreX[i] + rx * cosAt[j], centreY[i] + ry * sinAt[j]};
        if (i == 0)
            MoveToSingle(a);
        else if (!same(a, last))
            LineToSingle(a);
        if (rx > 0 && ry > 0) {
            const TArcPoint curve[] = {{a.X - kQuarterCurve * rx * sinAt[i], a.Y + kQuarterCurve * ry * cosAt[i]},
                                       {b.X + kQuarterCurve * rx * sinAt[j], b.Y - kQuarterCurve * ry * cosAt[j]},
                                       b};
            CurveToSingle(curve);
        } else if (!same(a, b)) {
            LineToSingle(b);
        }
        last = b;
    }
    Path.Closepath();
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
            CurveToInt(&pts[i]);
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
            Path.Closepath();
            FlushPenBrush();
        } else if (s.PenNull) {
            Canvas.NewPath();
        } else {
            Canvas.Stroke();
        }
        Canvas.SetNewPathFlag(pathOpen);
        break;
    default: // EMR_POLYBEZIERTO, EMR_POLYLINETO
        if (!s.PenNull)
            NeedPen();
        if (!pathOpen && !s.Moved)
            MoveToInt(s.Position);
        if (Type == EMR_POLYBEZIERTO) {
            for (std::size_t i = 0; i + 3 <= pts.size(); i += 3)
                CurveToInt(&pts[i]);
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
    using namespace platform;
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
    const auto closes = [&type](std::size_t i) { return (type(i) & PT_CLOSEFIGURE) != 0; };
    for (std::size_t i = 0; i < count;) {
        const auto t = static_cast<std::uint8_t>(type(i) & ~PT_CLOSEFIGURE);
        if (t == PT_LINETO) {
            LineToInt(pts[i]);
            if (closes(i)) {
                LineToInt(s.Position);
                s.Position = pts[i];
            }
            ++i;
        } else if (t == PT_BEZIERTO && i + 2 < count) {
            CurveToInt(&pts[i]);
            if (closes(i + 2)) {
                LineToInt(s.Position);
                s.Position = pts[i + 2];
            }
            i += 3;
        } else if (t == PT_MOVETO) {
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
        : Type == EMR_ARCTO               ? TArcKind::ArcTo
        : Type == EMR_PIE                 ? TArcKind::Pie
                                          : TArcKind::Chord;
    const bool pathOpen = Canvas.NewPathFlag();
    if (kind == TArcKind::Pie || kind == TArcKind::Chord)
        NeedBrushAndPen();
    else
        NeedPen();
    if (kind == TArcKind::ArcTo && !pathOpen && !s.Moved)
        MoveToInt(s.Position);
    teaDrawArray items;
    if (ArcToBeziers(cx, cy, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), start.X, start.Y, end.X, end.Y,
                     s.ArcDirection == AD_CLOCKWISE, kind, items)) {
        for (const teaDrawtype& it : items) {
            switch (it.res) {
            case tcaRes::caMoveto: MoveToSingle(it.pts[0]); break;
            case tcaRes::caLine: LineToSingle(it.pts[0]); break;
            case tcaRes::caCurve: CurveToSingle(it.pts.data()); break;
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

// EMR_ELLIPSE and EMR_RECTANGLE. Under a turning world transform, which needs GDI's advanced
// mode, the box includes its right and bottom edges and is drawn through the whole mapping.
void TPdfEnum::Shape(EmfReader& in, std::uint32_t Type)
{
    const bool pathOpen = Canvas.NewPathFlag();
    NeedBrushAndPen();
    TRect box = ReadRect(in);
    if (Geo.Turns()) {
        NormalizeRect(box);
        const float rx = Type == platform::EMR_ELLIPSE ? (static_cast<float>(box.Right) - box.Left) / 2 : 0.0f;
        const float ry = Type == platform::EMR_ELLIPSE ? (static_cast<float>(box.Bottom) - box.Top) / 2 : 0.0f;
        RoundedOutline(box, rx, ry);
    } else {
        const TPdfRect b = Geo.RectToPdfRect(box, true);
        if (Type == platform::EMR_ELLIPSE)
            Path.Ellipse(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
        else
            Path.Rectangle(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    }
    FlushPenBrush();
    Canvas.SetNewPathFlag(pathOpen);
}

void TPdfEnum::RoundRect(EmfReader& in)
{
    TRect box = ReadRect(in);
    const TPoint corner = ReadPoint(in, false);
    NormalizeRect(box);
    const bool pathOpen = Canvas.NewPathFlag();
    NeedBrushAndPen();
    if (Geo.Turns()) {
        const float width = static_cast<float>(box.Right) - box.Left;
        const float height = static_cast<float>(box.Bottom) - box.Top;
        RoundedOutline(box, std::min(std::fabs(corner.X / 2.0f), width / 2),
                       std::min(std::fabs(corner.Y / 2.0f), height / 2));
    } else {
        const TPdfPoint topLeft = Geo.IntToPdf({box.Left, box.Top});
        const TPdfPoint bottomRight = Geo.IntToPdf({box.Right, box.Bottom});
        Path.RoundRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y, Geo.RoundRectCornerX(corner.X),
                       Geo.RoundRectCornerY(corner.Y));
    }
    FlushPenBrush();
    Canvas.SetNewPathFlag(pathOpen);
}

// EMR_SETPIXELV: a tiny square stroked one pixel wide in the record's colour.
void TPdfEnum::SetPixel(EmfReader& in)
{
    const TPoint P = ReadPoint(in, false);
    const auto color = static_cast<std::int32_t>(in.u32());
    TPdfEnumState& s = St();
    if (s.PenWidth != 1)
        SetLineWidthFor(1);
    SetStrokeColor(color);
    s.Position = P;
    const bool pathOpen = Canvas.NewPathFlag();
    const TPdfPoint p = Geo.IntToPdf(P);
    Canvas.Rectangle(p.X, p.Y, 0.01f, 0.01f);
    Canvas.Stroke();
    Canvas.SetNewPathFlag(pathOpen);
    s.Moved = false;
    if (s.PenWidth != 1)
        SetLineWidthFor(s.PenWidth);
    SetStrokeColor(s.PenColor);
}

// EMR_MOVETOEX: inside a path bracket the move is a part of the path.
void TPdfEnum::MoveToEx(TPoint P)
{
    TPdfEnumState& s = St();
    s.Position = P;
    s.Moved = Canvas.NewPathFlag();
    if (s.Moved)
        MoveToInt(s.Position);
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

// The rectangle up to its last units inside, or with Area its units whole; under a turning
// world transform the rectangle through the whole mapping.
void TPdfEnum::FillRectangle(const TRect& Rect, std::int32_t Color, bool ResetNewPath, bool Area)
{
    Canvas.NewPath();
    SetFillColor(Color);
    if (Geo.Turns()) {
        const TPdfPoint corners[] = {Geo.IntToPdf({Rect.Left, Rect.Top}), Geo.IntToPdf({Rect.Right, Rect.Top}),
                                     Geo.IntToPdf({Rect.Right, Rect.Bottom}), Geo.IntToPdf({Rect.Left, Rect.Bottom})};
        Canvas.MoveTo(corners[0].X, corners[0].Y);
        for (std::size_t i = 1; i < 4; ++i)
            Canvas.LineTo(corners[i].X, corners[i].Y);
        Canvas.Closepath();
    } else {
        const TPdfRect b = Area ? Geo.AreaToPdfRect(Rect) : Geo.RectToPdfRect(Rect, true);
        Canvas.Rectangle(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    }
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
    const bool tableBrush = ihBrush != 0 && ihBrush <= obj.size() && obj[ihBrush - 1].kind == TPdfEnumObject::Brush;
    if (!stockBrush && !tableBrush)
        return;
    TPdfEnumState& s = St();
    const bool brushNull = s.BrushNull;
    const std::int32_t brushColor = s.BrushColor;
    const std::int32_t brushStyle = s.BrushStyle;
    SelectObjectFromIndex(ihBrush);
    if (!s.BrushNull) {
        const bool pathOpen = Canvas.NewPathFlag();
        FillRectangle(bounds, s.BrushColor, false, false);
        Canvas.SetNewPathFlag(pathOpen);
    }
    s.BrushNull = brushNull;
    s.BrushColor = brushColor;
    s.BrushStyle = brushStyle;
}

// EMR_BEGINPATH: the path starts at the current position.
void TPdfEnum::BeginPath()
{
    TPdfEnumState& s = St();
    Canvas.NewPath();
    Path.Begin();
    if (!s.Moved) {
        MoveToInt(s.Position);
        s.Moved = true;
    }
}

void TPdfEnum::EndPath()
{
    Canvas.SetNewPathFlag(false);
    Path.End();
}

void TPdfEnum::CloseFigure()
{
    Path.Closepath();
}

void TPdfEnum::FillPath()
{
    if (!St().BrushNull) {
        SetFillColor(St().BrushColor);
        Canvas.Fill();
    }
    Canvas.NewPath();
    Canvas.SetNewPathFlag(false);
    Path.Forget();
}

void TPdfEnum::StrokeAndFillPath()
{
    const TPdfEnumState& s = St();
    if (!s.BrushNull) {
        NeedPen();
        SetFillColor(s.BrushColor);
        const bool alternate = s.PolyFillMode == platform::ALTERNATE;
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
    Path.Forget();
}

void TPdfEnum::StrokePath()
{
    if (!St().PenNull) {
        NeedPen();
        Canvas.Stroke();
    }
    Canvas.NewPath();
    Canvas.SetNewPathFlag(false);
    Path.Forget();
}

void TPdfEnum::AbortPath()
{
    Canvas.NewPath();
    Canvas.SetNewPathFlag(false);
    Path.Forget();
}

// EMR_INTERSECTCLIPRECT and EMR_EXCLUDECLIPRECT: a step of the clip region, the rectangle's
// right and bottom edges outside it.
void TPdfEnum::ClipRect(const TRect& Rect, bool Exclude)
{
    TPdfEnumState& s = St();
    s.Clip.push_back({ToBox(Geo.AreaToPdfRect(Rect)), {}, false, Exclude});
    if (!Exclude)
        s.ClipRgn = pdfenum::IntersectClipRect(ToBox(Geo.RectToPdfRect(Rect, true)), s.ClipRgn);
}

// EMR_EXTSELECTCLIPRGN: only RGN_COPY is followed, as a reset to the meta region; the
// region's rectangles are not read.
void TPdfEnum::ExtSelectClipRgn(EmfReader& in)
{
    TPdfEnumState& s = St();
    in.skip(4);
    if (in.u32() == platform::RGN_COPY) {
        s.ClipRgn = s.MetaRgn;
        s.ClipRgnNull = false;
        s.Clip.clear();
    }
}

// EMR_SELECTCLIPPATH: the path of the last bracket, filled by the polygon fill mode, becomes
// a step of the clip region, and its operators written for the bracket end unpainted. A clip
// in PDF only narrows: RGN_AND and RGN_COPY are followed, RGN_DIFF takes the path's outside
// within the metafile's bounds (exact for a path that does not overlap itself), RGN_OR and
// RGN_XOR leave the clip as it is. A path without a line or a shape is no region.
void TPdfEnum::SelectClipPath(std::uint32_t Mode)
{
    using namespace platform;
    std::vector<TPdfPathOp> path = Path.Take();
    if (path.empty())
        return;
    Canvas.NewPath();
    Canvas.SetNewPathFlag(false);
    if (std::ranges::all_of(path, [](const TPdfPathOp& o) { return o.Op == TPdfPathOp::MoveTo; }))
        return;
    TPdfEnumState& s = St();
    TPdfClipStep step{{}, std::move(path), s.PolyFillMode == ALTERNATE, Mode == RGN_DIFF};
    switch (Mode) {
    case RGN_COPY:
        s.Clip.clear();
        s.Clip.push_back(std::move(step));
        break;
    case RGN_AND:
    case RGN_DIFF: s.Clip.push_back(std::move(step)); break;
    default: break;
    }
}

// Brings the clip written into the content stream to the current state's before a drawing;
// never inside an open path.
void TPdfEnum::ApplyClip()
{
    const TPdfEnumState& s = St();
    if (Canvas.NewPathFlag())
        return;
    std::vector<TPdfClipStep> wanted = s.MetaClip;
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
    for (const TPdfClipStep& c : fClipWritten)
        WriteClipStep(c);
    Canvas.SetNewPathFlag(false);
}

// An excluded step is the metafile's bounds with the step cut out of them.
void TPdfEnum::WriteClipStep(const TPdfClipStep& Step)
{
    if (Step.Exclude)
        Canvas.Rectangle(fInitMetaRgn.Left, fInitMetaRgn.Top, fInitMetaRgn.Width, fInitMetaRgn.Height);
    if (Step.Path.empty())
        Canvas.Rectangle(Step.Box.Left, Step.Box.Top, Step.Box.Width, Step.Box.Height);
    else
        Path.Replay(Step.Path);
    if (Step.Exclude || Step.EvenOdd)
        Canvas.EoClip();
    else
        Canvas.Clip();
    Canvas.NewPath();
}

} // namespace qelpdf
