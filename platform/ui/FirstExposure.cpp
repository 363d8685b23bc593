#include "platform/ui/FirstExposure.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace platform {

namespace {

bool exposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

// The actions waiting for a window's first exposure; a child of the window, gone once they ran.
class FirstExposure final : public QObject {
public:
    static constexpr const char* name = "firstExposure";

    static FirstExposure& of(QWidget& window)
    {
        auto* watcher = window.findChild<FirstExposure*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        return watcher != nullptr ? *watcher : *new FirstExposure(window);
    }

    void add(std::function<void()> action) { actions_.push_back(std::move(action)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                watchNativeWindow();
        } else if (event->type() == QEvent::Expose && watched == window_.windowHandle() && exposed(window_)) {
            window_.removeEventFilter(this);
            watched->removeEventFilter(this);
            const QPointer<FirstExposure> self(this);
            for (const std::function<void()>& action : std::exchange(actions_, {}))
                action();
            if (self)
                deleteLater();
        }
        return false;
    }

private:
    explicit FirstExposure(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QString::fromLatin1(name));
        window_.installEventFilter(this);
        watchNativeWindow();
    }

    void watchNativeWindow()
    {
        if (QWindow* native = window_.windowHandle())
            native->installEventFilter(this);
    }

    QWidget& window_;
    std::vector<std::function<void()>> actions_;
};

} // namespace

void onFirstExposure(QWidget& window, std::function<void()> action)
{
    if (!exposed(window))
        FirstExposure::of(window).add(std::move(action));
}

} // namespace platform
