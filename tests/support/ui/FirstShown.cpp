#include "tests/support/ui/FirstShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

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
        // The filter runs before the window handles the event, and the window queues its set-up
        // while handling it; a call queued from a queued call runs after that set-up.
        QMetaObject::invokeMethod(
            this, [this] { QMetaObject::invokeMethod(this, [this] { start_(window_); }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace test_support
