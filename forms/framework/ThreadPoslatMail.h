#pragma once

#include <future>
#include <memory>
#include <string>

namespace forms {

// The mail worker of "Email": hands a subject, a body and one attached file to the mail
// client's compose window on a thread of its own.
class TThreadPoslatMail {
public:
    const std::string& Subjekt() const { return FSubjekt; }
    void SetSubjekt(std::string Subjekt) { FSubjekt = std::move(Subjekt); }
    const std::string& TeloMailu() const { return FTeloMailu; }
    void SetTeloMailu(std::string TeloMailu) { FTeloMailu = std::move(TeloMailu); }
    const std::string& CestaSouboru() const { return FCestaSouboru; }
    void SetCestaSouboru(std::string CestaSouboru) { FCestaSouboru = std::move(CestaSouboru); }

    // Runs the worker's Execute on a new thread, which frees the worker when Execute returns.
    // The future is ready then; releasing it waits for the thread to end.
    [[nodiscard]] static std::future<void> Start(std::unique_ptr<TThreadPoslatMail> Vlakno);

    // The worker's body: opens the compose window with the subject, the body (given a final
    // line end when it is not empty) and the file attached, and no recipient. A failure (no
    // mail client, a missing file) is shown in an error box on the user-interface thread,
    // which the worker does not wait for; what the user does in the compose window is not
    // looked at.
    void Execute() noexcept;

private:
    std::string FSubjekt;
    std::string FTeloMailu;
    std::string FCestaSouboru;
};

} // namespace forms
