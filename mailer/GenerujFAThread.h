#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mailer/PrDalsiSestava.h"
#include "mailer/PredaniKroku.h"

namespace mailer {

// The worker of one run. Per invoice it calls onDalsiKrok on the user-interface thread
// (TPredaniKroku) and waits; that chooses the next invoice (PrSestava) or ends the run by
// Terminate(). Then the worker itself makes the invoice's PDF with Lentor unless it exists and
// mails it, touching nothing but the invoice, so that the window goes on painting and
// answering meanwhile. A step that fails ends the run: the worker terminates itself and hands
// the failure to onChyba on the user-interface thread; a mail that fails is a MailError
// beginning with the invoice and its address ("Faktura 2024-002, adresa a@b.cz: "). Ukonci
// ends the run from outside without a further step. A finished worker is not started again.
//
// The thread is a std::thread: its join waits until the thread has ended completely, its
// thread-local data released, where QThread::wait returns before that.
class TGenerujFAThread {
public:
    using TNotifyEvent = std::function<void(TGenerujFAThread& Sender)>;
    using TChybaEvent = std::function<void(TGenerujFAThread& Sender, std::exception_ptr Chyba)>;

    TGenerujFAThread() = default;
    // Ukonci, then waits for the thread's end, that is for the invoice being made and mailed.
    // On the user-interface thread, outside onDalsiKrok and onChyba.
    ~TGenerujFAThread();
    TGenerujFAThread(const TGenerujFAThread&) = delete;
    TGenerujFAThread& operator=(const TGenerujFAThread&) = delete;

    // Starts the thread (Execute); once only.
    void Start();
    // Tells the thread to end after the step that runs now.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // Ends the run on the user-interface thread, outside onDalsiKrok and onChyba: no further
    // step runs, and a worker waiting for its next step ends without it.
    void Ukonci();

    void SetOnDalsiKrok(TNotifyEvent OnDalsiKrok) { FOnDalsiKrok = std::move(OnDalsiKrok); }
    void SetOnChyba(TChybaEvent OnChyba) { FOnChyba = std::move(OnChyba); }
    const std::string& Tiskarna() const { return FTiskarna; }
    void SetTiskarna(std::string Tiskarna) { FTiskarna = std::move(Tiskarna); }
    const TPrDalsiSestava* PrSestava() const { return FPrSestava.get(); }
    void SetPrSestava(std::unique_ptr<TPrDalsiSestava> PrSestava) { FPrSestava = std::move(PrSestava); }
    const std::string& Kodovani() const { return FKodovani; }
    void SetKodovani(std::string Kodovani) { FKodovani = std::move(Kodovani); }
    const std::string& CestaWinTisk() const { return FCestaWinTisk; }
    void SetCestaWinTisk(std::string CestaWinTisk) { FCestaWinTisk = std::move(CestaWinTisk); }
    const std::string& XMLSoubor() const { return FXMLSoubor; }
    void SetXMLSoubor(std::string XMLSoubor) { FXMLSoubor = std::move(XMLSoubor); }

private:
    // The steps in turn until the thread is told to terminate or Ukonci comes.
    void Execute();
    // Runs the step on the user-interface thread and waits for it; false when Ukonci came
    // first. A failure of the step stops the thread and goes to onChyba.
    bool Krok(void (TGenerujFAThread::*Akce)());
    // Runs the step on this thread; false when it failed. The failure stops the thread and
    // goes to onChyba on the user-interface thread.
    bool KrokVlakna(void (TGenerujFAThread::*Akce)());
    void Selhani(std::exception_ptr Chyba);
    void DoDalsiKrok();
    void ZpracujSestavu();
    void GenerujPDF();
    std::vector<std::string> ParametryTisku() const;
    void PosliMail();

    TNotifyEvent FOnDalsiKrok;
    TChybaEvent FOnChyba;
    std::string FTiskarna;
    std::unique_ptr<TPrDalsiSestava> FPrSestava;
    std::string FKodovani;
    std::string FCestaWinTisk;
    std::string FXMLSoubor;
    TPredaniKroku FPredani;
    std::atomic<bool> FTerminated = false;
    std::thread FVlakno;
};

} // namespace mailer
