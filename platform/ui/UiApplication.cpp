#include "platform/ui/UiApplication.h"

#include "platform/ui/CzechTranslation_p.h"
#include "platform/ui/UiApplication_p.h"
#include "platform/ui/UiError.h"

#include <QApplication>
#include <QThread>

#include <clocale>

namespace platform {

UiApplication::UiApplication(int& argc, char** argv)
{
    if (QCoreApplication::instance() != nullptr)
        throw UiError("Uživatelské rozhraní už je spuštěno");
    // Without a display Qt ends the process instead of failing.
    if (!displayAvailable())
        throw UiError("Grafické prostředí není k dispozici");
    application_ = std::make_unique<QApplication>(argc, argv);
    translation_ = std::make_unique<CzechTranslation>();
    // Qt takes the environment's locale; numbers that libraries read or write stay in the C form.
    std::setlocale(LC_NUMERIC, "C");
}

UiApplication::~UiApplication() = default;

int UiApplication::run()
{
    return QApplication::exec();
}

QApplication& uiApplication()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        throw UiError(noApplicationMessage);
    if (QThread::currentThread() != application->thread())
        throw UiError("Uživatelské rozhraní lze použít jen z jeho vlákna");
    return *application;
}

} // namespace platform
