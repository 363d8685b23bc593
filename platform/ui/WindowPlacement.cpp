#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

// Centres the window once more when it is first exposed. A window manager frames a window
// before it exposes it, so the frame and its title bar are known only then; before, the window
// counts as its client area alone. Moving it before it is painted keeps the move unseen.
class FrameCentring final : public QObject {
public:
    static constexpr const char* name = "frameCentring";

    explicit FrameCentring(QWidget& window) : QObject(&window), window_(window)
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
        } else if (event->type() == QEvent::Expose && watched == window_.windowHandle()
                   && window_.windowHandle()->isExposed()) {
            moveFrameToCentre(window_);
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
};

} // namespace

int availableScreenWidth(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry().width() : 0;
}

void centreOnScreen(QWidget& window)
{
    moveFrameToCentre(window);
    const bool exposed = window.windowHandle() != nullptr && window.windowHandle()->isExposed();
    if (!exposed
        && window.findChild<QObject*>(QString::fromLatin1(FrameCentring::name), Qt::FindDirectChildrenOnly) == nullptr)
        new FrameCentring(window);
}

} // namespace platform
