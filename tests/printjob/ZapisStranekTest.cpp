#include "printjob/ZapisStranek.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using lentor::TZapisStranek;

namespace {

// A page told apart by its width; 0 for a page not drawn on.
std::unique_ptr<platform::Metafile> Page(int width)
{
    return width == 0 ? nullptr : std::make_unique<platform::Metafile>(width, 1);
}

// Each test runs with the pages written on a thread of their own and as they are handed on.
class ZapisStranekTest : public ::testing::TestWithParam<bool> {};

TEST_P(ZapisStranekTest, WritesThePagesInTheOrderGiven)
{
    std::vector<int> written;
    TZapisStranek zapis(
        [&written](std::unique_ptr<platform::Metafile> page) { written.push_back(page ? page->width() : 0); },
        GetParam());
    for (int width : {1, 2, 0, 4, 5, 6, 7, 8, 9, 10})
        zapis.Pridej(Page(width));
    zapis.Dokonci();
    EXPECT_EQ(written, (std::vector<int>{1, 2, 0, 4, 5, 6, 7, 8, 9, 10}));
    zapis.Pridej(Page(11));
    zapis.Dokonci();
    EXPECT_EQ(written.back(), 11);
}

// The page that fails ends the writing: no page after it is written, and the calls that
// follow raise its failure.
TEST_P(ZapisStranekTest, AFailedPageEndsTheWritingAndIsRaisedAfter)
{
    std::vector<int> written;
    TZapisStranek zapis(
        [&written](std::unique_ptr<platform::Metafile> page) {
            if (page->width() == 3)
                throw std::runtime_error("disk full");
            written.push_back(page->width());
        },
        GetParam());
    int given = 0;
    try {
        for (int width = 1; width <= 1000; ++width) {
            zapis.Pridej(Page(width));
            given = width;
        }
        FAIL() << "the failure was not raised while the pages were given";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    // Without a thread the failing page's own call raises it; with one a later call does.
    if (GetParam())
        EXPECT_GE(given, 3);
    else
        EXPECT_EQ(given, 2);
    EXPECT_LT(given, 1000);
    try {
        zapis.Dokonci();
        FAIL() << "the failure was not raised at the end";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(written, (std::vector<int>{1, 2}));
}

// Going with pages still waiting ends the thread without writing them all.
TEST_P(ZapisStranekTest, GoesWithPagesWaiting)
{
    std::vector<int> written;
    {
        TZapisStranek zapis([&written](std::unique_ptr<platform::Metafile> page) { written.push_back(page->width()); },
                            GetParam());
        for (int width = 1; width <= 50; ++width)
            zapis.Pridej(Page(width));
    }
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], static_cast<int>(i) + 1);
}

INSTANTIATE_TEST_SUITE_P(Threads, ZapisStranekTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnAThreadOfItsOwn" : "AsHandedOn"; });

} // namespace
