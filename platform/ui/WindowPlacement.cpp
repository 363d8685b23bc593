#include "platform/ui/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

int availableScreenWidth(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry().width() : 0;
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const int left = area.x() + std::max(0, (area.width() - frame.width()) / 2);
    const int top = area.y() + std::max(0, (area.height() - frame.height()) / 2);
    window.move(left, top);
}

} // namespace platform
