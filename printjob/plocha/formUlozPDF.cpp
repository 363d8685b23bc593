#include "printjob/plocha/formUlozPDF.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/WindowPlacement.h"

#include <QFont>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace lentor {

namespace {

const platform::SaveFileRequest dlgUlozeniPDF{"", "PDF dokument (*.pdf)|*.pdf", "pdf", true};

QFont Tahoma(int Pixely)
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(Pixely);
    return Font;
}

QPushButton* Tlacitko(QDialog* Okno, const char* Jmeno, const char* Text, int Left)
{
    auto* Nove = new QPushButton(QString::fromUtf8(Text), Okno);
    Nove->setObjectName(QString::fromLatin1(Jmeno));
    Nove->setGeometry(Left, 88, 129, 33);
    return Nove;
}

} // namespace

TformUlozPDF::TformUlozPDF()
{
    setObjectName(QStringLiteral("formUlozPDF"));
    setWindowTitle(QStringLiteral("Uložení PDF souboru"));
    setFont(Tahoma(11));
    resize(582, 155);

    labPopis = new platform::Label(QStringLiteral("Zvolte, kam se má PDF soubor uložit, případně i odeslat mailem."),
                                   this, {32, 32, 368, 16}, Tahoma(13));
    labPopis->setObjectName(QStringLiteral("labPopis"));
    btnUlozit = Tlacitko(this, "btnUlozit", "Uložit", 32);
    btnUlozitAPoslat = Tlacitko(this, "btnUlozitAPoslat", "Poslat mailem", 216);
    btnZrusit = Tlacitko(this, "btnZrusit", "Zrušit", 400);
    setTabOrder(btnUlozit, btnUlozitAPoslat);
    setTabOrder(btnUlozitAPoslat, btnZrusit);

    const auto Spojit = [this](QPushButton* Zdroj, void (TformUlozPDF::*Akce)()) {
        connect(Zdroj, &QPushButton::clicked, this, [this, Akce] {
            platform::runUiAction([this, Akce] {
                (this->*Akce)();
                done(Accepted);
            });
        });
    };
    Spojit(btnUlozit, &TformUlozPDF::btnUlozitClick);
    Spojit(btnUlozitAPoslat, &TformUlozPDF::btnUlozitAPoslatClick);
    connect(btnZrusit, &QPushButton::clicked, this, [this] { done(Rejected); });
    platform::centreOnScreen(*this);
}

TformUlozPDF::~TformUlozPDF() = default;

std::string TformUlozPDF::Soubor() const
{
    return FCestaPDF.substr(ZacatekJmena());
}

std::string TformUlozPDF::Adresar() const
{
    return FCestaPDF.substr(0, ZacatekJmena());
}

void TformUlozPDF::done(int ModalResult)
{
    if (FormCloseQuery(ModalResult))
        QDialog::done(ModalResult);
}

void TformUlozPDF::keyPressEvent(QKeyEvent* Udalost)
{
    // No button cancels the window, so Escape does not reject it as in other dialogs.
    if (Udalost->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(Udalost);
}

void TformUlozPDF::btnUlozitClick()
{
    FIsMail = false;
    FCestaPDF = VyberSoubor();
}

void TformUlozPDF::btnUlozitAPoslatClick()
{
    FIsMail = true;
    FCestaPDF = VyberSoubor();
}

bool TformUlozPDF::FormCloseQuery(int ModalResult) const
{
    return ModalResult == Rejected || !FCestaPDF.empty();
}

std::string TformUlozPDF::VyberSoubor()
{
    return platform::dialogs().saveFileName(dlgUlozeniPDF).value_or(std::string());
}

std::size_t TformUlozPDF::ZacatekJmena() const
{
    const std::size_t Oddelovac = FCestaPDF.find_last_of("/\\:");
    return Oddelovac == std::string::npos ? 0 : Oddelovac + 1;
}

} // namespace lentor
