#include "tests/support/ui/FirstShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <utility>

namespace test_support {

FirstShown::FirstShown(QString windowName, std::function<void(QWidget*)> start)
    : windowName_(std::move(windowName)), start_(std::move(start))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstShown::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Show && !window_ && object->objectName() == windowName_) {
        window_ = qobject_cast<QWidget*>(object);
        // The filter runs before the window handles the event, and the window may queue its
        // set-up while handling it.
        startAfterQueued();
    } else if (event->type() == QEvent::Expose && window_ && !exposed_ && object == window_->windowHandle()
               && window_->windowHandle()->isExposed()) {
        exposed_ = true;
        // The same for a set-up that the window queues once it is first on the screen.
        startAfterQueued();
    }
    return false;
}

void FirstShown::startAfterQueued()
{
    // A call queued from a queued call runs after the calls queued meanwhile; `start` runs
    // after the later of the two.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (++handOffs_ == 2)
                        start_(window_);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace test_support
