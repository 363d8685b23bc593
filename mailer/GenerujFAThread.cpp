#include "mailer/GenerujFAThread.h"

#include "platform/files/Files.h"
#include "platform/mail/Mail.h"
#include "platform/process/Process.h"
#include "platform/ui/UiThread.h"

namespace mailer {

TGenerujFAThread::~TGenerujFAThread()
{
    wait();
}

void TGenerujFAThread::run()
{
    try {
        for (;;) {
            Krok(&TGenerujFAThread::DoDalsiKrok);
            if (isInterruptionRequested())
                return;
            Krok(&TGenerujFAThread::ZpracujSestavu);
            if (isInterruptionRequested())
                return;
        }
    } catch (...) {
        // Only a user interface that is gone fails a step's hand-over: the run ends with it.
    }
}

void TGenerujFAThread::Krok(void (TGenerujFAThread::*Akce)())
{
    platform::runOnUiThread([this, Akce] {
        if (isInterruptionRequested())
            return;
        try {
            (this->*Akce)();
        } catch (...) {
            requestInterruption();
            if (FOnChyba)
                FOnChyba(*this, std::current_exception());
        }
    });
}

void TGenerujFAThread::DoDalsiKrok()
{
    if (FOnDalsiKrok)
        FOnDalsiKrok(*this);
    else
        requestInterruption();
}

void TGenerujFAThread::ZpracujSestavu()
{
    if (!platform::fileExists(FPrSestava->Adresar + FPrSestava->VystupPDF))
        GenerujPDF();
    PosliMail();
}

void TGenerujFAThread::GenerujPDF()
{
    std::vector<std::string> prikaz{FCestaWinTisk};
    for (std::string& parametr : ParametryTisku())
        prikaz.push_back(std::move(parametr));
    try {
        // Lentor's own failures do not concern the run: a PDF it did not make fails the mail.
        platform::runAndWait(prikaz);
    } catch (const platform::ProcessError&) {
        // A Lentor that cannot be started makes no PDF either.
    }
}

std::vector<std::string> TGenerujFAThread::ParametryTisku() const
{
    return {FPrSestava->Adresar + FPrSestava->VstupTXT, FTiskarna, FKodovani, "-x", FXMLSoubor};
}

void TGenerujFAThread::PosliMail()
{
    platform::sendMail({FPrSestava->Email, FPrSestava->Predmet, FPrSestava->TeloMailu,
                        FPrSestava->Adresar + FPrSestava->VystupPDF});
}

} // namespace mailer
