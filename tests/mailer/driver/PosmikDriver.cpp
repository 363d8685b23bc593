// The user of Posmik in the end-to-end tests, as a Qt generic plugin loaded into the real
// program with QT_QPA_GENERIC_PLUGINS=posmikdriver:<folder> (QT_PLUGIN_PATH naming the folder
// above "generic"). It answers every dialog through the ui layer's dialog interface
// (test_support::DriverDialogs) and writes one line per event to <folder>/events.txt, its
// fields separated by tabs:
//   message <Information or Error> <caption> <text>
//   press <the button's caption when pressed>
//   state <the button's caption> <its text colour> <the grid's current row from 1> <rows>
//   progress <the text below the button> <the button enabled or disabled> <the text fits or
//            is cut>
//   close
// Once the main window has been shown and has opened its list, it plays <folder>/script, one
// command a line, fields separated by tabs, then closes the window:
//   subject <text>        types the subject
//   body <text>           types the body ("\n" in the text stands for a line end)
//   row <n>               selects row n of the grid
//   tick <n>              selects row n and flips its check box "Vyber"
//   press                 presses the button; when that starts a run, waits for the message
//                         that ends it
//   start                 presses the button to start a run and goes on while it runs
//   await-end             waits for the message that ends the run going
//   await-file <path>     waits, up to a minute, until the file exists
//   touch <path>          makes the file
//   close                 closes the window
//   progress              writes the progress line
//   stop-at-row <n>       during the next run, presses the button at once when the grid's
//                         current row turns to n (the press is handled between two steps)
//   close-at-row <n>      the same, closing the window instead
//   state                 writes the state line
//   active                waits, up to 30 seconds, until the window manager has made the window
//                         the active one
//   key <keys>            types the keys through the X server (xdotool, into the window that
//                         has the keyboard focus there), then lets the program take them
//   focus                 writes the focused widget, the grid's current cell and its text, and
//                         whether the window is the active one:
//     focus <object name, or "editor" for the grid's cell editor> <row> <column> <text>
//           <active or inactive>
//   cells <title>         writes, for each row, the text that the grid shows in the column and
//                         its alignment: cell <text> <left or right>
//   columns               writes a line for each column of the grid, then whether the grid
//                         scrolls sideways:
//     column <title> <fits or cut>  "fits" when the column is wide enough for each of its
//                                   texts with the cell's margins
//     scroll <shown or none>        the grid's horizontal scroll bar
#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QFontMetrics>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "tests/support/ui/DriverDialogs.h"
#include "tests/support/ui/FirstShown.h"

namespace {

class Driver : public QObject {
public:
    explicit Driver(const QString& folder)
        : log_(folder), dialogs_(log_, [this] { messageShown(); }),
          shown_(QStringLiteral("formProgram"), [this](QWidget* window) { start(window); })
    {
    }

private:
    void start(QWidget* window)
    {
        window_ = window;
        button_ = window_->findChild<QPushButton*>(QStringLiteral("btnStart"));
        grid_ = window_->findChild<QTableView*>(QStringLiteral("grdSeznamFaktur"));
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { rowChanged(current.row()); });
        QFile script(log_.folder() + QStringLiteral("/script"));
        if (script.open(QIODevice::ReadOnly | QIODevice::Text))
            commands_ = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        next();
    }

    // Plays commands until one has to wait for the end of a run; the last one closes the window.
    void next()
    {
        while (!commands_.isEmpty()) {
            const QStringList command = commands_.takeFirst().split(QLatin1Char('\t'));
            if (!play(command))
                return;
        }
        window_->close();
    }

    // Runs one command; false when the script waits for a run to end.
    bool play(const QStringList& command)
    {
        const QString& name = command[0];
        const QString argument = command.value(1);
        if (name == QLatin1String("subject")) {
            window_->findChild<QLineEdit*>(QStringLiteral("edPredmet"))->setText(argument);
        } else if (name == QLatin1String("body")) {
            QString body = argument;
            body.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            window_->findChild<QPlainTextEdit*>(QStringLiteral("memTeloMailu"))->setPlainText(body);
        } else if (name == QLatin1String("row")) {
            grid_->setCurrentIndex(grid_->model()->index(argument.toInt() - 1, 1));
        } else if (name == QLatin1String("tick")) {
            QAbstractItemModel* model = grid_->model();
            const QModelIndex cell = model->index(argument.toInt() - 1, vyberColumn());
            grid_->setCurrentIndex(cell);
            const bool ticked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(cell, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else if (name == QLatin1String("stop-at-row")) {
            stopAtRow_ = argument.toInt() - 1;
        } else if (name == QLatin1String("close-at-row")) {
            closeAtRow_ = argument.toInt() - 1;
        } else if (name == QLatin1String("state")) {
            writeState();
        } else if (name == QLatin1String("progress")) {
            writeProgress();
        } else if (name == QLatin1String("start")) {
            log_.write({QStringLiteral("press"), button_->text()});
            button_->click();
            writeState();
        } else if (name == QLatin1String("await-end")) {
            if (running()) {
                waiting_ = true;
                return false;
            }
        } else if (name == QLatin1String("await-file")) {
            const QDeadlineTimer deadline(60000);
            while (!QFile::exists(argument) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } else if (name == QLatin1String("touch")) {
            QFile file(argument);
            file.open(QIODevice::WriteOnly);
        } else if (name == QLatin1String("close")) {
            log_.write({QStringLiteral("close")});
            window_->close();
        } else if (name == QLatin1String("columns")) {
            writeColumns();
        } else if (name == QLatin1String("active")) {
            waitActive();
        } else if (name == QLatin1String("key")) {
            typeKeys(argument);
        } else if (name == QLatin1String("focus")) {
            writeFocus();
        } else if (name == QLatin1String("cells")) {
            writeCells(argument);
        } else if (name == QLatin1String("press")) {
            const bool wasRunning = running();
            log_.write({QStringLiteral("press"), button_->text()});
            button_->click();
            if (!wasRunning && running()) {
                writeState();
                waiting_ = true;
                return false;
            }
        }
        return true;
    }

    int column(const QString& title) const
    {
        const QAbstractItemModel* model = grid_->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == title)
                return column;
        return -1;
    }

    int vyberColumn() const { return column(QStringLiteral("Vyber")); }

    // The keys go through the X server; the program takes them from its event loop.
    static void typeKeys(const QString& keys)
    {
        QProcess::execute(QStringLiteral(XDOTOOL),
                          {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), keys});
        const QDeadlineTimer settled(300);
        while (!settled.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void waitActive() const
    {
        const QDeadlineTimer deadline(30000);
        while (!window_->isActiveWindow() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void writeFocus() const
    {
        const QWidget* focus = QApplication::focusWidget();
        QString name = focus != nullptr ? focus->objectName() : QString();
        if (focus != nullptr && focus->parentWidget() == grid_->viewport())
            name = QStringLiteral("editor");
        const QModelIndex current = grid_->currentIndex();
        log_.write({QStringLiteral("focus"), name, QString::number(current.row() + 1),
                    QString::number(current.column() + 1), current.data().toString(),
                    window_->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("inactive")});
    }

    void writeCells(const QString& title) const
    {
        const QAbstractItemModel* model = grid_->model();
        const int shown = column(title);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, shown);
            const auto alignment = Qt::Alignment::fromInt(cell.data(Qt::TextAlignmentRole).toInt());
            log_.write({QStringLiteral("cell"), cell.data().toString(),
                        alignment.testFlag(Qt::AlignRight) ? QStringLiteral("right") : QStringLiteral("left")});
        }
    }

    bool running() const { return button_->text() == QLatin1String("STOP"); }

    // As a click during a step: handled once the step is over, before the next one.
    void rowChanged(int row)
    {
        if (!running())
            return;
        if (row == stopAtRow_) {
            stopAtRow_ = -1;
            QMetaObject::invokeMethod(
                button_,
                [this] {
                    log_.write({QStringLiteral("press"), button_->text()});
                    button_->click();
                },
                Qt::QueuedConnection);
        } else if (row == closeAtRow_) {
            closeAtRow_ = -1;
            QMetaObject::invokeMethod(
                window_,
                [this] {
                    log_.write({QStringLiteral("close")});
                    window_->close();
                },
                Qt::QueuedConnection);
        }
    }

    // A message during a run ends it: the window is idle once the message's step is over.
    void messageShown()
    {
        if (!waiting_)
            return;
        waiting_ = false;
        QTimer::singleShot(0, this, &Driver::next);
    }

    void writeColumns() const
    {
        const QAbstractItemModel* model = grid_->model();
        const QFontMetrics metrics(grid_->font());
        const int margins = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
        for (int column = 0; column < model->columnCount(); ++column) {
            int widest = 0;
            for (int row = 0; row < model->rowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
            const bool fits = widest + margins <= grid_->columnWidth(column);
            log_.write({QStringLiteral("column"), model->headerData(column, Qt::Horizontal).toString(),
                        fits ? QStringLiteral("fits") : QStringLiteral("cut")});
        }
        log_.write({QStringLiteral("scroll"),
                    grid_->horizontalScrollBar()->isVisible() ? QStringLiteral("shown") : QStringLiteral("none")});
    }

    void writeProgress() const
    {
        const auto* label = window_->findChild<QLabel*>(QStringLiteral("labPrubeh"));
        const QRect room = label->contentsRect();
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        const bool fits = needed.width() <= room.width() && needed.height() <= room.height();
        log_.write({QStringLiteral("progress"), label->text(),
                    button_->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                    fits ? QStringLiteral("fits") : QStringLiteral("cut")});
    }

    void writeState() const
    {
        const QColor colour = button_->palette().color(QPalette::ButtonText);
        log_.write({QStringLiteral("state"), button_->text(), colour.name(),
                    QString::number(grid_->currentIndex().row() + 1), QString::number(grid_->model()->rowCount())});
    }

    test_support::DriverEventLog log_;
    test_support::DriverDialogs dialogs_;
    test_support::FirstShown shown_;
    QPointer<QWidget> window_;
    QPointer<QPushButton> button_;
    QPointer<QTableView> grid_;
    QStringList commands_;
    int stopAtRow_ = -1;
    int closeAtRow_ = -1;
    bool waiting_ = false;
};

} // namespace

class PosmikDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "posmikdriver.json")

public:
    QObject* create(const QString& key, const QString& specification) override
    {
        if (key != QLatin1String("posmikdriver"))
            return nullptr;
        return new Driver(specification);
    }
};

#include "PosmikDriver.moc"
