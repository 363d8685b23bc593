#include "platform/printer/QtCanvas_p.h"

#include "platform/printer/PrinterSystem.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// A big-endian 16-bit field of a font table, none when the table is too short for it.
std::optional<int> field16(const QByteArray& table, int offset, bool isSigned)
{
    if (offset < 0 || offset + 2 > table.size())
        return std::nullopt;
    const char* at = table.constData() + offset;
    return isSigned ? int(qFromBigEndian<qint16>(at)) : int(qFromBigEndian<quint16>(at));
}

// The face's metrics from its "head" and "OS/2" tables; none when a table is missing or short.
std::optional<FaceMetrics> faceMetrics(const QRawFont& font)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray os2 = font.fontTable("OS/2");
    const auto unitsPerEm = field16(head, 18, false);
    const auto averageWidth = field16(os2, 2, true);
    const auto winAscent = field16(os2, 74, false);
    const auto winDescent = field16(os2, 76, false);
    if (!unitsPerEm || !averageWidth || !winAscent || !winDescent || *unitsPerEm == 0 || *winAscent + *winDescent == 0
        || *averageWidth <= 0)
        return std::nullopt;
    return FaceMetrics{*unitsPerEm, *winAscent, *winDescent, *averageWidth};
}

QFont::Weight qtWeight(std::int32_t weight)
{
    return QFont::Weight(weight == 0 ? 400 : std::clamp(weight, 1, 1000));
}

} // namespace

CellFont cellFont(const LogFont& font, const FaceMetrics& face)
{
    const double cellUnits = face.winAscent + face.winDescent;
    CellFont cell;
    cell.emHeight = font.lfHeight > 0 ? font.lfHeight * face.unitsPerEm / cellUnits : -double(font.lfHeight);
    cell.cellHeight = cell.emHeight * cellUnits / face.unitsPerEm;
    cell.ascent = cell.emHeight * face.winAscent / face.unitsPerEm;
    const double natural = cell.emHeight * face.averageWidth / face.unitsPerEm;
    cell.advance = font.lfWidth > 0 ? double(font.lfWidth) : natural;
    cell.stretch = cell.advance / natural;
    return cell;
}

std::u16string trueTypeFamily(const std::u16string& face)
{
    if (face == u"Courier" || face == u"Courier New")
        return u"Liberation Mono";
    return face;
}

QtCanvas::QtCanvas(QPainter& painter, int logPixelsX, int logPixelsY, Rect clip)
    : painter_(painter), logPixelsX_(logPixelsX), logPixelsY_(logPixelsY), clip_(clip)
{
}

void QtCanvas::setFont(const LogFont& font)
{
    if (font.lfHeight == 0)
        throw PrinterError("Písmo bez výšky nelze použít");
    const QString family = QString::fromStdU16String(trueTypeFamily(font.lfFaceName));
    QFont query(family);
    query.setWeight(qtWeight(font.lfWeight));
    query.setItalic(font.lfItalic != 0);
    query.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(query);
    const std::optional<FaceMetrics> metrics =
        raw.isValid() && raw.familyName() == family && !raw.fontTable("glyf").isEmpty() ? faceMetrics(raw)
                                                                                        : std::nullopt;
    if (!metrics)
        throw PrinterError("Písmo " + family.toStdString() + " není nainstalováno jako písmo TrueType");
    cell_ = cellFont(font, *metrics);
    raw.setPixelSize(cell_.emHeight);
    font_ = raw;
    underline_ = font.lfUnderline != 0;
    strikeOut_ = font.lfStrikeOut != 0;
}

void QtCanvas::textOut(Point topLeft, const std::string& text)
{
    if (text.empty())
        return;
    if (!font_.isValid())
        throw PrinterError("Není vybráno písmo");
    const QString characters = QString::fromStdString(text);
    const QList<quint32> glyphs = font_.glyphIndexesForString(characters);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions.append(QPointF(i * cell_.advance / cell_.stretch, 0));
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(underline_);
    run.setStrikeOut(strikeOut_);

    painter_.save();
    painter_.fillRect(QRectF(topLeft.x, topLeft.y, characters.size() * cell_.advance, cell_.cellHeight), Qt::white);
    painter_.setPen(Qt::black);
    painter_.translate(topLeft.x, topLeft.y + cell_.ascent);
    painter_.scale(cell_.stretch, 1);
    painter_.drawGlyphRun(QPointF(0, 0), run);
    painter_.restore();
}

void QtCanvas::moveTo(Point to)
{
    pen_ = to;
}

void QtCanvas::lineTo(Point to)
{
    painter_.save();
    painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    painter_.drawLine(QPointF(pen_.x, pen_.y), QPointF(to.x, to.y));
    painter_.restore();
    pen_ = to;
}

} // namespace platform
