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
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/files/Files.h"
#include "platform/report/CheckMarkPainter_p.h"
#include "platform/report/PdfUserUnit_p.h"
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

Qt::Alignment alignment(HAlign h)
{
    switch (h) {
    case HAlign::Left: return Qt::AlignLeft;
    case HAlign::Right: return Qt::AlignRight;
    case HAlign::Center: return Qt::AlignHCenter;
    case HAlign::Block: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

QPen pen(double width, Color color, LineStyle style = LineStyle::Solid)
{
    QPen result(qColor(color), width);
    result.setCapStyle(style == LineStyle::Solid || style == LineStyle::Double ? Qt::SquareCap : Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    switch (style) {
    case LineStyle::Solid:
    case LineStyle::Double: break;
    case LineStyle::Dash: result.setStyle(Qt::DashLine); break;
    case LineStyle::Dot: result.setStyle(Qt::DotLine); break;
    case LineStyle::DashDot: result.setStyle(Qt::DashDotLine); break;
    case LineStyle::DashDotDot: result.setStyle(Qt::DashDotDotLine); break;
    }
    return result;
}

// Where a block of text of the height starts in the box.
double blockTop(const QRectF& box, VAlign vAlign, double height)
{
    switch (vAlign) {
    case VAlign::Top: break;
    case VAlign::Bottom: return box.bottom() - height;
    case VAlign::Center: return box.center().y() - height / 2;
    }
    return box.top();
}

// The height of that many lines of the text set one below the other.
double linesHeight(const TextRun& run, std::size_t count)
{
    const double pitch = lineHeight(run.font, run.lineSpacing);
    return static_cast<double>(count - 1) * pitch + QFontMetricsF(qFont(run.font)).height();
}

// Sets the lines of the text (textLines) in the box one below the other, each aligned in it; a
// justified line that does not end its paragraph shares the room left over among its blanks.
void paintLines(QPainter& painter, const TextRun& run, const QRectF& box, bool clip)
{
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const QFontMetricsF widths(font, painter.device());
    const std::vector<TextLine> lines = textLines(run.text, run.font, box.width(), run.wordWrap);
    const double pitch = lineHeight(run.font, run.lineSpacing);
    const double top = blockTop(box, run.vAlign, linesHeight(run, lines.size()));
    painter.save();
    if (clip)
        painter.setClipRect(box, Qt::IntersectClip);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromStdString(lines[i].text);
        const double width = widths.horizontalAdvance(text);
        double x = box.left();
        QFont lineFont = font;
        if (run.hAlign == HAlign::Right) {
            x = box.right() - width;
        } else if (run.hAlign == HAlign::Center) {
            x = box.center().x() - width / 2;
        } else if (run.hAlign == HAlign::Block && !lines[i].paragraphEnd) {
            const qsizetype blanks = text.count(' ');
            if (blanks > 0 && width < box.width())
                lineFont.setWordSpacing((box.width() - width) / static_cast<double>(blanks));
        }
        painter.setFont(lineFont);
        painter.drawText(QPointF(x, top + static_cast<double>(i) * pitch + metrics.ascent()), text);
    }
    painter.restore();
}

// Gives the lines of an HTML text the run's line spacing, where it has one, in place of the
// font's own.
void spaceLines(QTextDocument& document, const TextRun& run)
{
    if (!run.lineSpacing)
        return;
    QTextBlockFormat format;
    format.setLineHeight(lineHeight(run.font, run.lineSpacing) - lineHeight(run.font, std::nullopt),
                         QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}

// Sets the text in the box given in coordinates about the box's centre, clipped to it or not.
void paintText(QPainter& painter, const TextRun& run, const QRectF& box, bool clip = true)
{
    if (!run.html) {
        paintLines(painter, run, box, clip);
        return;
    }
    QTextDocument document;
    document.setDefaultFont(painter.font());
    document.setDocumentMargin(0);
    QTextOption option(alignment(run.hAlign));
    option.setWrapMode(run.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(QString("<div style=\"white-space: pre-wrap; color: %1\">%2</div>")
                         .arg(qColor(run.font.color).name(), QString::fromStdString(run.text)));
    spaceLines(document, run);
    document.setTextWidth(box.width());
    const double top = blockTop(box, run.vAlign, document.size().height());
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
        spaceLines(document, run);
        return document.size();
    }
    const QFontMetricsF metrics(painter.font(), painter.device());
    const std::vector<TextLine> lines = textLines(run.text, run.font, 0, false);
    double width = 0;
    for (const TextLine& line : lines)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(line.text)));
    return {width, linesHeight(run, lines.size())};
}

void paint(QPainter& painter, const TextRun& run)
{
    if (run.font.color.none)
        return;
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
    if (line.color.none)
        return;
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
    case ShapeKind::Rectangle: path.addRect(r); break;
    case ShapeKind::RoundRectangle: {
        const double radius = std::min(r.width(), r.height()) / 4;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse: path.addEllipse(r); break;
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
    for (double c = first(box.left() - box.top(), r.left() - r.bottom()); falling && c <= r.right() - r.top();
         c += spacing)
        painter.drawLine(QPointF(r.top() + c, r.top()), QPointF(r.bottom() + c, r.bottom()));
    for (double c = first(box.left() + box.top(), r.left() + r.top()); rising && c <= r.right() + r.bottom();
         c += spacing)
        painter.drawLine(QPointF(c - r.bottom(), r.bottom()), QPointF(c - r.top(), r.top()));
    painter.restore();
}

void paint(QPainter& painter, const PageShape& shape)
{
    const QRectF r = qRect(shape.box);
    const QPainterPath path = outline(shape.shape, r);
    const bool closed = shape.shape != ShapeKind::Diagonal1 && shape.shape != ShapeKind::Diagonal2;
    if (closed && shape.fill && !shape.fill->none)
        painter.fillPath(path, qColor(*shape.fill));
    if (closed && shape.hatch.style != HatchStyle::None && !shape.hatch.color.none)
        paintHatch(painter, path, r, shape.hatch);
    if (shape.penWidth > 0 && !shape.penColor.none)
        painter.strokePath(path, pen(shape.penWidth, shape.penColor));
}

// The pictures of the pages painted, each decoded once: the same image drawn again is held
// once in a PDF.
class Pictures {
public:
    // The image of the bytes; a null image when Qt reads no image from them.
    const QImage& image(const std::string& bytes)
    {
        const auto [it, added] = images_.try_emplace(&bytes);
        if (added)
            it->second.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        return it->second;
    }

private:
    // Keyed by the bytes shared by the prints of a picture.
    std::unordered_map<const std::string*, QImage> images_;
};

void paint(QPainter& painter, const PagePicture& picture, Pictures& pictures)
{
    if (!picture.image)
        return;
    const QImage& image = pictures.image(*picture.image);
    if (image.isNull())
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

// The bars and modules as one filled path, so that the PDF holds the symbol as vectors.
void paint(QPainter& painter, const PageBarcode& barcode)
{
    if (barcode.color.none)
        return;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const PageRect& bar : barcode.bars)
        path.addRect(qRect(bar));
    for (const std::vector<PagePoint>& corners : barcode.hexagons) {
        QPolygonF polygon;
        for (const PagePoint& p : corners)
            polygon << QPointF(p.x, p.y);
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    painter.save();
    // Edges on the module grid stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, qColor(barcode.color));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PageCircle& circle : barcode.circles) {
        const QColor color = qColor(circle.background ? barcode.background : barcode.color);
        const QPointF centre(circle.centre.x, circle.centre.y);
        const double radius = circle.diameter / 2;
        if (circle.width > 0) {
            painter.setPen(QPen(color, circle.width));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
        }
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

void paint(QPainter& painter, const PageCheckMark& mark)
{
    paintCheckMark(painter, mark);
}

void paintItems(QPainter& painter, const PreparedPage& page, Pictures& pictures)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PageItem& item : page.items)
        std::visit(
            [&](const auto& i) {
                if constexpr (std::is_same_v<std::decay_t<decltype(i)>, PagePicture>)
                    paint(painter, i, pictures);
                else
                    paint(painter, i);
            },
            item);
    painter.restore();
}

// The largest side of a PDF page in units (ISO 32000-1, Annex C), and the largest unit in points.
constexpr double largestPdfSide = 14400;
constexpr double largestUserUnit = 75000;

double points(double pageUnits)
{
    return pageUnits * 72 / 96;
}

// The user unit in points that brings the page within PDF's largest side: 1 when it fits.
double userUnit(const PreparedPage& page)
{
    const double side = points(std::max(page.width, page.height));
    return side <= largestPdfSide ? 1 : std::ceil(side / largestPdfSide);
}

// The paper of the page drawn scaled down by the user unit.
QPageLayout pageLayout(const PreparedPage& page, double unit)
{
    double width = page.width / pageUnitsPerMm;
    double height = page.height / pageUnitsPerMm;
    QPageSize::Unit measure = QPageSize::Millimeter;
    if (unit != 1) {
        // Whole points, at least the page's size: QPageSize keeps its size in whole points.
        width = std::ceil(points(page.width) / unit);
        height = std::ceil(points(page.height) / unit);
        measure = QPageSize::Point;
    }
    const bool landscape = width > height;
    const QPageSize size(landscape ? QSizeF(height, width) : QSizeF(width, height), measure, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Draws the pages as paintPages does, each scaled down by its user unit.
void paintScaled(QPagedPaintDevice& device, const PreparedReport& report, int first, int last,
                 const std::vector<double>& units)
{
    QPainter painter;
    Pictures pictures;
    for (int i = first; i <= last; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const PreparedPage& page = report.pages.at(index);
        const double unit = units.empty() ? 1 : units.at(index);
        device.setPageLayout(pageLayout(page, unit));
        if (i == first) {
            if (!painter.begin(&device))
                throw ReportError("Sestavu nelze vykreslit");
        } else {
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / 96.0 / unit, device.logicalDpiY() / 96.0 / unit);
        paintItems(painter, page, pictures);
        painter.restore();
    }
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page)
{
    Pictures pictures;
    paintItems(painter, page, pictures);
}

void paintPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last)
{
    paintScaled(device, report, first, last, {});
}

std::string pdfDocument(const PreparedReport& report)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw ReportError("Sestavu nelze vykreslit: uživatelské rozhraní není spuštěno");
    std::vector<double> units;
    std::vector<ScaledPage> scaled;
    for (const PreparedPage& page : report.pages) {
        const double unit = userUnit(page);
        if (unit > largestUserUnit)
            throw ReportError("Sestavu nelze vykreslit: stránka " + std::to_string(units.size() + 1)
                              + " je větší, než dovoluje PDF");
        if (unit != 1)
            scaled.push_back({units.size(), unit, points(page.width) / unit, points(page.height) / unit});
        units.push_back(unit);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (report.pages.empty()) {
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter blank(&writer);
        } else {
            paintScaled(writer, report, 0, static_cast<int>(report.pages.size()) - 1, units);
        }
    }
    return withUserUnits(buffer.data().toStdString(), scaled);
}

void exportPdf(const PreparedReport& report, const std::string& path)
{
    atomicWrite(path, pdfDocument(report));
}

} // namespace platform
