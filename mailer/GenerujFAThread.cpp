#include "mailer/GenerujFAThread.h"

#include "platform/files/Files.h"
#include "platform/mail/Mail.h"
#include "platform/process/Process.h"

#include <utility>

namespace mailer {

namespace {

// The invoice and its address at the start of the invoice's errors.
std::string PopisFaktury(const TPrDalsiSestava& Sestava)
{
    return "Faktura " + Sestava.Faktura + (Sestava.Email.empty() ? ", bez adresy" : ", adresa " + Sestava.Email);
}

} // namespace

TGenerujFAThread::~TGenerujFAThread()
{
    Ukonci();
    if (FVlakno.joinable())
        FVlakno.join();
}

void TGenerujFAThread::Start()
{
    FVlakno = std::thread([this] { Execute(); });
}

void TGenerujFAThread::Ukonci()
{
    FPredani.Ukonci();
}

void TGenerujFAThread::Execute()
{
    while (Krok(&TGenerujFAThread::DoDalsiKrok) && !Terminated() && KrokVlakna(&TGenerujFAThread::ZpracujSestavu)
           && !Terminated()) {}
}

bool TGenerujFAThread::Krok(void (TGenerujFAThread::*Akce)())
{
    return FPredani.Proved([this, Akce] {
        try {
            (this->*Akce)();
        } catch (...) {
            Selhani(std::current_exception());
        }
    });
}

bool TGenerujFAThread::KrokVlakna(void (TGenerujFAThread::*Akce)())
{
    try {
        (this->*Akce)();
        return true;
    } catch (...) {
        Terminate();
        FPredani.Proved([this, chyba = std::current_exception()] { Selhani(chyba); });
        return false;
    }
}

void TGenerujFAThread::Selhani(std::exception_ptr Chyba)
{
    Terminate();
    if (FOnChyba)
        FOnChyba(*this, std::move(Chyba));
}

void TGenerujFAThread::DoDalsiKrok()
{
    if (FOnDalsiKrok)
        FOnDalsiKrok(*this);
    else
        Terminate();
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
    try {
        platform::sendMail({FPrSestava->Email, FPrSestava->Predmet, FPrSestava->TeloMailu,
                            FPrSestava->Adresar + FPrSestava->VystupPDF});
    } catch (const platform::MailError& chyba) {
        throw platform::MailError(PopisFaktury(*FPrSestava) + ": " + chyba.what());
    }
}

} // namespace mailer
