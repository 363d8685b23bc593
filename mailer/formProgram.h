#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class DataGrid;
}

namespace mailer {

class TdmData;

// Posmik's main window "Rozeslani faktur mailem": the invoice list in an editable grid, the
// subject and the body of the mails, the button that starts a run ("Start") and, while it
// goes, stops it ("STOP", red), and below it where the run is ("Faktura 3 z 50"), that it
// stops or the window closes after the invoice in hand, and at its end how many invoices were
// mailed and how many were not. The window stands centred on the screen. The list is opened
// on the window's first activation; it is written back when the window is destroyed. Every
// action runs through platform::runUiAction, so its failures reach the error box and the
// window goes on.
class TformProgram : public QWidget {
public:
    // Builds the window and its data (TdmData) on the INI file (the program's argument, or
    // an empty path).
    explicit TformProgram(const std::string& CestaINI);
    // Stops a run still going (waiting for the invoice being made and mailed), then releases
    // the data, which writes the list back.
    ~TformProgram() override;

    // The run has taken its invoice number Poradi of Celkem (both from 1).
    void Prubeh(int Poradi, int Celkem);
    // The end of a run: the message "Generování PDF souborů dokončeno" with the invoices
    // mailed and not mailed, then the button back to "Start"; for a window closed during the
    // run no message, and the window closes.
    void KonecZpracovani(int Odeslano, int Neodeslano);
    // A run that a failed step ended: the failure in the error box, then the button back to
    // "Start"; a window closed during the run then closes.
    void ChybaZpracovani(std::exception_ptr Chyba, int Odeslano, int Neodeslano);

    platform::DataGrid* grdSeznamFaktur;
    QWidget* paEmail;
    QLabel* labPredmet;
    QLineEdit* edPredmet;
    QLabel* labTextMailu;
    QPlainTextEdit* memTeloMailu;
    QWidget* paTlacitka;
    QPushButton* btnStart;
    QLabel* labPrubeh;

protected:
    bool event(QEvent* Udalost) override;
    // A window closed during a run stays open until the run has ended: the invoice being
    // made and mailed is finished, no further one is taken (as by "STOP"), then it closes.
    void closeEvent(QCloseEvent* Udalost) override;

private:
    void FormCreate(const std::string& CestaINI);
    void FormActivate();
    void btnStartClick();
    void Spust();
    void Zastav();
    void Zprava(const std::string& Text);
    void KlidovyStav();
    void ZavriPoBehu();

    QString FStartText;
    QColor FStartColor;
    bool FSpusteno = false;
    bool FActivate = false;
    bool FZavrit = false; // closed during a run: closes at its end
    std::unique_ptr<TdmData> FdmData;
};

} // namespace mailer
