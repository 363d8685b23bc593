// Posmik: mails the ticked invoices of the accounting application's invoice list, each as the
// PDF that Lentor makes of its print job. The only argument is the path of the INI file.
#include <iostream>

#include "mailer/formProgram.h"
#include "platform/ui/ExceptionDetails.h"
#include "platform/ui/UiApplication.h"

int main(int argc, char** argv)
{
    // Qt takes no options from Posmik's command line.
    int argcQt = 1;
    char* argvQt[] = {argv[0], nullptr};
    try {
        platform::UiApplication aplikace(argcQt, argvQt);
        mailer::TformProgram okno(argc > 1 ? argv[1] : "");
        okno.show();
        return aplikace.run();
    } catch (...) {
        std::cerr << "Posmik: " << platform::exceptionMessage(std::current_exception()) << '\n';
        return 1;
    }
}
