#pragma once

#include <QWidget>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/Label.h"

class QPushButton;

namespace forms {

class TSpravaFormAbstract;

// Darvel's main window for one form job: the form's title and the buttons "Tisk formuláře",
// "Uložit", "Email" and "Kopie dat", which drive the handler of the job's form kind.
// Every action runs through platform::runUiAction, so its errors reach the program's error
// dialog and the window goes on.
class TfrmTiskFormular : public QWidget {
public:
    // Builds the window and the handler of the form kind named by the INI file (the program's
    // argument, as given); no data is read yet. When that fails the error is shown and the
    // window stays without a handler: its buttons then raise an error.
    explicit TfrmTiskFormular(std::string CestaINI);
    // Waits for the mail hand-offs of "Email" still under way and shows their failures.
    ~TfrmTiskFormular() override;

    // A new client dataset owned by the window; it lives as long as the window.
    platform::ClientDataSet& PridejDataSet();

    // The controls, for the handler to set up.
    QPushButton* btnTisk;
    QPushButton* btnUlozit;
    QPushButton* btnEMail;
    platform::Label* labNazevFormulare;
    platform::Label* labPoznamka;
    platform::Label* labTextPoznamky;
    QPushButton* btnKopie;

protected:
    bool event(QEvent* Udalost) override;

private:
    void FormCreate();
    void FormActivate();
    // Centres the window again once its labels fit their texts, gives the focus to the first
    // control and asks the desktop to activate the window.
    void PoPrvnimZobrazeni();
    std::string NactiTypFormulare();
    TSpravaFormAbstract& SpravaForm();
    void btnTiskClick();
    void btnUlozitClick();
    void btnEMailClick();
    void btnKopieClick();

    // The handler goes before the datasets it refers to.
    std::vector<std::unique_ptr<platform::ClientDataSet>> FDataSety;
    std::unique_ptr<TSpravaFormAbstract> FSpravaForm;
    std::string FCestaINI;
    std::string FTypFormulare;
    bool FNastaveno = false;
    bool FZobrazeno = false;
    // The mail workers of "Email"; each press drops those that have ended. Declared last, they
    // go first: the window waits for a hand-off under way, so closing it loses no mail.
    std::vector<std::future<void>> FVlaknaPosty;
};

} // namespace forms
