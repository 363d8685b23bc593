#include "printjob/Aplikace.h"

#include "platform/module/SharedModule.h"
#include "platform/ui/Display.h"
#include "platform/ui/ExceptionDetails.h"

#include <iostream>
#include <string>

namespace lentor {

std::unique_ptr<TPlocha> NactiPlochu(int& argc, char** argv)
{
    const platform::SharedModule Modul = platform::SharedModule::ofProgram(LENTOR_PLOCHA);
    return std::unique_ptr<TPlocha>(Modul.function<TVytvorPlochu>(kVytvorPlochu)(argc, argv));
}

TAplikace::TAplikace(int& argc, char** argv, TVyrobaPlochy Vyroba)
    : FArgc(argc), FArgv(argv), FObrazovka(platform::displayAvailable()), FVyroba(std::move(Vyroba))
{
}

TAplikace::~TAplikace() = default;

TPlocha& TAplikace::Plocha()
{
    if (!FPlocha)
        FPlocha = FVyroba(FArgc, FArgv);
    return *FPlocha;
}

void TAplikace::OznamChybu(const std::exception_ptr& Chyba)
{
    const std::string Text = "Výjimka " + platform::exceptionTypeName(Chyba) + ": " + platform::exceptionMessage(Chyba);
    std::cerr << "Application Error: " << Text << std::endl;
    if (!FObrazovka)
        return;
    try {
        Plocha().ZobrazChybu(Text);
    } catch (const std::exception& Jina) {
        std::cerr << "Application Error: " << Jina.what() << std::endl;
    }
}

} // namespace lentor
