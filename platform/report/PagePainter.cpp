#include "platform/report/PagePainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "platform/files/Files.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextLines.h"

namespace platform {

namespace {

QColor qColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

QRectF qRect(const PageRect& rect)
{
    return QRectF(rect.left, rect.top, rect.width, rect.height);
}

int alignment(HAlign h, VAlign v)
{
    int flags = 0;
    switch (h) {
    case HAlign::Left:
        flags = Qt::AlignLeft;
        break;
    case HAlign::Right:
        flags = Qt::AlignRight;
        break;
    case HAlign::Center:
        flags = Qt::AlignHCenter;
        break;
    case HAlign::Block:
        flags = Qt::AlignJustify;
        break;
    }
    switch (v) {
    case VAlign::Top:
        return flags | Qt::AlignTop;
    case VAlign::Bottom:
        return flags | Qt::AlignBottom;
    case VAlign::Center:
        return flags | Qt::AlignVCenter;
    }
    return flags;
}

QPen pen(double width, Color color, LineStyle style = LineStyle::Solid)
{
    QPen result(qColor(color), width);
    result.setCapStyle(style == LineStyle::Solid || style == LineStyle::Double ? Qt::SquareCap : Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    switch (style) {
    case LineStyle::Solid:
    case LineStyle::Double:
        break;
    case LineStyle::Dash:
        result.setStyle(Qt::DashLine);
        break;
    case LineStyle::Dot:
        result.setStyle(Qt::DotLine);
        break;
    case LineStyle::DashDot:
        result.setStyle(Qt::DashDotLine);
        break;
    case LineStyle::DashDotDot:
        result.setStyle(Qt::DashDotDotLine);
        break;
    }
    return result;
}

// Sets the text in the box given in coordinates about the box's centre, clipped to it or not.
void paintText(QPainter& painter, const TextRun& run, const QRectF& box, bool clip = true)
{
    if (!run.html) {
        const int flags = alignment(run.hAlign, run.vAlign) | (run.wordWrap ? Qt::TextWordWrap : 0)
                          | (clip ? 0 : Qt::TextDontClip);
        painter.drawText(box, flags, QString::fromStdString(run.text));
        return;
    }
    QTextDocument document;
    document.setDefaultFont(painter.font());
    document.setDocumentMargin(0);
    QTextOption option(Qt::Alignment(alignment(run.hAlign, VAlign::Top)));
    option.setWrapMode(run.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(QString("<div style=\"white-space: pre-wrap; color: %1\">%2</div>")
                         .arg(qColor(run.font.color).name(), QString::fromStdString(run.text)));
    document.setTextWidth(box.width());
    double top = box.top();
    const double height = document.size().height();
    if (run.vAlign == VAlign::Bottom)
        top = box.bottom() - height;
    else if (run.vAlign == VAlign::Center)
        top = box.center().y() - height / 2;
    painter.save();
    if (clip)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.left(), top);
    document.drawContents(&painter);
    painter.restore();
}

// The size of the text's lines broken only at "\n".
QSizeF unwrappedSize(const QPainter& painter, const TextRun& run)
{
    if (run.html) {
        QTextDocument document;
        document.setDefaultFont(painter.font());
        document.setDocumentMargin(0);
        document.setHtml(QString("<div style=\"white-space: pre\">%1</div>").arg(QString::fromStdString(run.text)));
        return document.size();
    }
    return QFontMetricsF(painter.font()).size(0, QString::fromStdString(run.text));
}

void paint(QPainter& painter, const TextRun& run)
{
    painter.setFont(qFont(run.font));
    painter.setPen(qColor(run.font.color));
    if (run.rotation == 0) {
        paintText(painter, run, qRect(run.box));
        return;
    }
    const QRectF box = qRect(run.box);
    TextRun turned = run;
    QSizeF size = box.size();
    if (run.rotation % 90 != 0) {
        turned.wordWrap = false;
        turned.vAlign = VAlign::Top;
        size = unwrappedSize(painter, run);
    } else if (run.rotation % 180 != 0) {
        size.transpose();
    }
    painter.save();
    painter.translate(box.center());
    painter.rotate(-run.rotation);
    paintText(painter, turned, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), run.rotation % 90 == 0);
    painter.restore();
}

void paint(QPainter& painter, const PageLine& line)
{
    const QLineF path(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    if (line.style != LineStyle::Double || path.length() == 0) {
        painter.setPen(pen(line.width, line.color, line.style));
        painter.drawLine(path);
        return;
    }
    // Two lines of the width with a gap of the width between them.
    painter.setPen(pen(line.width, line.color));
    const QLineF normal = path.normalVector().unitVector();
    const QPointF shift = (normal.p2() - normal.p1()) * line.width;
    painter.drawLine(path.translated(shift));
    painter.drawLine(path.translated(-shift));
}

void paint(QPainter& painter, const PageGradient& gradient)
{
    const QRectF r = qRect(gradient.box);
    QLinearGradient fill(r.topLeft(), gradient.vertical ? r.bottomLeft() : r.topRight());
    fill.setColorAt(0, qColor(gradient.begin));
    if (gradient.toMiddle) {
        fill.setColorAt(0.5, qColor(gradient.end));
        fill.setColorAt(1, qColor(gradient.begin));
    } else {
        fill.setColorAt(1, qColor(gradient.end));
    }
    painter.fillRect(r, fill);
}

// The outline of the shape; a diagonal is a line from corner to corner.
QPainterPath outline(ShapeKind shape, const QRectF& r)
{
    QPainterPath path;
    switch (shape) {
    case ShapeKind::Rectangle:
        path.addRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        const double radius = std::min(r.width(), r.height()) / 4;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        path.addEllipse(r);
        break;
    case ShapeKind::Triangle:
        path.addPolygon(QPolygonF({r.bottomLeft(), QPointF(r.center().x(), r.top()), r.bottomRight()}));
        path.closeSubpath();
        break;
    case ShapeKind::Diamond:
        path.addPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                   QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        path.closeSubpath();
        break;
    case ShapeKind::Diagonal1:
        path.moveTo(r.bottomLeft());
        path.lineTo(r.topRight());
        break;
    case ShapeKind::Diagonal2:
        path.moveTo(r.topLeft());
        path.lineTo(r.bottomRight());
        break;
    }
    return path;
}

// Hatch lines one pixel wide and eight apart from the box's top left corner, as the
// designer's hatched brushes draw them, within the area; only where the device shows the box.
void paintHatch(QPainter& painter, const QPainterPath& area, const QRectF& box, const Hatch& hatch)
{
    constexpr double spacing = 8;
    constexpr double phase = spacing / 2;
    const QPaintDevice& device = *painter.device();
    const QRectF r = box & painter.transform().inverted().mapRect(QRectF(0, 0, device.width(), device.height()));
    if (r.isEmpty())
        return;
    // The place at or after `from` of the first line laid from `origin`: its y, its x, or for a
    // diagonal its x - y or x + y.
    const auto first = [&](double origin, double from) {
        return origin + phase + std::ceil((from - origin - phase) / spacing) * spacing;
    };
    const bool across = hatch.style == HatchStyle::Horizontal || hatch.style == HatchStyle::Cross;
    const bool down = hatch.style == HatchStyle::Vertical || hatch.style == HatchStyle::Cross;
    const bool falling = hatch.style == HatchStyle::ForwardDiagonal || hatch.style == HatchStyle::DiagonalCross;
    const bool rising = hatch.style == HatchStyle::BackwardDiagonal || hatch.style == HatchStyle::DiagonalCross;
    painter.save();
    painter.setClipPath(area, Qt::IntersectClip);
    painter.setPen(QPen(qColor(hatch.color), 1));
    for (double y = first(box.top(), r.top()); across && y <= r.bottom(); y += spacing)
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    for (double x = first(box.left(), r.left()); down && x <= r.right(); x += spacing)
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double c = first(box.left() - box.top(), r.left() - r.bottom()); falling && c <= r.right() - r.top(); c += spacing)
        painter.drawLine(QPointF(r.top() + c, r.top()), QPointF(r.bottom() + c, r.bottom()));
    for (double c = first(box.left() + box.top(), r.left() + r.top()); rising && c <= r.right() + r.bottom(); c += spacing)
        painter.drawLine(QPointF(c - r.bottom(), r.bottom()), QPointF(c - r.top(), r.top()));
    painter.restore();
}

void paint(QPainter& painter, const PageShape& shape)
{
    const QRectF r = qRect(shape.box);
    const QPainterPath path = outline(shape.shape, r);
    const bool closed = shape.shape != ShapeKind::Diagonal1 && shape.shape != ShapeKind::Diagonal2;
    if (closed && shape.fill)
        painter.fillPath(path, qColor(*shape.fill));
    if (closed && shape.hatch.style != HatchStyle::None)
        paintHatch(painter, path, r, shape.hatch);
    if (shape.penWidth > 0)
        painter.strokePath(path, pen(shape.penWidth, shape.penColor));
}

void paint(QPainter& painter, const PagePicture& picture)
{
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture.image.data()),
                            static_cast<int>(picture.image.size())))
        return;
    const QRectF box = qRect(picture.box);
    QSizeF size = image.size();
    if (picture.stretched)
        size = picture.keepAspectRatio ? size.scaled(box.size(), Qt::KeepAspectRatio) : box.size();
    QRectF target(box.topLeft(), size);
    if (picture.center)
        target.moveCenter(box.center());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
}

QPageLayout pageLayout(const PreparedPage& page)
{
    const double width = page.width / pageUnitsPerMm;
    const double height = page.height / pageUnitsPerMm;
    const bool landscape = width > height;
    const QPageSize size(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PageItem& item : page.items)
        std::visit([&](const auto& i) { paint(painter, i); }, item);
    painter.restore();
}

void paintPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last)
{
    QPainter painter;
    for (int i = first; i <= last; ++i) {
        const PreparedPage& page = report.pages.at(static_cast<std::size_t>(i));
        device.setPageLayout(pageLayout(page));
        if (i == first) {
            if (!painter.begin(&device))
                throw ReportError("Sestavu nelze vykreslit");
        } else {
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        paintPage(painter, page);
        painter.restore();
    }
}

std::string pdfDocument(const PreparedReport& report)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw ReportError("Sestavu nelze vykreslit: uživatelské rozhraní není spuštěno");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (report.pages.empty()) {
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter blank(&writer);
        } else {
            paintPages(writer, report, 0, static_cast<int>(report.pages.size()) - 1);
        }
    }
    return buffer.data().toStdString();
}

void exportPdf(const PreparedReport& report, const std::string& path)
{
    atomicWrite(path, pdfDocument(report));
}

} // namespace platform
