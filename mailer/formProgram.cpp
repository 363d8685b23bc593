#include "mailer/formProgram.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mailer/CestaSeznamu.h"
#include "mailer/dmData.h"
#include "platform/datagrid/DataGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/WindowPlacement.h"

namespace mailer {

namespace {

QFont Pismo(const char* rodina, int pixely, bool tucne = false)
{
    QFont font(QString::fromLatin1(rodina));
    font.setPixelSize(pixely);
    font.setBold(tucne);
    return font;
}

QLabel* Popisek(QWidget* panel, const char* jmeno, const char* text, int left, int top)
{
    auto* popisek = new QLabel(QString::fromUtf8(text), panel);
    popisek->setObjectName(QString::fromLatin1(jmeno));
    popisek->move(left, top);
    popisek->adjustSize();
    return popisek;
}

std::string Souhrn(int Odeslano, int Neodeslano)
{
    return "Odesláno faktur: " + std::to_string(Odeslano) + "\nNeodesláno faktur: " + std::to_string(Neodeslano);
}

// The caption's colour while the button is enabled; a disabled button keeps the style's.
void NastavBarvuTextu(QPushButton* tlacitko, const QColor& barva)
{
    QPalette paleta = tlacitko->palette();
    paleta.setColor(QPalette::Active, QPalette::ButtonText, barva);
    paleta.setColor(QPalette::Inactive, QPalette::ButtonText, barva);
    tlacitko->setPalette(paleta);
}

} // namespace

TformProgram::TformProgram(const std::string& CestaINI)
{
    setObjectName(QStringLiteral("formProgram"));
    setWindowTitle(QStringLiteral("Rozeslani faktur mailem"));
    setFont(Pismo("Tahoma", 11));
    resize(804, 567);

    grdSeznamFaktur = new platform::DataGrid(this);
    grdSeznamFaktur->setObjectName(QStringLiteral("grdSeznamFaktur"));
    paEmail = new QWidget(this);
    paEmail->setObjectName(QStringLiteral("paEmail"));
    paEmail->setFixedHeight(271);
    auto* okno = new QVBoxLayout(this);
    okno->setContentsMargins(0, 0, 0, 0);
    okno->setSpacing(0);
    okno->addWidget(grdSeznamFaktur);
    okno->addWidget(paEmail);

    labPredmet = Popisek(paEmail, "labPredmet", "Predmet", 16, 18);
    edPredmet = new QLineEdit(paEmail);
    edPredmet->setObjectName(QStringLiteral("edPredmet"));
    edPredmet->setGeometry(16, 32, 617, 21);
    labTextMailu = Popisek(paEmail, "labTextMailu", "Text e-mailu", 16, 69);
    memTeloMailu = new QPlainTextEdit(paEmail);
    memTeloMailu->setObjectName(QStringLiteral("memTeloMailu"));
    memTeloMailu->setGeometry(16, 88, 617, 177);
    memTeloMailu->setFont(Pismo("Courier New", 15));
    memTeloMailu->setTabChangesFocus(true);

    paTlacitka = new QWidget(paEmail);
    paTlacitka->setObjectName(QStringLiteral("paTlacitka"));
    paTlacitka->setFixedWidth(155);
    auto* panel = new QHBoxLayout(paEmail);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addStretch();
    panel->addWidget(paTlacitka);
    btnStart = new QPushButton(QStringLiteral("Start"), paTlacitka);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setGeometry(29, 98, 97, 73);
    btnStart->setFont(Pismo("Tahoma", 16, true));
    connect(btnStart, &QPushButton::clicked, this, [this] { platform::runUiAction([this] { btnStartClick(); }); });
    labPrubeh = new QLabel(paTlacitka);
    labPrubeh->setObjectName(QStringLiteral("labPrubeh"));
    labPrubeh->setGeometry(8, 180, 139, 85);
    labPrubeh->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labPrubeh->setWordWrap(true);
    platform::centreOnScreen(*this);

    FormCreate(CestaINI);
}

TformProgram::~TformProgram()
{
    FdmData->UkonciVlakno();
    grdSeznamFaktur->setDataSource(nullptr);
    FdmData.reset();
}

void TformProgram::FormCreate(const std::string& CestaINI)
{
    FdmData = std::make_unique<TdmData>(*this, CestaINI);
}

bool TformProgram::event(QEvent* Udalost)
{
    const bool zpracovano = QWidget::event(Udalost);
    if (Udalost->type() == QEvent::WindowActivate)
        platform::runUiAction([this] { FormActivate(); });
    // A desktop that keeps the focus where it is shows the window without activating it: the
    // list is then opened right after the window is first shown.
    if (Udalost->type() == QEvent::Show && !FActivate)
        QMetaObject::invokeMethod(
            this, [this] { platform::runUiAction([this] { FormActivate(); }); }, Qt::QueuedConnection);
    return zpracovano;
}

void TformProgram::closeEvent(QCloseEvent* Udalost)
{
    if (FSpusteno) {
        FZavrit = true;
        Zastav();
        Udalost->ignore();
        return;
    }
    FdmData->UkonciVlakno();
    QWidget::closeEvent(Udalost);
}

void TformProgram::FormActivate()
{
    if (FActivate)
        return;
    FActivate = true;
    grdSeznamFaktur->setDataSource(&FdmData->dsSeznamFaktur);
    platform::runUiAction([this] { FdmData->cdsSeznamFaktur.Open(); });
    grdSeznamFaktur->resync();
}

void TformProgram::btnStartClick()
{
    if (FSpusteno)
        Zastav();
    else
        Spust();
}

void TformProgram::Spust()
{
    const std::string predmet = edPredmet->text().toStdString();
    const std::string telo = memTeloMailu->toPlainText().toStdString();
    if (JePrazdny(predmet)) {
        Zprava("Musíte vyplnit predmet emailu");
        return;
    }
    if (JePrazdny(telo)) {
        Zprava("Musíte vyplnit telo emailu");
        return;
    }
    FSpusteno = true;
    FStartText = btnStart->text();
    FStartColor = btnStart->palette().color(QPalette::ButtonText);
    btnStart->setText(QStringLiteral("STOP"));
    NastavBarvuTextu(btnStart, Qt::red);
    labPrubeh->clear();
    FdmData->Generuj(predmet, telo);
}

// The invoice in hand is made and mailed; the button waits meanwhile, saying so below.
void TformProgram::Zastav()
{
    FdmData->UkonciZpracovani();
    btnStart->setEnabled(false);
    const QString konec = FZavrit ? QStringLiteral("Po této faktuře se okno zavře")
                                  : QStringLiteral("Po této faktuře se rozesílání zastaví");
    const QString prubeh = labPrubeh->text().section(QLatin1Char('\n'), 0, 0);
    labPrubeh->setText(prubeh.isEmpty() ? konec : prubeh + QLatin1Char('\n') + konec);
}

void TformProgram::Prubeh(int Poradi, int Celkem)
{
    labPrubeh->setText(QStringLiteral("Faktura %1 z %2").arg(Poradi).arg(Celkem));
}

void TformProgram::KonecZpracovani(int Odeslano, int Neodeslano)
{
    labPrubeh->setText(QString::fromStdString(Souhrn(Odeslano, Neodeslano)));
    if (!FZavrit)
        Zprava("Generování PDF souborů dokončeno\n\n" + Souhrn(Odeslano, Neodeslano));
    KlidovyStav();
    ZavriPoBehu();
}

void TformProgram::ChybaZpracovani(std::exception_ptr Chyba, int Odeslano, int Neodeslano)
{
    labPrubeh->setText(QString::fromStdString(Souhrn(Odeslano, Neodeslano)));
    platform::runUiAction([&] { std::rethrow_exception(Chyba); });
    platform::runUiAction([this] { grdSeznamFaktur->resync(); });
    KlidovyStav();
    ZavriPoBehu();
}

void TformProgram::ZavriPoBehu()
{
    // Closed from the event loop: the run's last step, which calls this, is over by then.
    if (FZavrit)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TformProgram::Zprava(const std::string& Text)
{
    platform::dialogs().showMessage(platform::MessageKind::Information,
                                    QCoreApplication::applicationName().toStdString(), Text);
}

void TformProgram::KlidovyStav()
{
    FSpusteno = false;
    btnStart->setText(FStartText);
    NastavBarvuTextu(btnStart, FStartColor);
    btnStart->setEnabled(true);
}

} // namespace mailer
