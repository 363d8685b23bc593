// Hostile templates: a declaration that is one long value, bases that are no template files
// (a FIFO, a device, a file larger than any template), and the work of many unnamed elements
// and of a display pattern of many exponents, bounded by the size of the input.
#include "platform/report/TemplateLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/report/DisplayFormatter.h"
#include "platform/report/ReportError.h"
#include "platform/report/WorkSteps_p.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace platform;

// The message of the ReportError that reading the template raises; empty without one.
std::string refusal(const std::string& path)
{
    try {
        loadTemplate(path);
    } catch (const ReportError& error) {
        return error.what();
    }
    return {};
}

TEST(TemplateHostileTest, LongEncodingValueIsReadAsAnUnknownEncoding)
{
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"" + std::string(50000, 'A')
        + "\"?><TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>";
    try {
        parseTemplate(bytes, "Kodovani.fr3");
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Šablonu sestavy Kodovani.fr3 nelze načíst: "))
            << error.what();
    }
    // A name among blanks and in single quotes is still the encoding read.
    const ReportTemplate t = parseTemplate("<?xml version='1.0' encoding \t= 'windows-1250'?><TfrxReport>"
                                           "<TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"9\">"
                                           "<TfrxMemoView Name=\"M\" Text=\"\xE8\xED\x73lo\"/></TfrxReportTitle>"
                                           "</TfrxReportPage></TfrxReport>",
                                           "Kodovani.fr3");
    EXPECT_EQ(std::get<MemoObject>(t.pages.at(0).bands.at(0).objects.at(0)).text, "číslo");
}

class TemplateFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }

    // A template inheriting from the base of that ParentReport.
    std::string inheriting(const std::string& parent)
    {
        const std::string child = path("Dite.fr3");
        test_support::writeBytes(child, "<inherited ParentReport=\"" + parent + "\"/>");
        return child;
    }

    // A FIFO without a writer and a file of 64 MiB and one byte, of which the file system
    // stores nothing.
    void makeFiles()
    {
        ASSERT_EQ(::mkfifo(path("Roura.fr3").c_str(), 0600), 0);
        test_support::writeBytes(path("Velky.fr3"), "");
        std::filesystem::resize_file(path("Velky.fr3"), (64 << 20) + 1);
    }

    test_support::TempFolder folder;
};

// Each is refused before it is read, with the engine's error naming the template and the file.
TEST_F(TemplateFileTest, BaseThatIsNoTemplateFileIsRefused)
{
    makeFiles();
    const struct {
        const char* parent;
        std::string file;
        const char* reason;
    } rows[] = {
        {"Roura.fr3", path("Roura.fr3"), "není to obyčejný soubor"},
        {"/dev/zero", "/dev/zero", "není to obyčejný soubor"},
        {"Velky.fr3", path("Velky.fr3"), "soubor je příliš velký"},
    };
    for (const auto& row : rows) {
        const std::string child = inheriting(row.parent);
        const std::string message = refusal(child);
        EXPECT_TRUE(message.starts_with("Šablonu sestavy " + child + " nelze načíst: ")) << message;
        EXPECT_NE(message.find("Soubor " + row.file + " nelze přečíst: " + row.reason), std::string::npos)
            << row.parent << ": " << message;
    }
}

TEST_F(TemplateFileTest, TemplateThatIsNoTemplateFileIsRefused)
{
    makeFiles();
    for (const std::string& file : {path("Roura.fr3"), std::string("/dev/zero"), path("Velky.fr3")}) {
        const std::string message = refusal(file);
        EXPECT_TRUE(
            message.starts_with("Šablonu sestavy " + file + " nelze načíst: Soubor " + file + " nelze přečíst: "))
            << message;
    }
}

// The template of a base whose title holds that many memos without a name, and a template
// inheriting from it that gives each of them its text.
struct Unnamed {
    std::string base;
    std::string child;
};

Unnamed unnamedMemos(int count)
{
    Unnamed result{"<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"9\">",
                   "<inherited ParentReport=\"Zaklad.fr3\"><TfrxReportPage Name=\"Page1\">"
                   "<TfrxReportTitle Name=\"T\">"};
    for (int i = 0; i < count; ++i) {
        result.base += "<TfrxMemoView Left=\"" + std::to_string(i) + "\" Text=\"z\"/>";
        result.child += "<TfrxMemoView Text=\"d" + std::to_string(i) + "\"/>";
    }
    result.base += "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    result.child += "</TfrxReportTitle></TfrxReportPage></inherited>";
    return result;
}

TEST(TemplateHostileTest, UnnamedElementsMergeInWorkInProportion)
{
    constexpr int count = 4000;
    const Unnamed templates = unnamedMemos(count);
    workSteps() = 0;
    const ReportTemplate t = parseTemplate(
        templates.child, "Dite.fr3", [&](const std::string&) -> std::optional<std::string> { return templates.base; });
    // Each element of the base and of the changes is looked at a few times, not once for each
    // element before it.
    EXPECT_LE(workSteps(), 8u * count);
    const std::vector<ReportObject>& memos = t.pages.at(0).bands.at(0).objects;
    ASSERT_EQ(memos.size(), static_cast<std::size_t>(count));
    for (const int i : {0, 1, count - 1}) {
        EXPECT_EQ(std::get<MemoObject>(memos[i]).text, "d" + std::to_string(i));
        EXPECT_DOUBLE_EQ(std::get<MemoObject>(memos[i]).box.left, i);
    }
}

TEST(TemplateHostileTest, PatternOfManyExponentsTakesWorkInProportion)
{
    // Literals, then an exponent and the same number of "E+" that are literals after it.
    constexpr std::size_t count = 3000;
    std::string pattern(count, 'x');
    pattern += "0E+0";
    for (std::size_t i = 0; i < count; ++i)
        pattern += "E+";
    workSteps() = 0;
    const std::optional<std::string> text = formatFloat(pattern, 24.0);
    EXPECT_LE(workSteps(), 2 * pattern.size());
    // FormatFloat's own reading: one exponent; the further "E+" are written as they stand.
    std::string expected(count, 'x');
    expected += "2E+1";
    for (std::size_t i = 0; i < count; ++i)
        expected += "E+";
    EXPECT_EQ(text, expected);
}

} // namespace
