#include "platform/printer/PrinterSystem.h"

#include "platform/printer/DeferredPrinterSystem.h"

namespace platform {

namespace {

PrinterSystem* installed = nullptr;

} // namespace

PrinterSystem& printers()
{
    if (installed == nullptr)
        throw PrinterError("Tiskárny nejsou připraveny");
    return *installed;
}

ScopedPrinterSystem::ScopedPrinterSystem(PrinterSystem& system) : previous_(installed)
{
    installed = &system;
}

ScopedPrinterSystem::~ScopedPrinterSystem()
{
    installed = previous_;
}

PrinterSystem& DeferredPrinterSystem::system()
{
    if (system_ == nullptr)
        system_ = &make_();
    return *system_;
}

} // namespace platform
