#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

void moveFrameToCentre(QWidget& window)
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

// Acts once, when the window is first exposed. A window manager frames a window before it
// exposes it, so the frame and its title bar are known only then; before, the window counts as
// its client area alone. The act runs before the window is painted.
class FirstExposure final : public QObject {
public:
    FirstExposure(QWidget& window, const char* name, std::function<void()> act)
        : QObject(&window), window_(window), act_(std::move(act))
    {
        setObjectName(QString::fromLatin1(name));
        window_.installEventFilter(this);
        watchNativeWindow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                watchNativeWindow();
        } else if (event->type() == QEvent::Expose && act_ && watched == window_.windowHandle()
                   && window_.windowHandle()->isExposed()) {
            std::exchange(act_, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    void watchNativeWindow()
    {
        if (QWindow* native = window_.windowHandle())
            native->installEventFilter(this);
    }

    QWidget& window_;
    std::function<void()> act_;
};

// The name of the centring that waits for the frame.
constexpr const char* frameCentring = "frameCentring";

bool exposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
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
    if (!exposed(window)
        && window.findChild<QObject*>(QString::fromLatin1(frameCentring), Qt::FindDirectChildrenOnly) == nullptr)
        new FirstExposure(window, frameCentring, [&window] { moveFrameToCentre(window); });
}

void whenFirstExposed(QWidget& window, std::function<void()> act)
{
    if (exposed(window))
        act();
    else
        new FirstExposure(window, "firstExposure", std::move(act));
}

} // namespace platform
