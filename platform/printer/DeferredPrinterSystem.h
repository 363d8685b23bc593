#pragma once

#include "platform/printer/PrinterSystem.h"

#include <functional>
#include <utility>

namespace platform {

// A printer system made at its first use: each call goes to the system that `make` gives,
// asked at the first call and kept; when `make` raises, the call raises and the next one asks
// again. For a program that loads its printing only when it prints.
class DeferredPrinterSystem : public PrinterSystem {
public:
    explicit DeferredPrinterSystem(std::function<PrinterSystem&()> make) : make_(std::move(make)) {}

    std::vector<std::string> printerNames() override { return system().printerNames(); }
    std::size_t currentPrinter() override { return system().currentPrinter(); }
    void selectPrinter(std::int64_t index) override { system().selectPrinter(index); }
    std::optional<PrintDialogChoice> printDialog() override { return system().printDialog(); }
    Canvas& beginDocument(const std::string& title) override { return system().beginDocument(title); }
    void newPage() override { system().newPage(); }
    void endDocument() override { system().endDocument(); }

private:
    PrinterSystem& system();

    std::function<PrinterSystem&()> make_;
    PrinterSystem* system_ = nullptr;
};

} // namespace platform
