#include "platform/ui/Clipboard.h"

#include "platform/ui/UiError.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <thread>

namespace {

class ClipboardTest : public test_support::UiApplicationTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(ClipboardTest, HoldsTheTextSet)
{
    QGuiApplication::clipboard()->setText("předchozí obsah");
    platform::setClipboardText(GetParam());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GetParam());
    EXPECT_EQ(platform::clipboardText(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, ClipboardTest, ::testing::Values(
    "/home/účetní/Přiznání k dani z příjmů.xml",
    "první řádek\ndruhý řádek",
    ""));

using ClipboardThreadTest = test_support::UiApplicationTest;

TEST_F(ClipboardThreadTest, RefusesAnotherThread)
{
    platform::setClipboardText("beze změny");
    std::string error;
    std::thread worker([&] {
        try {
            platform::setClipboardText("z jiného vlákna");
        } catch (const platform::UiError& refusal) {
            error = refusal.what();
        }
    });
    worker.join();
    EXPECT_EQ(error, "Uživatelské rozhraní lze použít jen z jeho vlákna");
    EXPECT_EQ(platform::clipboardText(), "beze změny");
}

} // namespace
