#pragma once

#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mailer/PrDalsiSestava.h"

namespace mailer {

// The worker of one run. It only paces the run: each of its steps runs on the user-interface
// thread (platform::runOnUiThread) while the worker waits. Per invoice it calls onDalsiKrok,
// which chooses the next invoice (PrSestava) or ends the run by requestInterruption(), then
// makes the invoice's PDF with Lentor unless it exists and mails it. A step that fails ends
// the run: the worker asks itself to stop and hands the failure to onChyba. Once stopping is
// asked for, no further step runs. A finished worker is not started again.
class TGenerujFAThread : public QThread {
public:
    using TNotifyEvent = std::function<void(TGenerujFAThread& Sender)>;
    using TChybaEvent = std::function<void(TGenerujFAThread& Sender, std::exception_ptr Chyba)>;

    // Waits for the thread's end: destroy a started worker only once it has been asked to stop.
    ~TGenerujFAThread() override;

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

protected:
    // Execute: the steps in turn until the thread is asked to stop.
    void run() override;

private:
    // Runs the step on the user-interface thread unless stopping was asked for; a failure of
    // the step stops the thread and goes to onChyba.
    void Krok(void (TGenerujFAThread::*Akce)());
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
};

} // namespace mailer
