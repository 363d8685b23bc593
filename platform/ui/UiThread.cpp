#include "platform/ui/UiThread.h"

#include "platform/ui/UiAction.h"
#include "platform/ui/UiApplication_p.h"
#include "platform/ui/UiError.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <utility>

namespace platform {

void runOnUiThread(const std::function<void()>& step)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        throw UiError(noApplicationMessage);
    if (QThread::currentThread() == application->thread()) {
        step();
        return;
    }
    std::exception_ptr failure;
    const bool queued = QMetaObject::invokeMethod(
        application,
        [&] {
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (!queued)
        throw UiError(noApplicationMessage);
    if (failure)
        std::rethrow_exception(failure);
}

void postToUiThread(std::function<void()> step)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr
        || !QMetaObject::invokeMethod(
            application, [step = std::move(step)] { runUiAction(step); }, Qt::QueuedConnection))
        throw UiError(noApplicationMessage);
}

void runPostedSteps()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(application, QEvent::MetaCall);
}

} // namespace platform
