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
//   window <left> <top> <width> <height> <title> <title left> <title width>
//                                                 the window's frame; <title> "whole" when the
//                                                 title label shows its whole text inside the
//                                                 window, else "cut"; the title label's left
//                                                 edge in the window, and the width of its text
//                                                 in its font (a word-wrapped label's: its own);
//                                                 written once the window is on the screen
//   focus <widget> <active or inactive>           the window's focus widget (its object name)
//                                                 once the window is active, or after 5 s
//   key <key>                                     the key typed (see below)
// Once the main window has been shown and has set itself up, it writes its state, plays the
// lines of <folder>/press, writes the state again and closes the window. A line is a button's
// object name (the button is pressed), "window" or "focus" (the line above is written),
// "key <X key name>": the key is typed through the X server (xdotool, into the window that has
// the keyboard focus there) and the driver waits until a modal widget has been answered, or 5 s;
// "message": the driver waits until a message box or an exception dialog has been answered, or
// 30 s; "hold": it goes on handling events until <folder>/release exists, or 60 s, while the
// test looks at the window from outside.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGenericPlugin>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QWindow>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "tests/support/ui/DriverDialogs.h"
#include "tests/support/ui/FirstShown.h"

namespace {

class Driver : public QObject {
public:
    explicit Driver(const QString& folder)
        : log_(folder), dialogs_(log_, [this] { ++messages_; }),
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
                playLine(line.trimmed());
        }
        writeState();
        window_->close();
    }

    void playLine(const QString& line)
    {
        if (line == QLatin1String("window"))
            writeWindow();
        else if (line == QLatin1String("focus"))
            writeFocus();
        else if (line.startsWith(QLatin1String("key ")))
            typeKey(line.mid(4));
        else if (line == QLatin1String("message"))
            waitFor([this, seen = messages_] { return messages_ > seen; }, 30000);
        else if (line == QLatin1String("hold"))
            waitFor([this] { return QFile::exists(log_.folder() + QStringLiteral("/release")); }, 60000);
        else
            press(line);
    }

    // Handles the application's events until `done` holds or the time is up.
    static void waitFor(const std::function<bool()>& done, int milliseconds = 5000)
    {
        const QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void writeWindow() const
    {
        // A window fits its labels again when it has been framed, which shows as its first
        // exposure.
        waitFor([this] { return window_->windowHandle() != nullptr && window_->windowHandle()->isExposed(); });
        const QRect frame = window_->frameGeometry();
        const auto* title = window_->findChild<QLabel*>(QStringLiteral("labNazevFormulare"));
        const QSize needed = title->wordWrap()
            ? QSize(title->width(),
                    title->fontMetrics().boundingRect(QRect(0, 0, title->width(), 10000), Qt::TextWordWrap, title->text()).height())
            : title->fontMetrics().size(Qt::TextSingleLine, title->text());
        const bool whole = needed.width() <= title->width() && needed.height() <= title->height()
            && window_->rect().contains(title->geometry());
        log_.write({QStringLiteral("window"), QString::number(frame.x()), QString::number(frame.y()),
                    QString::number(frame.width()), QString::number(frame.height()),
                    whole ? QStringLiteral("whole") : QStringLiteral("cut"), QString::number(title->x()),
                    QString::number(needed.width())});
    }

    void writeFocus() const
    {
        waitFor([this] { return window_->isActiveWindow(); });
        const QWidget* focus = window_->focusWidget();
        log_.write({QStringLiteral("focus"), focus != nullptr ? focus->objectName() : QString(),
                    window_->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("inactive")});
    }

    void typeKey(const QString& key)
    {
        log_.write({QStringLiteral("key"), key});
        answered_ = false;
        modal_.start();
        QProcess::execute(QStringLiteral(XDOTOOL), {QStringLiteral("key"), key});
        waitFor([this] { return answered_ && QApplication::activeModalWidget() == nullptr; });
        modal_.stop();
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
        answered_ = true;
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
    bool answered_ = false;
    int messages_ = 0;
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
