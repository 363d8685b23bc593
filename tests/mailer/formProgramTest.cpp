// Posmik's window in this process: its controls, the refusals of "Start", opening the invoice
// list and writing it back when the window goes.
#include "mailer/formProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/datagrid/DataGrid.h"
#include "platform/datagrid/DataSetModel.h"
#include "platform/dataset/DataPacket.h"
#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/LabelFit.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace mailer {
namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::RecordedDialog;
using test_support::writeBytes;

const std::string list = std::string(TEST_FIXTURES) + "/seznam.xml";

class FormProgramTest : public test_support::UiApplicationTest {
protected:
    // An INI file naming the list `name` in the test folder, a complete path.
    fs::path iniFor(const std::string& name) const
    {
        const fs::path ini = dir_ / "posmik.ini";
        writeBytes(ini, "[Start]\r\nCestaMORVAK=\r\nSestavy=" + (dir_ / name).string() + "\r\n");
        return ini;
    }

    // The window on the INI file, after its first activation.
    void open(const fs::path& ini)
    {
        window_ = std::make_unique<TformProgram>(ini.string());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window_.get(), &activate);
    }

    platform::DataSetModel& model() const { return window_->grdSeznamFaktur->dataSetModel(); }

    void select(int row) const { window_->grdSeznamFaktur->setCurrentIndex(model().index(row, 1)); }

    void tick(int row) const
    {
        window_->grdSeznamFaktur->setCurrentIndex(model().index(row, 0));
        ASSERT_TRUE(model().setData(model().index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // What xmllint reads at the XPath in the file, without the line end it adds.
    std::string xpath(const fs::path& file, const std::string& path) const
    {
        const fs::path out = dir_ / "xpath.txt";
        EXPECT_EQ(platform::runAndWait({"/bin/sh", "-c", "\"$0\" --xpath \"$1\" \"$2\" > \"$3\"", XMLLINT, path,
                                        file.string(), out.string()}),
                  0);
        std::string value = readBytes(out);
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    test_support::ScriptedDialogs dialogs_;
    std::unique_ptr<TformProgram> window_;
};

TEST_F(FormProgramTest, ControlsCaptionsFontsAndPlaces)
{
    fs::copy_file(list, dir_ / "seznam.xml");
    open(iniFor("seznam.xml"));
    window_->show();
    window_->layout()->activate();

    EXPECT_EQ(window_->windowTitle(), "Rozeslani faktur mailem");
    EXPECT_EQ(window_->size(), QSize(804, 567));
    EXPECT_EQ(window_->font().family(), "Tahoma");
    EXPECT_EQ(window_->font().pixelSize(), 11);

    const struct {
        QWidget* control;
        QRect place;  // in its parent
    } places[] = {
        {window_->grdSeznamFaktur, {0, 0, 804, 296}},  {window_->paEmail, {0, 296, 804, 271}},
        {window_->edPredmet, {16, 32, 617, 21}},       {window_->memTeloMailu, {16, 88, 617, 177}},
        {window_->paTlacitka, {649, 0, 155, 271}},     {window_->btnStart, {29, 98, 97, 73}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    test_support::expectLabelsShowTheirText(*window_);
    EXPECT_EQ(window_->labPredmet->pos(), QPoint(16, 18));
    EXPECT_EQ(window_->labPredmet->text(), "Predmet");
    EXPECT_EQ(window_->labTextMailu->pos(), QPoint(16, 69));
    EXPECT_EQ(window_->labTextMailu->text(), "Text e-mailu");
    EXPECT_EQ(window_->paTlacitka->parentWidget(), window_->paEmail);
    EXPECT_EQ(window_->btnStart->parentWidget(), window_->paTlacitka);

    EXPECT_EQ(window_->btnStart->text(), "Start");
    EXPECT_EQ(window_->btnStart->font().family(), "Tahoma");
    EXPECT_EQ(window_->btnStart->font().pixelSize(), 16);
    EXPECT_TRUE(window_->btnStart->font().bold());
    EXPECT_EQ(window_->memTeloMailu->font().family(), "Courier New");
    EXPECT_EQ(window_->memTeloMailu->font().pixelSize(), 15);
    // Fontconfig finds a face for each family; the memo's covers Czech.
    EXPECT_FALSE(QFontInfo(window_->memTeloMailu->font()).family().isEmpty());
    EXPECT_TRUE(QFontMetrics(window_->memTeloMailu->font()).inFont(QChar(0x010D)));
    EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(FormProgramTest, ListIsShownInTheGridWithEveryColumn)
{
    fs::copy_file(list, dir_ / "seznam.xml");
    open(iniFor("seznam.xml"));

    ASSERT_EQ(model().rowCount(), 5);
    std::vector<std::string> headers;
    for (int column = 0; column < model().columnCount(); ++column)
        headers.push_back(model().headerData(column, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Vyber", "Soubor", "Faktura", "EMail", "Odberatel", "Castka"}));
    EXPECT_EQ(model().index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model().index(1, 4).data().toString(), "Eva Černá");
    EXPECT_EQ(model().index(0, 5).data().toString(), "1\u00A0250,50 Kč");
    EXPECT_EQ(model().index(0, 5).data(Qt::EditRole).toString(), "1250,5");
    EXPECT_EQ(window_->grdSeznamFaktur->currentIndex().row(), 0);
    EXPECT_TRUE(dialogs_.calls().empty());
}

// A desktop that keeps the focus elsewhere shows the window without activating it: the list is
// opened right after the showing, once, and a later activation keeps the grid as it is.
TEST_F(FormProgramTest, ShowingWithoutActivationOpensTheListOnce)
{
    fs::copy_file(list, dir_ / "seznam.xml");
    window_ = std::make_unique<TformProgram>(iniFor("seznam.xml").string());
    QShowEvent shown;
    QCoreApplication::sendEvent(window_.get(), &shown);
    EXPECT_EQ(model().rowCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(model().rowCount(), 5);

    select(3);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window_.get(), &activate);
    EXPECT_EQ(model().rowCount(), 5);
    EXPECT_EQ(window_->grdSeznamFaktur->currentIndex().row(), 3);
    EXPECT_TRUE(dialogs_.calls().empty());
}

struct RefusalCase {
    const char* label;
    const char* subject;
    const char* body;
    const char* message;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.label; }

class FormProgramRefusalTest : public FormProgramTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FormProgramRefusalTest, StartIsRefusedAndNoRunBegins)
{
    fs::copy_file(list, dir_ / "seznam.xml");
    open(iniFor("seznam.xml"));
    window_->edPredmet->setText(QString::fromUtf8(GetParam().subject));
    window_->memTeloMailu->setPlainText(QString::fromUtf8(GetParam().body));

    dialogs_.acceptMessage();
    window_->btnStart->click();
    EXPECT_EQ(dialogs_.calls(), (std::vector<RecordedDialog>{RecordedDialog::message(
                                    platform::MessageKind::Information, programName, GetParam().message)}));
    EXPECT_EQ(window_->btnStart->text(), "Start");
    EXPECT_FALSE(fs::exists(dir_ / "InfoPDF.XML"));
}

INSTANTIATE_TEST_SUITE_P(Rows, FormProgramRefusalTest, ::testing::Values(
    RefusalCase{"NoSubject", "", "Dobrý den", "Musíte vyplnit predmet emailu"},
    RefusalCase{"BlankSubject", "   ", "Dobrý den", "Musíte vyplnit predmet emailu"},
    RefusalCase{"BothBlankSubjectFirst", " \t ", "  \n  ", "Musíte vyplnit predmet emailu"},
    RefusalCase{"NoBody", "Faktura", "", "Musíte vyplnit telo emailu"},
    RefusalCase{"BlankLinesOnly", "Faktura", "\n \t\n", "Musíte vyplnit telo emailu"}),
    [](const auto& info) { return std::string(info.param.label); });

struct OpenFailureCase {
    const char* label;
    std::optional<std::string> ini;   // "@" stands for the test folder; none: no INI file
    std::optional<std::string> list;  // the bytes of "seznam.xml"; none: no such file
    const char* error;                // empty: any message naming the list file
};

void PrintTo(const OpenFailureCase& row, std::ostream* out) { *out << row.label; }

class FormProgramOpenFailureTest : public FormProgramTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(FormProgramOpenFailureTest, ErrorIsShownAndTheGridStaysEmpty)
{
    const fs::path ini = dir_ / "posmik.ini";
    if (GetParam().ini) {
        std::string text = *GetParam().ini;
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, dir_.string());
        writeBytes(ini, text);
    }
    if (GetParam().list)
        writeBytes(dir_ / "seznam.xml", *GetParam().list);

    dialogs_.acceptMessage();
    open(ini);
    ASSERT_EQ(dialogs_.calls().size(), 1u);
    const RecordedDialog& shown = dialogs_.calls()[0];
    EXPECT_EQ(shown.kind, platform::MessageKind::Error);
    if (*GetParam().error != '\0')
        EXPECT_EQ(shown.text, GetParam().error);
    else
        EXPECT_NE(shown.text.find((dir_ / "seznam.xml").string()), std::string::npos) << shown.text;
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 0);
    EXPECT_EQ(window_->btnStart->text(), "Start");

    // Nothing is written in place of a list that could not be read.
    window_.reset();
    EXPECT_EQ(fs::exists(dir_ / "seznam.xml"), GetParam().list.has_value());
    if (GetParam().list) {
        EXPECT_EQ(readBytes(dir_ / "seznam.xml"), *GetParam().list);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormProgramOpenFailureTest, ::testing::Values(
    OpenFailureCase{"NoIniFile", std::nullopt, std::nullopt, "Není zadán soubor s daty"},
    OpenFailureCase{"EmptyKeys", "[Start]\r\nCestaMORVAK=\r\nSestavy=\r\n", std::nullopt, "Není zadán soubor s daty"},
    OpenFailureCase{"NoStartSection", "[Jine]\r\nSestavy=seznam.xml\r\n", std::nullopt, "Není zadán soubor s daty"},
    OpenFailureCase{"MissingList", "[Start]\r\nCestaMORVAK=@\r\nSestavy=seznam.xml\r\n", std::nullopt, ""},
    OpenFailureCase{"TruncatedList", "[Start]\r\nCestaMORVAK=@\r\nSestavy=seznam.xml\r\n",
                    "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>", ""},
    OpenFailureCase{"NotAList", "[Start]\r\nCestaMORVAK=\r\nSestavy=@\\seznam.xml\r\n", "Vyber;Soubor;Faktura\r\n", ""}),
    [](const auto& info) { return std::string(info.param.label); });

enum class Written { Unchanged, Xml, Binary };

struct WriteBackCase {
    const char* label;
    const char* name;
    bool tick;        // tick row 3 in the grid
    bool leaveRow;    // then select row 1, which posts row 3
    bool deleteFile;  // the list's file goes while the window is open
    Written written;
};

void PrintTo(const WriteBackCase& row, std::ostream* out) { *out << row.label; }

class FormProgramWriteBackTest : public FormProgramTest, public ::testing::WithParamInterface<WriteBackCase> {};

TEST_P(FormProgramWriteBackTest, ListIsWrittenBackWhenTheWindowGoes)
{
    const fs::path file = dir_ / GetParam().name;
    fs::copy_file(list, file);
    open(iniFor(GetParam().name));
    ASSERT_EQ(model().rowCount(), 5);
    if (GetParam().tick)
        tick(2);
    if (GetParam().leaveRow)
        select(0);
    if (GetParam().deleteFile)
        fs::remove(file);
    window_.reset();
    EXPECT_TRUE(dialogs_.calls().empty());

    switch (GetParam().written) {
    case Written::Unchanged:
        EXPECT_EQ(readBytes(file), readBytes(list));
        break;
    case Written::Xml:
        EXPECT_EQ(readBytes(file).rfind("<?xml", 0), 0u);
        EXPECT_EQ(xpath(file, "string(/DATAPACKET/ROWDATA/ROW[3]/@Vyber)"), GetParam().tick ? "TRUE" : "FALSE");
        EXPECT_EQ(xpath(file, "string(/DATAPACKET/ROWDATA/ROW[2]/@Odberatel)"), "Eva Černá");
        EXPECT_EQ(xpath(file, "count(/DATAPACKET/ROWDATA/ROW)"), "5");
        break;
    case Written::Binary: {
        // The binary packet begins with its signature 0xBDE01996, least significant byte first.
        EXPECT_EQ(readBytes(file).substr(0, 4), "\x96\x19\xE0\xBD");
        const platform::DataPacket packet = platform::readPacketFile(file.string());
        ASSERT_EQ(packet.rows.size(), 5u);
        EXPECT_EQ(packet.rows[2][0], platform::Variant(GetParam().tick));
        EXPECT_EQ(packet.rows[1][4], platform::Variant(std::string("Eva Černá")));
        break;
    }
    }
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind('.', 0), std::string::npos)
            << "a temporary file stayed: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Rows, FormProgramWriteBackTest, ::testing::Values(
    WriteBackCase{"TickInXmlList", "seznam.xml", true, true, false, Written::Xml},
    WriteBackCase{"TickInUpperCaseXmlList", "SEZNAM.XML", true, true, false, Written::Xml},
    WriteBackCase{"TickInCdsList", "seznam.cds", true, true, false, Written::Binary},
    WriteBackCase{"TickInListWithoutExtension", "seznam", true, true, false, Written::Binary},
    WriteBackCase{"TickStillBeingEditedIsDropped", "seznam.cds", true, false, false, Written::Unchanged},
    WriteBackCase{"NothingChanged", "seznam.cds", false, true, false, Written::Unchanged},
    WriteBackCase{"FileGoneWhileOpen", "seznam.dat", false, false, true, Written::Binary}),
    [](const auto& info) { return std::string(info.param.label); });

// A user who closes the window while the run's end message is open: a message box runs an
// event loop of its own, in which the window manager's close arrives.
class CloseDuringMessage final : public platform::DialogService {
public:
    explicit CloseDuringMessage(QWidget& window) : window_(window) {}

    void showMessage(platform::MessageKind, const std::string&, const std::string& text) override
    {
        messages_.push_back(text);
        window_.close();
        shownAfterClose_ = window_.isVisible();
    }
    std::optional<std::string> saveFileName(const platform::SaveFileRequest&) override { return std::nullopt; }
    void showException(const std::string&, const std::string& message, const std::string&) override
    {
        messages_.push_back(message);
    }

    const std::vector<std::string>& messages() const { return messages_; }
    bool shownAfterClose() const { return shownAfterClose_; }

private:
    QWidget& window_;
    std::vector<std::string> messages_;
    bool shownAfterClose_ = false;
    platform::ScopedDialogService installed_{*this};
};

// The run ends at once (no ticked invoice from row 5 down) with its end message; the window
// closed meanwhile stays until the run has ended, then closes by itself.
TEST_F(FormProgramTest, WindowClosedDuringTheEndMessageClosesOnceTheRunHasEnded)
{
    fs::copy_file(list, dir_ / "seznam.xml");
    open(iniFor("seznam.xml"));
    window_->show();
    select(4);
    window_->edPredmet->setText("Faktura");
    window_->memTeloMailu->setPlainText("V příloze faktura.");
    CloseDuringMessage user(*window_);
    window_->btnStart->click();

    const QDeadlineTimer timeout(10000);
    while (window_->isVisible() && !timeout.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(user.messages(),
              (std::vector<std::string>{"Generování PDF souborů dokončeno\n\nOdesláno faktur: 0\nNeodesláno faktur: 0"}));
    EXPECT_TRUE(user.shownAfterClose());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->btnStart->text(), "Start");
}

} // namespace
} // namespace mailer
