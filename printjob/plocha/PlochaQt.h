#pragma once

#include "printjob/Plocha.h"

#include <memory>

namespace platform {
class UiApplication;
}

namespace lentor {

// The desktop through Qt: one QApplication, made at the first need, and Qt's printers over
// CUPS.
class TPlochaQt : public TPlocha {
public:
    // argc and argv must outlive the object. Makes nothing yet.
    TPlochaQt(int& argc, char** argv);
    ~TPlochaQt() override;
    TPlochaQt(const TPlochaQt&) = delete;
    TPlochaQt& operator=(const TPlochaQt&) = delete;

    void Inicializuj() override;
    std::optional<TVolbaPDF> UlozeniPDF() override;
    platform::PrinterSystem& Tiskarny() override;
    void ZobrazChybu(const std::string& Text) override;

private:
    void InicializujProTisk();

    int& FArgc;
    char** FArgv;
    std::unique_ptr<platform::UiApplication> FAplikace;
    // Goes before the application it prints through.
    std::unique_ptr<platform::PrinterSystem> FTiskarny;
};

} // namespace lentor
