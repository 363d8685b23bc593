#include "printjob/plocha/PlochaQt.h"

#include "printjob/plocha/formUlozPDF.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UiApplication.h"

#include <cstdlib>

namespace lentor {

TPlochaQt::TPlochaQt(int& argc, char** argv) : FArgc(argc), FArgv(argv)
{
}

TPlochaQt::~TPlochaQt() = default;

void TPlochaQt::Inicializuj()
{
    if (!FAplikace)
        FAplikace = std::make_unique<platform::UiApplication>(FArgc, FArgv);
}

void TPlochaQt::InicializujProTisk()
{
    if (FAplikace)
        return;
    if (!platform::displayAvailable())
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Inicializuj();
}

std::optional<TVolbaPDF> TPlochaQt::UlozeniPDF()
{
    Inicializuj();
    TformUlozPDF formUlozPDF;
    if (formUlozPDF.exec() != QDialog::Accepted)
        return std::nullopt;
    return TVolbaPDF{formUlozPDF.Soubor(), formUlozPDF.Adresar(), formUlozPDF.IsMail()};
}

platform::PrinterSystem& TPlochaQt::Tiskarny()
{
    if (!FTiskarny)
        FTiskarny = platform::qtPrinterSystem([this] { InicializujProTisk(); });
    return *FTiskarny;
}

void TPlochaQt::ZobrazChybu(const std::string& Text)
{
    Inicializuj();
    platform::dialogs().showMessage(platform::MessageKind::Error, "Application Error", Text);
}

} // namespace lentor
