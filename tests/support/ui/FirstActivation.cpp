#include "tests/support/ui/FirstActivation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace test_support {

FirstActivation::FirstActivation(QString windowName, std::function<void(QWidget*)> start)
    : windowName_(std::move(windowName)), start_(std::move(start))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstActivation::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !window_ && object->objectName() == windowName_) {
        window_ = qobject_cast<QWidget*>(object);
        QTimer::singleShot(0, this, [this] { start_(window_); });
    }
    return false;
}

} // namespace test_support
