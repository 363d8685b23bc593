#include "Knihovny/QelPDF/PdfPathRecorder.h"

#include <utility>

namespace qelpdf {

TPdfPathRecorder::TPdfPathRecorder(TPdfCanvas& ACanvas) : Canvas(ACanvas)
{
}

void TPdfPathRecorder::Keep(TPdfPathOp::Kind Op, const std::array<float, 6>& V)
{
    if (fOpen)
        fPath.push_back({Op, V});
}

void TPdfPathRecorder::MoveTo(float x, float y)
{
    Canvas.MoveTo(x, y);
    Keep(TPdfPathOp::MoveTo, {x, y});
}

void TPdfPathRecorder::LineTo(float x, float y)
{
    Canvas.LineTo(x, y);
    Keep(TPdfPathOp::LineTo, {x, y});
}

void TPdfPathRecorder::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    Canvas.CurveToC(x1, y1, x2, y2, x3, y3);
    Keep(TPdfPathOp::CurveTo, {x1, y1, x2, y2, x3, y3});
}

void TPdfPathRecorder::Rectangle(float x, float y, float width, float height)
{
    Canvas.Rectangle(x, y, width, height);
    Keep(TPdfPathOp::Rectangle, {x, y, width, height});
}

void TPdfPathRecorder::Ellipse(float x, float y, float width, float height)
{
    Canvas.Ellipse(x, y, width, height);
    Keep(TPdfPathOp::Ellipse, {x, y, width, height});
}

void TPdfPathRecorder::RoundRect(float x1, float y1, float x2, float y2, float cx, float cy)
{
    Canvas.RoundRect(x1, y1, x2, y2, cx, cy);
    Keep(TPdfPathOp::RoundRect, {x1, y1, x2, y2, cx, cy});
}

void TPdfPathRecorder::Closepath()
{
    Canvas.Closepath();
    Keep(TPdfPathOp::Closepath, {});
}

void TPdfPathRecorder::Begin()
{
    fPath.clear();
    fOpen = true;
}

void TPdfPathRecorder::End()
{
    fOpen = false;
}

void TPdfPathRecorder::Forget()
{
    fPath.clear();
    fOpen = false;
}

std::vector<TPdfPathOp> TPdfPathRecorder::Take()
{
    fOpen = false;
    return std::exchange(fPath, {});
}

void TPdfPathRecorder::Replay(const std::vector<TPdfPathOp>& Ops) const
{
    for (const TPdfPathOp& o : Ops) {
        const std::array<float, 6>& v = o.V;
        switch (o.Op) {
        case TPdfPathOp::MoveTo: Canvas.MoveTo(v[0], v[1]); break;
        case TPdfPathOp::LineTo: Canvas.LineTo(v[0], v[1]); break;
        case TPdfPathOp::CurveTo: Canvas.CurveToC(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case TPdfPathOp::Rectangle: Canvas.Rectangle(v[0], v[1], v[2], v[3]); break;
        case TPdfPathOp::Ellipse: Canvas.Ellipse(v[0], v[1], v[2], v[3]); break;
        case TPdfPathOp::RoundRect: Canvas.RoundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case TPdfPathOp::Closepath: Canvas.Closepath(); break;
        }
    }
}

} // namespace qelpdf
