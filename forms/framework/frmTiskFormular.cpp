#include "forms/framework/frmTiskFormular.h"

#include <QEvent>
#include <QFont>
#include <QPushButton>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "forms/framework/FactorySpravaForm.h"
#include "forms/framework/ParametrINI.h"
#include "forms/framework/SpravaFormAbstract.h"
#include "forms/framework/ThreadPoslatMail.h"
#include "platform/files/Files.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WindowPlacement.h"

namespace forms {

namespace {

const platform::SaveFileRequest dlgUlozXML{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};

QFont Tahoma(int pixely, bool tucne = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixely);
    font.setBold(tucne);
    return font;
}

QPushButton* Tlacitko(QWidget* okno, const char* jmeno, const char* text, int left, int top)
{
    auto* tlacitko = new QPushButton(QString::fromUtf8(text), okno);
    tlacitko->setObjectName(QString::fromLatin1(jmeno));
    tlacitko->setGeometry(left, top, 97, 41);
    // Return presses the button that has the focus, as Space does.
    tlacitko->setAutoDefault(true);
    return tlacitko;
}

platform::Label* Popisek(QWidget* okno, const char* jmeno, const char* text, const QRect& misto, const QFont& font,
                         bool zalamovat = false)
{
    auto* popisek = new platform::Label(QString::fromUtf8(text), okno, misto, font, zalamovat);
    popisek->setObjectName(QString::fromLatin1(jmeno));
    return popisek;
}

void Hotovo()
{
    platform::dialogs().showMessage(platform::MessageKind::Information, "Informace", "HOTOVO");
}

} // namespace

TfrmTiskFormular::TfrmTiskFormular(std::string CestaINI) : FCestaINI(std::move(CestaINI))
{
    setObjectName(QStringLiteral("frmTiskFormular"));
    setWindowTitle(QStringLiteral("Tiskový formulář"));
    setFont(Tahoma(11));
    resize(385, 280);

    btnTisk = Tlacitko(this, "btnTisk", "Tisk formuláře", 64, 112);
    btnUlozit = Tlacitko(this, "btnUlozit", "Uložit", 264, 81);
    btnEMail = Tlacitko(this, "btnEMail", "Email", 264, 128);
    labNazevFormulare = Popisek(this, "labNazevFormulare", "Zkouška názvu formuláře", {24, 24, 178, 19}, Tahoma(16));
    labPoznamka = Popisek(this, "labPoznamka", "Poznámka:", {24, 192, 91, 19}, Tahoma(16, true));
    labTextPoznamky = Popisek(this, "labTextPoznamky",
                              "Cesta k uloženému souboru se automaticky ukládá do schránky, ze které jí můžete "
                              "vložit do formuláře pomocí CTRL+ V",
                              {24, 217, 317, 48}, Tahoma(13), true);
    btnKopie = Tlacitko(this, "btnKopie", "Kopie dat", 264, 175);
    setTabOrder(btnTisk, btnUlozit);
    setTabOrder(btnUlozit, btnEMail);
    setTabOrder(btnEMail, btnKopie);

    const auto spojit = [this](QPushButton* tlacitko, void (TfrmTiskFormular::*akce)()) {
        connect(tlacitko, &QPushButton::clicked, this,
                [this, akce] { platform::runUiAction([&] { (this->*akce)(); }); });
    };
    spojit(btnTisk, &TfrmTiskFormular::btnTiskClick);
    spojit(btnUlozit, &TfrmTiskFormular::btnUlozitClick);
    spojit(btnEMail, &TfrmTiskFormular::btnEMailClick);
    spojit(btnKopie, &TfrmTiskFormular::btnKopieClick);
    platform::centreOnScreen(*this);

    platform::runUiAction([this] { FormCreate(); });
}

TfrmTiskFormular::~TfrmTiskFormular()
{
    // The hand-offs still under way end first; the failures they reported are shown then.
    FVlaknaPosty.clear();
    platform::runPostedSteps();
}

platform::ClientDataSet& TfrmTiskFormular::PridejDataSet()
{
    FDataSety.push_back(std::make_unique<platform::ClientDataSet>());
    return *FDataSety.back();
}

bool TfrmTiskFormular::event(QEvent* Udalost)
{
    const bool zpracovano = QWidget::event(Udalost);
    if (Udalost->type() == QEvent::WindowActivate)
        FormActivate();
    // A desktop that keeps the focus where it is shows the window without activating it: the
    // set-up then runs right after the window is first shown.
    if (Udalost->type() == QEvent::Show && !FZobrazeno) {
        FZobrazeno = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FormActivate();
                PoPrvnimZobrazeni();
            },
            Qt::QueuedConnection);
    }
    return zpracovano;
}

void TfrmTiskFormular::PoPrvnimZobrazeni()
{
    platform::centreOnScreen(*this);
    // The first control of the tab order that takes the focus: "Tisk formuláře" unless the
    // kind disabled it.
    if (focusWidget() == nullptr)
        focusNextChild();
    activateWindow();
}

void TfrmTiskFormular::FormCreate()
{
    TFactorySpravaForm& registr = TFactorySpravaForm::Instance();
    FTypFormulare = NactiTypFormulare();
    FSpravaForm = registr.CreateSpravaForm(FTypFormulare, FCestaINI, *this);
}

void TfrmTiskFormular::FormActivate()
{
    // Only the first activation sets the window up; a window without a handler has shown why.
    if (FNastaveno || !FSpravaForm)
        return;
    FNastaveno = true;
    bool nastaveno = false;
    platform::runUiAction([this, &nastaveno] {
        FSpravaForm->ZpracujINI();
        FSpravaForm->NastavFormular();
        nastaveno = true;
    });
    // A failed set-up leaves the design, except that a kind without a filing offers no save.
    if (!nastaveno)
        FSpravaForm->NastavTlacitkaZapisu();
}

std::string TfrmTiskFormular::NactiTypFormulare()
{
    const TParametrINI parametr(FCestaINI);
    return parametr.TypFormulare();
}

TSpravaFormAbstract& TfrmTiskFormular::SpravaForm()
{
    if (!FSpravaForm)
        throw std::runtime_error("Formulář nelze použít, protože se jej nepodařilo spustit");
    return *FSpravaForm;
}

void TfrmTiskFormular::btnTiskClick()
{
    SpravaForm().Tisk();
}

void TfrmTiskFormular::btnUlozitClick()
{
    TSpravaFormAbstract& sprava = SpravaForm();
    sprava.OverNactenaData();
    if (const std::optional<std::string> soubor = platform::dialogs().saveFileName(dlgUlozXML)) {
        platform::setClipboardText(*soubor);
        sprava.Uloz(*soubor);
    }
    Hotovo();
}

void TfrmTiskFormular::btnEMailClick()
{
    TSpravaFormAbstract& sprava = SpravaForm();
    sprava.OverNactenaData();
    const std::string cesta = platform::programFolder() + FTypFormulare + ".xml";
    sprava.Uloz(cesta);
    auto vlakno = std::make_unique<TThreadPoslatMail>();
    vlakno->SetSubjekt(sprava.SubjektMailu());
    vlakno->SetTeloMailu(sprava.TeloMailu());
    vlakno->SetCestaSouboru(cesta);
    std::erase_if(FVlaknaPosty, [](const std::future<void>& predchozi) {
        return predchozi.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    FVlaknaPosty.push_back(TThreadPoslatMail::Start(std::move(vlakno)));
}

void TfrmTiskFormular::btnKopieClick()
{
    TSpravaFormAbstract& sprava = SpravaForm();
    sprava.OverNactenaData();
    sprava.KopieDat();
    Hotovo();
}

} // namespace forms
