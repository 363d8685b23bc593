// A report as its one caller uses it: link the datasets, load the template, prepare; the
// next print makes a new report with the same aliases.
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/ReportError.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace platform;

const std::string itemsTemplate = TEST_FIXTURES "/Polozky.fr3";

// The texts of the prepared report, sheet by sheet.
std::vector<std::vector<std::string>> pageTexts(const PreparedReport& report)
{
    std::vector<std::vector<std::string>> result;
    for (const PreparedPage& page : report.pages) {
        result.emplace_back();
        for (const PageItem& item : page.items)
            if (const auto* run = std::get_if<TextRun>(&item))
                result.back().push_back(run->text);
    }
    return result;
}

TEST(ReportTest, TwoReportsOneAfterTheOtherWithTheSameAliases)
{
    ClientDataSet items;
    report_test::itemsTable(items, 60);
    std::vector<std::vector<std::vector<std::string>>> prints;
    for (int print = 0; print < 2; ++print) {
        Report report;
        report.addDataSet("Polozky", &items);
        report.loadFromFile(itemsTemplate);
        prints.push_back(pageTexts(report.prepare()));
    }
    ASSERT_EQ(prints[0].size(), 3u);
    EXPECT_EQ(prints[1], prints[0]);
    // The first sheet: the title, four column headings, 23 rows of four texts, the page number.
    const std::vector<std::string>& first = prints[0][0];
    ASSERT_EQ(first.size(), 1 + 4 + 23 * 4 + 1u);
    EXPECT_EQ(first[0], "Přehled položek – žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.begin() + 5),
              (std::vector<std::string>{"Číslo", "Položka", "Cena", "Body"}));
    EXPECT_EQ(std::vector<std::string>(first.begin() + 5, first.begin() + 9),
              (std::vector<std::string>{"1", report_test::itemName(1), "12,50", "1"}));
    EXPECT_EQ(first.back(), "Strana 1/3");
}

TEST(ReportTest, SecondTemplateWithOtherAliasesAfterTheFirst)
{
    ClientDataSet items;
    report_test::itemsTable(items, 2);
    {
        Report first;
        first.addDataSet("Report", &items);
        first.loadFromFile(itemsTemplate);
        // The template reads "Polozky", which this report does not link: its data band prints
        // no rows, and the rest of the sheet stays.
        const std::vector<std::vector<std::string>> texts = pageTexts(first.prepare());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].size(), 1 + 4 + 1u);
    }
    Report second;
    second.addDataSet("Firma", &items);
    second.addDataSet("Polozky", &items);
    second.loadFromFile(itemsTemplate);
    const std::vector<std::vector<std::string>> texts = pageTexts(second.prepare());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), 1 + 4 + 2 * 4 + 1u);
}

TEST(ReportTest, DuplicateAliasInOneReportIsAnError)
{
    ClientDataSet a;
    ClientDataSet b;
    Report report;
    report.addDataSet("TabPril", &a);
    EXPECT_THROW(report.addDataSet("tabpril", &b), ReportError);
}

TEST(ReportTest, MissingTemplateGivesEmptyReport)
{
    test_support::TempFolder folder;
    Report report;
    report.loadFromFile((folder.path() / "Neni.fr3").string());
    EXPECT_TRUE(report.reportTemplate().pages.empty());
    EXPECT_TRUE(report.prepare().pages.empty());
}

TEST(ReportTest, DamagedTemplateRaisesTheEngineError)
{
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "VyZaDane.fr3").string();
    std::string bytes = test_support::readBytes(itemsTemplate);
    bytes.resize(bytes.size() / 2);
    test_support::writeBytes(path, bytes);
    Report report;
    try {
        report.loadFromFile(path);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Šablonu sestavy " + path + " nelze načíst: ")) << error.what();
    }
}

TEST(ReportTest, LoadingReplacesTheTemplate)
{
    test_support::TempFolder folder;
    Report report;
    report.loadFromFile(itemsTemplate);
    ASSERT_EQ(report.reportTemplate().pages.size(), 1u);
    report.loadFromFile((folder.path() / "Neni.fr3").string());
    EXPECT_TRUE(report.reportTemplate().pages.empty());
}

} // namespace
