#include "printjob/Aplikace.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"
#include "platform/ui/UiApplication.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace lentor {

TAplikace::TAplikace(int& argc, char** argv) : FArgc(argc), FArgv(argv), FObrazovka(platform::displayAvailable()) {}

TAplikace::~TAplikace() = default;

void TAplikace::Inicializuj()
{
    if (!FAplikace)
        FAplikace = std::make_unique<platform::UiApplication>(FArgc, FArgv);
}

void TAplikace::InicializujProTisk()
{
    if (FAplikace)
        return;
    if (!FObrazovka)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Inicializuj();
}

void TAplikace::OznamChybu(const std::exception_ptr& Chyba)
{
    const std::string Text =
        "Výjimka " + platform::exceptionTypeName(Chyba) + ": " + platform::exceptionMessage(Chyba);
    std::cerr << "Application Error: " << Text << std::endl;
    if (!FObrazovka)
        return;
    try {
        Inicializuj();
        platform::dialogs().showMessage(platform::MessageKind::Error, "Application Error", Text);
    } catch (const std::exception& Jina) {
        std::cerr << "Application Error: " << Jina.what() << std::endl;
    }
}

} // namespace lentor
