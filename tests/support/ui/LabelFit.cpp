#include "tests/support/ui/LabelFit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

namespace test_support {

namespace {

// The label's place in the window's coordinates.
QRect placeInWindow(const QWidget& label, const QWidget& window)
{
    return QRect(label.mapTo(&window, QPoint(0, 0)), label.size());
}

} // namespace

void expectLabelsShowTheirText(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const std::string name = label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"";
        SCOPED_TRACE(name);
        const QFontMetrics metrics(label->font());
        const QRect content = label->contentsRect();
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, content.width(), 100000),
                                                      Qt::TextWordWrap | int(label->alignment()), label->text());
            EXPECT_LE(needed.height(), content.height());
            EXPECT_LE(needed.width(), content.width());
        } else {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), content.width());
            EXPECT_LE(metrics.height(), content.height());
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(placeInWindow(*label, window)))
            << "placed at " << placeInWindow(*label, window).x() << "," << placeInWindow(*label, window).y() << " "
            << label->width() << "x" << label->height() << " in a window of " << window.width() << "x"
            << window.height();
    }
}

} // namespace test_support
