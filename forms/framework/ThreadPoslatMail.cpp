#include "forms/framework/ThreadPoslatMail.h"

#include "forms/framework/ChybovyDialog.h"
#include "platform/mail/Mail.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"
#include "platform/ui/UiThread.h"

namespace forms {

namespace {

// Shows the error box on the user-interface thread, without waiting for it: the window may be
// waiting for this worker. Where no application runs, nobody can be told.
void OznamChybu(const std::string& Zprava) noexcept
{
    try {
        platform::postToUiThread(
            [Zprava] { platform::dialogs().showMessage(platform::MessageKind::Error, NazevProgramu, Zprava); });
    } catch (...) {
    }
}

} // namespace

std::future<void> TThreadPoslatMail::Start(std::unique_ptr<TThreadPoslatMail> Vlakno)
{
    return std::async(std::launch::async, [vlakno = std::move(Vlakno)]() mutable {
        vlakno->Execute();
        vlakno.reset();
    });
}

void TThreadPoslatMail::Execute() noexcept
{
    try {
        platform::composeMail({"", FSubjekt, FTeloMailu, FCestaSouboru});
    } catch (...) {
        OznamChybu(platform::exceptionMessage(std::current_exception()));
    }
}

} // namespace forms
