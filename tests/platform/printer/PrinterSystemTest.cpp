#include "platform/printer/PrinterSystem.h"

#include "platform/printer/DeferredPrinterSystem.h"
#include "platform/printer/RecordingPrinterSystem.h"
#include "tests/platform/printer/CupsQueue.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPrinterInfo>

#include <algorithm>
#include <cstdlib>
#include <memory>

using platform::PrinterError;

namespace {

template <typename Action>
void expectPrinterError(Action action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(PrinterSystemTest, NoneIsInUseUntilOneIsInstalled)
{
    expectPrinterError([] { platform::printers(); }, "Tiskárny nejsou připraveny");

    platform::RecordingPrinterSystem outer({{"A"}, 0, 600, 600, {}});
    platform::RecordingPrinterSystem inner({{"B"}, 0, 600, 600, {}});
    {
        const platform::ScopedPrinterSystem first(outer);
        {
            const platform::ScopedPrinterSystem second(inner);
            EXPECT_EQ(&platform::printers(), &inner);
        }
        EXPECT_EQ(&platform::printers(), &outer);
    }
    expectPrinterError([] { platform::printers(); }, "Tiskárny nejsou připraveny");
}

// The system behind is asked for at the first call, not before, and once; every call reaches
// it. A failure to make it fails the call and leaves the next call to ask again.
TEST(DeferredPrinterSystemTest, MakesTheSystemAtTheFirstCallAndPassesEveryCallOn)
{
    platform::RecordingPrinterSystem recorded({{"A", "B"}, 1, 600, 600, {}});
    int asked = 0;
    platform::DeferredPrinterSystem deferred([&]() -> platform::PrinterSystem& {
        if (++asked == 1)
            throw PrinterError("Tiskárny nelze načíst");
        return recorded;
    });
    EXPECT_EQ(asked, 0);
    expectPrinterError([&] { deferred.printerNames(); }, "Tiskárny nelze načíst");

    EXPECT_EQ(deferred.printerNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(deferred.currentPrinter(), 1u);
    deferred.selectPrinter(0);
    recorded.confirmPrintDialog({1, 2});
    EXPECT_EQ(deferred.printDialog(), (platform::PrintDialogChoice{1, 2}));
    platform::Canvas& canvas = deferred.beginDocument("faktura.txt");
    canvas.textOut({10, 20}, "x");
    deferred.newPage();
    deferred.endDocument();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(recorded.events(), (std::vector<platform::PrinterEvent>{
                                     platform::PrinterEvent::selectPrinter(0), platform::PrinterEvent::printDialog(),
                                     platform::PrinterEvent::beginDocument(1, "faktura.txt"),
                                     platform::PrinterEvent::textOut({10, 20}, "x"), platform::PrinterEvent::newPage(),
                                     platform::PrinterEvent::endDocument()}));
}

// The Qt printers against what CUPS itself lists, with one raw queue of the test's own where
// the scheduler runs.
class QtPrinterSystemTest : public test_support::UiApplicationTest {
protected:
    void SetUp() override
    {
        if (printer_test::cupsRunning())
            queue_ = std::make_unique<printer_test::CupsQueue>("printer_list");
    }

    void TearDown() override { ::unsetenv("PRINTER"); }

    // The queue's index in the list, from 0; skips the test where CUPS does not run.
    std::size_t queueIndex()
    {
        if (!queue_)
            return 0;
        return static_cast<std::size_t>(queue_->number() - 1);
    }

    const printer_test::CupsLock lock_;
    std::unique_ptr<printer_test::CupsQueue> queue_;
    int prepared_ = 0;
    const std::unique_ptr<platform::PrinterSystem> system_ = platform::qtPrinterSystem([this] { ++prepared_; });
};

TEST_F(QtPrinterSystemTest, ListsThePrintersAsCupsDoesInByteOrder)
{
    EXPECT_EQ(system_->printerNames(), printer_test::cupsPrinterNames());
    EXPECT_GT(prepared_, 0) << "Qt was used before prepare";
}

TEST_F(QtPrinterSystemTest, TheDefaultPrinterIsCupsDefault)
{
    if (!queue_)
        GTEST_SKIP() << "cupsd cannot be started here";
    ::setenv("PRINTER", queue_->name().c_str(), 1);
    EXPECT_EQ(system_->currentPrinter(), queueIndex());
}

TEST_F(QtPrinterSystemTest, NumbersOutsideTheListAreRefused)
{
    const std::string count = std::to_string(system_->printerNames().size());
    expectPrinterError([this] { system_->selectPrinter(-1); },
                       "Tiskárna číslo 0 neexistuje (počet tiskáren: " + count + ")");
    expectPrinterError([&] { system_->selectPrinter(std::stoll(count)); },
                       "Tiskárna číslo " + std::to_string(std::stoll(count) + 1) + " neexistuje (počet tiskáren: " + count
                           + ")");
}

TEST_F(QtPrinterSystemTest, PagesNeedADocument)
{
    expectPrinterError([this] { system_->newPage(); }, "Žádný dokument se netiskne");
    expectPrinterError([this] { system_->endDocument(); }, "Žádný dokument se netiskne");
}

TEST_F(QtPrinterSystemTest, ThePrintDialogCanBeCancelledOrConfirmed)
{
    if (!queue_)
        GTEST_SKIP() << "cupsd cannot be started here";
    system_->selectPrinter(static_cast<std::int64_t>(queueIndex()));
    {
        const test_support::ModalAnswer cancel([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
        EXPECT_EQ(system_->printDialog(), std::nullopt);
    }
    {
        const test_support::ModalAnswer confirm([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
        EXPECT_EQ(system_->printDialog(), (platform::PrintDialogChoice{queueIndex(), 1}));
    }
}

// A system with printers but no default one (common with CUPS) opens the print dialog on the
// first printer of the list; "the current printer" stays an error there.
TEST_F(QtPrinterSystemTest, WithoutADefaultPrinterThePrintDialogOpensOnTheFirst)
{
    if (!queue_)
        GTEST_SKIP() << "cupsd cannot be started here";
    ::unsetenv("LPDEST");
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this system has a default printer";
    expectPrinterError([this] { system_->currentPrinter(); }, "Není nastavena výchozí tiskárna");
    const std::string first = system_->printerNames().front();
    const test_support::ModalAnswer confirm([&](QWidget& dialog) {
        const auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        EXPECT_EQ(printers->currentText().toStdString(), first);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(system_->printDialog(), (platform::PrintDialogChoice{0, 1}));
}

} // namespace
