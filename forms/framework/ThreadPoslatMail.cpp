#include "forms/framework/ThreadPoslatMail.h"

#include <thread>

#include "platform/mail/Mail.h"

namespace forms {

void TThreadPoslatMail::Start(std::unique_ptr<TThreadPoslatMail> Vlakno)
{
    std::thread([vlakno = std::move(Vlakno)] { vlakno->Execute(); }).detach();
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
