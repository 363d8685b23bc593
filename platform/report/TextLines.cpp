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

std::vector<std::string> textLines(std::string_view text, const ReportFont& font, double width, bool wordWrap)
{
    needApplication();
    const QFont qfont = qFont(font);
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    std::vector<std::string> lines;
    const QStringList paragraphs = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split('\n');
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, qfont);
        layout.setTextOption(option);
        layout.beginLayout();
        bool empty = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(0.0, width));
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed().toStdString());
            empty = false;
        }
        layout.endLayout();
        if (empty)
            lines.emplace_back();
    }
    return lines;
}

double lineHeight(const ReportFont& font)
{
    needApplication();
    return QFontMetricsF(qFont(font)).lineSpacing();
}

} // namespace platform
