#include "platform/ui/UiThread.h"

#include "platform/ui/UiApplication_p.h"
#include "platform/ui/UiError.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>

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

} // namespace platform
