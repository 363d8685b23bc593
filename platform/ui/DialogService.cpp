#include "platform/ui/DialogService.h"

#include "platform/ui/QtDialogService_p.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<DialogService*> installed{nullptr};

} // namespace

DialogService& dialogs()
{
    if (DialogService* service = installed.load())
        return *service;
    static QtDialogService qt;
    return qt;
}

ScopedDialogService::ScopedDialogService(DialogService& service) : previous_(installed.exchange(&service))
{
}

ScopedDialogService::~ScopedDialogService()
{
    installed.store(previous_);
}

} // namespace platform
