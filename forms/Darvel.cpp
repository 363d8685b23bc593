// Darvel: prints, saves and mails one form job of the accounting application. The only
// argument is the path of the job's INI file.
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiApplication.h"

int main(int argc, char** argv)
{
    forms::RegistrujDruhyFormularu();
    // Qt takes no options from Darvel's command line.
    int argcQt = 1;
    char* argvQt[] = {argv[0], nullptr};
    std::optional<platform::UiApplication> aplikace;
    try {
        if (platform::displayAvailable())
            aplikace.emplace(argcQt, argvQt);
        if (argc != 2)
            throw std::runtime_error("Program vyžaduje 1 parametr");
        if (!aplikace)
            aplikace.emplace(argcQt, argvQt); // raises UiError: no display

        platform::setExceptionHandler(forms::ZobrazChybu);
        forms::TfrmTiskFormular okno(argv[1]);
        okno.show();
        return aplikace->run();
    } catch (...) {
        const std::string zprava = platform::exceptionMessage(std::current_exception());
        std::cerr << forms::NazevProgramu << ": " << zprava << '\n';
        if (aplikace)
            platform::dialogs().showMessage(platform::MessageKind::Error, forms::NazevProgramu, zprava);
        return 1;
    }
}
