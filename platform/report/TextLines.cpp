#include "platform/report/TextLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/report/ReportError.h"

namespace platform {

namespace {

void needApplication()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw ReportError("Sestavu nelze připravit: uživatelské rozhraní není spuštěno");
}

// Appends the lines of a piece of a paragraph between forced breaks; none is a paragraph end.
void appendLines(std::vector<TextLine>& lines, const QString& piece, const QFont& font, double width, bool wordWrap)
{
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(piece, font);
    layout.setTextOption(option);
    layout.beginLayout();
    bool empty = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        QString text = piece.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines.push_back({text.toStdString(), false});
        empty = false;
    }
    layout.endLayout();
    if (empty)
        lines.push_back({{}, false});
}

} // namespace

QFont qFont(const ReportFont& font)
{
    QFont result(QString::fromStdString(font.name));
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize))));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

std::vector<TextLine> textLines(std::string_view text, const ReportFont& font, double width, bool wordWrap)
{
    needApplication();
    const QFont qfont = qFont(font);
    std::vector<TextLine> lines;
    QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    all.replace("\r\n", "\n").replace('\r', '\n');
    const QStringList paragraphs = all.split('\n');
    for (const QString& paragraph : paragraphs) {
        QStringList pieces = paragraph.split(QChar::LineSeparator);
        const bool open = pieces.size() > 1 && pieces.back().isEmpty();
        if (open)
            pieces.removeLast();
        for (const QString& piece : pieces)
            appendLines(lines, piece, qfont, width, wordWrap);
        lines.back().paragraphEnd = !open;
    }
    return lines;
}

double textWidth(std::string_view text, const ReportFont& font)
{
    double widest = 0;
    const QFontMetricsF metrics(qFont(font));
    for (const TextLine& line : textLines(text, font, 0, false))
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line.text)));
    return widest;
}

double lineHeight(const ReportFont& font, std::optional<double> lineSpacing)
{
    needApplication();
    const QFontMetricsF metrics(qFont(font));
    return lineSpacing ? std::max(1.0, metrics.height() + *lineSpacing) : metrics.lineSpacing();
}

} // namespace platform
