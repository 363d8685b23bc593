#include "platform/ui/WindowPlacement.h"

#include "platform/ui/FirstExposure.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

void moveFrameToCentre(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    // Qt may still hold a size that the window manager reported before the window's own last
    // resize; the move would ask for that size again.
    if (window.width() < window.minimumWidth() || window.height() < window.minimumHeight())
        window.resize(window.size().expandedTo(window.minimumSize()));
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const int left = area.x() + std::max(0, (area.width() - frame.width()) / 2);
    const int top = area.y() + std::max(0, (area.height() - frame.height()) / 2);
    window.move(left, top);
}

} // namespace

int availableScreenWidth(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry().width() : 0;
}

void centreOnScreen(QWidget& window)
{
    moveFrameToCentre(window);
    // Before the window is framed it counts as its client area alone: it is centred once more
    // with its frame, before it is painted, so that the move is not seen.
    onFirstExposure(window, [&window] { moveFrameToCentre(window); });
}

} // namespace platform
