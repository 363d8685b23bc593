#include "tests/printjob/LentorRun.h"

#include "tests/platform/printer/CupsQueue.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using printer_test::CupsQueue;

namespace {

enum class Output {
    None,      // no printer got a job, no PDF was written
    OnFirst,   // printer A got one job of one page
    OnSecond,  // printer B did
};

struct CommandCase {
    const char* label;
    // "@job" the job file, "@none" a file that does not exist, "@xml" the PDF-info XML (in
    // whose content "@dir" stands for the job's folder), "{A}" and "{B}" the numbers of the
    // test's two printers, "{beyond}" the number after the last printer. The job file is the
    // first argument.
    std::vector<std::string> arguments;
    const char* xml;            // the content of @xml
    const char* defaultPrinter; // "A", or a name that no printer has; "" for none
    bool needsPrinters;         // prints: skipped where cupsd cannot be started
    int exitCode;
    bool jobKept;
    Output output;
    const char* error;          // what standard error says; "" for no error
    const char* pdf = "";       // the PDF written into the job's folder; "" for none
};

void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.label; }

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override
    {
        if (printer_test::cupsRunning()) {
            first_ = std::make_unique<CupsQueue>("lentor_a");
            second_ = std::make_unique<CupsQueue>("lentor_b");
        } else if (GetParam().needsPrinters) {
            GTEST_SKIP() << "cupsd cannot be started here: no printer to print on";
        }
        test_support::writeBytes(job_, "Faktura \x9F. 15\r\n");
        if (GetParam().xml != nullptr)
            test_support::writeBytes(xml_, std::regex_replace(GetParam().xml, std::regex("@dir"), dir_.string()));
    }

    std::string resolve(const std::string& argument) const
    {
        if (argument == "@job")
            return job_.string();
        if (argument == "@none")
            return (dir_ / "chybi.txt").string();
        if (argument == "@xml")
            return xml_.string();
        if (argument == "{A}")
            return std::to_string(first_->number());
        if (argument == "{B}")
            return std::to_string(second_->number());
        if (argument == "{beyond}")
            return std::to_string(printer_test::cupsPrinterNames().size() + 1);
        return argument;
    }

    // Expects one job of one page on that queue.
    static void expectOnePage(CupsQueue& queue, const fs::path& folder)
    {
        EXPECT_EQ(queue.jobCount(), 1);
        const std::optional<std::string> document = queue.nextDocument();
        ASSERT_TRUE(document) << "nothing reached " << queue.name();
        const fs::path pdf = folder / "captured.pdf";
        test_support::writeBytes(pdf, *document);
        EXPECT_NE(test_support::runTool({"pdfinfo", pdf.string()}).out.find("\nPages:           1\n"), std::string::npos);
    }

    const printer_test::CupsLock lock_;
    std::unique_ptr<CupsQueue> first_;
    std::unique_ptr<CupsQueue> second_;
    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path job_ = dir_ / "tisk.txt";
    const fs::path xml_ = dir_ / "InfoPDF.XML";
};

TEST_P(CommandLineTest, ExitCodeJobFileAndOutput)
{
    const CommandCase& row = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments)
        arguments.push_back(resolve(argument));
    const std::string defaultPrinter =
        std::string(row.defaultPrinter) == "A" ? (first_ ? first_->name() : "") : row.defaultPrinter;

    const test_support::ToolResult result = printjob_test::runLentor(arguments, defaultPrinter);

    EXPECT_EQ(result.status, row.exitCode) << result.err;
    if (std::string(row.error).empty())
        EXPECT_EQ(result.err.find("Application Error"), std::string::npos) << result.err;
    else
        EXPECT_NE(result.err.find(std::string("Application Error: ")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(row.error), std::string::npos) << result.err;
    EXPECT_EQ(fs::exists(arguments.empty() ? job_.string() : arguments[0]), row.jobKept);

    // Only the PDF asked for, and no temporary file of a failed save, is left beside the job.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path() != job_ && entry.path() != xml_)
            written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::string(row.pdf).empty() ? std::vector<std::string>{} : std::vector<std::string>{row.pdf});
    if (!std::string(row.pdf).empty()) {
        EXPECT_EQ(test_support::runTool({"pdftotext", (dir_ / row.pdf).string(), "-"}).out, "Faktura č. 15\n\n\f");
    }
    if (!first_)
        return;
    if (row.output == Output::OnFirst)
        expectOnePage(*first_, dir_);
    else
        EXPECT_EQ(first_->jobCount(), 0);
    if (row.output == Output::OnSecond)
        expectOnePage(*second_, dir_);
    else
        EXPECT_EQ(second_->jobCount(), 0);
}

const char* wrongRoot = "<?xml version=\"1.0\"?><pdf><soubor>a.pdf</soubor></pdf>";

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, ::testing::Values(
    CommandCase{"NoArguments", {}, nullptr, "", false, 0, true, Output::None, ""},
    CommandCase{"OneArgument", {"@job"}, nullptr, "", false, 0, true, Output::None, ""},
    CommandCase{"TwoArguments", {"@job", "{beyond}"}, nullptr, "", false, 0, true, Output::None, ""},
    CommandCase{"XmlMissing", {"@job", "PDF", "L", "-X", "@none"}, nullptr, "", false, 1, true, Output::None, "chybi.txt"},
    CommandCase{"XmlWrongRoot", {"@job", "PDF", "L", "-X", "@xml"}, wrongRoot, "", false, 1, true, Output::None,
                "Chybny typ XML souboru"},
    CommandCase{"XmlBroken", {"@job", "PDF", "L", "-X", "@xml"}, "<PDF><soubor>", "", false, 1, true, Output::None,
                "InfoPDF.XML"},
    CommandCase{"LowerXBeforeAPrinter", {"@job", "{beyond}", "L", "-x", "@xml"}, wrongRoot, "", false, 1, true,
                Output::None, "Chybny typ XML souboru"},
    CommandCase{"OtherOptionIgnoresArgumentFive", {"@job", "abc", "L", "-Q", "@xml"}, wrongRoot, "", false, 1, false,
                Output::None, "'abc' není platná celočíselná hodnota"},
    CommandCase{"PrinterNotANumber", {"@job", "abc", "L"}, nullptr, "", false, 1, false, Output::None,
                "'abc' není platná celočíselná hodnota"},
    CommandCase{"PrinterBeyondTheList", {"@job", "{beyond}", "L"}, nullptr, "", false, 1, false, Output::None,
                " neexistuje (počet tiskáren: "},
    CommandCase{"ZeroWithoutDefaultPrinter", {"@job", "0", "L"}, nullptr, "lentor_zadna_tiskarna", false, 1, false,
                Output::None, "Není nastavena výchozí tiskárna"},
    CommandCase{"ZeroPrintsOnTheDefault", {"@job", "0", "L"}, nullptr, "A", true, 0, false, Output::OnFirst, ""},
    CommandCase{"NumberPrintsOnThatPrinter", {"@job", "{B}", "L"}, nullptr, "A", true, 0, false, Output::OnSecond, ""},
    CommandCase{"LatinSelectsL", {"@job", "{A}", "Latin"}, nullptr, "", true, 0, false, Output::OnFirst, ""},
    CommandCase{"OtherFourthArgumentIgnored", {"@job", "{A}", "K", "-Z"}, nullptr, "", true, 0, false, Output::OnFirst, ""},
    // The document was begun when these fail: the pages so far are still printed.
    CommandCase{"JobFileMissing", {"@none", "{A}", "L"}, nullptr, "", true, 1, false, Output::OnFirst,
                "nelze přečíst"},
    CommandCase{"WrongLetter", {"@job", "{A}", "X"}, nullptr, "", true, 1, false, Output::OnFirst, "Chybne kodovani"},
    CommandCase{"LowerCaseL", {"@job", "{A}", "l"}, nullptr, "", true, 1, false, Output::OnFirst, "Chybne kodovani"},
    CommandCase{"EmptyLetter", {"@job", "{A}", ""}, nullptr, "", true, 1, false, Output::OnFirst, "Chybne kodovani"},
    // A dialog needs a display; without one the run fails before it and the job stays.
    CommandCase{"PrintDialogWithoutDisplay", {"@job", "-1", "L", "-X", "@xml"}, wrongRoot, "", false, 1, true,
                Output::None, "Grafické prostředí není k dispozici"},
    CommandCase{"PdfDialogWithoutDisplay", {"@job", "pdf", "L"}, nullptr, "", false, 1, true, Output::None,
                "Grafické prostředí není k dispozici"},
    // PDF output: the print run begins, so the job goes also when the PDF cannot be saved.
    CommandCase{"PdfBesideTheJob", {"@job", "PDF", "L", "-P"}, nullptr, "", false, 0, false, Output::None, "",
                "tisk.PDF"},
    CommandCase{"PdfBesideTheJobLowerP", {"@job", "Pdf", "L", "-p"}, nullptr, "", false, 0, false, Output::None, "",
                "tisk.PDF"},
    CommandCase{"PdfXmlNamesTheFile", {"@job", "PDF", "L", "-x", "@xml"},
                "<PDF><soubor>FA 15.pdf</soubor><adresar>@dir/</adresar></PDF>", "", false, 0, false, Output::None, "",
                "FA 15.pdf"},
    CommandCase{"PdfXmlFolderWithoutSeparator", {"@job", "PDF", "L", "-X", "@xml"},
                "<PDF><adresar>@dir</adresar><soubor>FA 15.pdf</soubor></PDF>", "", false, 0, false, Output::None, "",
                "FA 15.pdf"},
    CommandCase{"PdfXmlFolderMissing", {"@job", "PDF", "L", "-X", "@xml"},
                "<PDF><soubor>FA 15.pdf</soubor><adresar>@dir/chybi/</adresar></PDF>", "", false, 1, false,
                Output::None, "chybi/FA 15.pdf nelze uložit: "},
    CommandCase{"PdfWithoutTarget", {"@job", "PDF", "L", "-Q"}, nullptr, "", false, 1, false, Output::None,
                "PDF soubor nelze uložit: není zadán jeho název"},
    CommandCase{"PdfXWithoutArgumentFive", {"@job", "PDF", "L", "-X"}, nullptr, "", false, 1, false, Output::None,
                "PDF soubor nelze uložit: není zadán jeho název"},
    CommandCase{"PdfXmlWithoutSoubor", {"@job", "PDF", "L", "-X", "@xml"}, "<PDF/>", "", false, 1, false, Output::None,
                "PDF soubor nelze uložit: není zadán jeho název"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
