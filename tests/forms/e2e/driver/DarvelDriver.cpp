// The user of Darvel in the end-to-end tests, as a Qt generic plugin loaded into the real
// program with QT_QPA_GENERIC_PLUGINS=darveldriver:<folder> (QT_PLUGIN_PATH naming the folder
// above "generic"). It answers every dialog through the ui layer's dialog interface
// (test_support::DriverDialogs) and writes one line per event to <folder>/events.txt, its
// fields separated by tabs:
//   message <Information or Error> <caption> <text>
//   exception <caption> <message> <the headings of the details part, separated by ",">
//   save <title> <filter> <default extension>     answered with <folder>/save-N.<extension>
//   state <title label> <each button: its name, then " disabled" and " hidden" where so; ",">
//   press <button> [unavailable: the button is disabled or hidden, so not pressed]
//   preview <page label>                          exported (to the next save file) and closed
//   modal <class name>                            any other modal widget, closed
// Once the main window has been shown and has set itself up, it writes its state, presses the
// buttons listed in <folder>/press (one object name a line), writes the state again and closes
// the window.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "tests/support/ui/DriverDialogs.h"
#include "tests/support/ui/FirstShown.h"

namespace {

class Driver : public QObject {
public:
    explicit Driver(const QString& folder)
        : log_(folder), dialogs_(log_),
          shown_(QStringLiteral("frmTiskFormular"), [this](QWidget* window) { play(window); })
    {
        modal_.setInterval(0);
        connect(&modal_, &QTimer::timeout, this, &Driver::answerModal);
    }

private:
    void play(QWidget* window)
    {
        window_ = window;
        writeState();
        QFile presses(log_.folder() + QStringLiteral("/press"));
        if (presses.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString& line : QString::fromUtf8(presses.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                press(line.trimmed());
        }
        writeState();
        window_->close();
    }

    void press(const QString& name)
    {
        auto* button = window_->findChild<QPushButton*>(name);
        if (button == nullptr || !button->isEnabled() || button->isHidden()) {
            log_.write({QStringLiteral("press"), name, QStringLiteral("unavailable")});
            return;
        }
        log_.write({QStringLiteral("press"), name});
        modal_.start();
        button->click();
        modal_.stop();
    }

    // A print preview is exported to a PDF file and closed; any other modal widget is closed.
    void answerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        const QPointer<QWidget> shown(modal);
        auto* label = modal->findChild<QLabel*>(QStringLiteral("pageLabel"));
        auto* exportPdf = modal->findChild<QAbstractButton*>(QStringLiteral("exportPdf"));
        if (label != nullptr && exportPdf != nullptr) {
            log_.write({QStringLiteral("preview"), label->text()});
            if (exportPdf->isEnabled())
                exportPdf->click();
        } else {
            log_.write({QStringLiteral("modal"), QString::fromLatin1(modal->metaObject()->className())});
        }
        if (shown)
            shown->close();
    }

    void writeState() const
    {
        QStringList buttons;
        for (const char* name : {"btnTisk", "btnUlozit", "btnEMail", "btnKopie"}) {
            const auto* button = window_->findChild<QPushButton*>(QString::fromLatin1(name));
            QString state = QString::fromLatin1(name);
            if (!button->isEnabled())
                state += QStringLiteral(" disabled");
            if (button->isHidden())
                state += QStringLiteral(" hidden");
            buttons << state;
        }
        const auto* title = window_->findChild<QLabel*>(QStringLiteral("labNazevFormulare"));
        log_.write({QStringLiteral("state"), title->text(), buttons.join(QLatin1Char(','))});
    }

    test_support::DriverEventLog log_;
    test_support::DriverDialogs dialogs_;
    test_support::FirstShown shown_;
    QPointer<QWidget> window_;
    QTimer modal_;
};

} // namespace

class DarvelDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "darveldriver.json")

public:
    QObject* create(const QString& key, const QString& specification) override
    {
        if (key != QLatin1String("darveldriver"))
            return nullptr;
        return new Driver(specification);
    }
};

#include "DarvelDriver.moc"
