#include "forms/framework/ThreadPoslatMail.h"

#include "platform/mail/Mail.h"

namespace forms {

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
        // The user learns nothing of a failed mail: the compose window simply does not open.
    }
}

} // namespace forms
