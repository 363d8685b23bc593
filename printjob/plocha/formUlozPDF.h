#pragma once

#include <QDialog>

#include <cstddef>
#include <string>

#include "platform/ui/Label.h"

class QKeyEvent;
class QPushButton;

namespace lentor {

// The modal dialog "Uložení PDF souboru" that asks where to save the PDF and whether to mail
// it afterwards. "Uložit" and "Poslat mailem" each ask for the path in a save dialog
// (platform::dialogs()) and close the window with QDialog::Accepted once a path is chosen; a
// cancelled save dialog leaves the window open. "Zrušit" and the close box close it with
// QDialog::Rejected; Escape does nothing. Show it with exec().
class TformUlozPDF : public QDialog {
public:
    // Builds the window, centred on the screen; nothing is chosen yet.
    TformUlozPDF();
    ~TformUlozPDF() override;

    // True when the path was chosen through "Poslat mailem".
    bool IsMail() const { return FIsMail; }
    // The chosen file's name: the path after its last "/", "\" or ":"; empty while none is
    // chosen.
    std::string Soubor() const;
    // The chosen file's folder: the path up to and including that separator; empty when the
    // path has none.
    std::string Adresar() const;

    // Closes the window with the result, unless FormCloseQuery refuses.
    void done(int ModalResult) override;

protected:
    void keyPressEvent(QKeyEvent* Udalost) override;

private:
    void btnUlozitClick();
    void btnUlozitAPoslatClick();
    // The window may close with Rejected always, with any other result once a path is chosen.
    bool FormCloseQuery(int ModalResult) const;
    // The path chosen in the save dialog, empty when it was cancelled.
    std::string VyberSoubor();
    std::size_t ZacatekJmena() const;

    platform::Label* labPopis;
    QPushButton* btnUlozit;
    QPushButton* btnUlozitAPoslat;
    QPushButton* btnZrusit;

    bool FIsMail = false;
    std::string FCestaPDF;
};

} // namespace lentor
