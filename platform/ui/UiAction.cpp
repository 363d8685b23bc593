#include "platform/ui/UiAction.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"

#include <QCoreApplication>

#include <utility>

namespace platform {

namespace {

ExceptionHandler& installedHandler()
{
    static ExceptionHandler handler;
    return handler;
}

void showInErrorBox(std::exception_ptr exception)
{
    dialogs().showMessage(MessageKind::Error, QCoreApplication::applicationName().toStdString(),
                          exceptionMessage(exception));
}

} // namespace

void setExceptionHandler(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

void runUiAction(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (...) {
        const ExceptionHandler& handler = installedHandler();
        if (handler)
            handler(std::current_exception());
        else
            showInErrorBox(std::current_exception());
    }
}

} // namespace platform
