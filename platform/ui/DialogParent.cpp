#include "platform/ui/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace platform {

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && !window->isMinimized()
            && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            return window;
    }
    return nullptr;
}

int execDialog(QDialog& dialog)
{
    const QPointer<QWidget> parent = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    if (parent != nullptr && parent->isVisible())
        parent->activateWindow();
    return result;
}

} // namespace platform
