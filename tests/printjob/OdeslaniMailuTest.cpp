#include "printjob/OdeslaniMailu.h"

#include "platform/mail/Mail.h"
#include "printjob/InfoPDF.h"
#include "tests/platform/printer/ToolRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace lentor;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

// The PDF's mail from the PDF-info XML, with a fake `sendmail` and a fake `xdg-email` first on
// PATH; each records its arguments (NUL-separated) into <name>.argv and its standard input
// into <name>.stdin, then exits with $MORVAK_FAKE_STATUS (0 when unset).
class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string name : {"sendmail", "xdg-email"}) {
            const auto record = dir_ / name;
            writeBytes(record, "#!/bin/sh\n"
                               "printf '%s\\0' \"$@\" > '" + record.string() + ".argv'\n"
                               "cat > '" + record.string() + ".stdin'\n"
                               "exit \"${MORVAK_FAKE_STATUS:-0}\"\n");
            fs::permissions(record, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
        fs::create_directory(dir_ / "faktury");
        writeBytes(pdf_, "%PDF-1.3\n%%EOF\n");
    }

    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("MORVAK_FAKE_STATUS");
    }

    // The settings of a PDF-info XML naming faktury/FA 15.pdf (the folder without its final
    // separator) with this "posta" element.
    TInfoPDF settings(const std::string& posta) const
    {
        const auto xml = dir_ / "InfoPDF.XML";
        writeBytes(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PDF><soubor>FA 15.pdf</soubor><adresar>"
                            + (dir_ / "faktury").string() + "</adresar>" + posta + "</PDF>");
        TInfoPDF info;
        info.IsDialog = true;
        info.PrectiXMLSoubor(xml.string());
        return info;
    }

    std::vector<std::string> arguments(const std::string& program) const
    {
        return test_support::splitAtNul(readBytes(dir_ / (program + ".argv")));
    }

    bool ran(const std::string& program) const { return fs::exists(dir_ / (program + ".argv")); }

    // What Python's email parser reads from the message sendmail got.
    std::map<std::string, std::string> parsedMessage() const
    {
        const auto out = dir_ / "parsed";
        fs::create_directory(out);
        const auto result =
            printer_test::runTool({"python3", MAIL_PARSER, (dir_ / "sendmail.stdin").string(), out.string()});
        EXPECT_EQ(result.status, 0) << result.err;
        std::map<std::string, std::string> fields;
        std::istringstream lines(readBytes(out / "fields.txt"));
        for (std::string line; std::getline(lines, line);)
            fields[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        fields["body"] = readBytes(out / "body.txt");
        if (fs::exists(out / "attachment.bin"))
            fields["attachment"] = readBytes(out / "attachment.bin");
        return fields;
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path pdf_ = dir_ / "faktury" / "FA 15.pdf";
    std::string oldPath_;
};

TEST_F(MailTest, PoslatOneWithAnAddressSendsWithoutDialog)
{
    TInfoPDF info = settings("<posta poslat=\"1\"><email>jan.novak@example.cz</email>"
                             "<subjekt>Faktura č. 15 – říjen</subjekt><obsah>Dobrý den,\nfakturu posíláme.</obsah></posta>");
    TOdeslaniMailu(info).Execute();

    EXPECT_FALSE(ran("xdg-email"));
    EXPECT_EQ(arguments("sendmail"), (std::vector<std::string>{"-oi", "--", "jan.novak@example.cz"}));
    const auto message = parsedMessage();
    EXPECT_EQ(message.at("to_count"), "1");
    EXPECT_EQ(message.at("to_addr"), "jan.novak@example.cz");
    EXPECT_EQ(message.at("subject"), "Faktura č. 15 – říjen");
    EXPECT_EQ(message.at("body"), "Dobrý den,\nfakturu posíláme.\n");
    EXPECT_EQ(message.at("attachment_name"), "FA 15.pdf");
    EXPECT_EQ(message.at("attachment_type"), "application/pdf");
    EXPECT_EQ(message.at("attachment"), readBytes(pdf_));
}

struct DialogCase {
    const char* label;
    const char* posta;
    std::vector<std::string> arguments; // "@" stands for the PDF's path
};

void PrintTo(const DialogCase& row, std::ostream* out) { *out << row.label; }

class ComposeTest : public MailTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ComposeTest, OpensTheComposeDialog)
{
    TInfoPDF info = settings(GetParam().posta);
    TOdeslaniMailu(info).Execute();

    std::vector<std::string> expected = GetParam().arguments;
    for (std::string& argument : expected)
        if (argument == "@")
            argument = pdf_.string();
    EXPECT_EQ(arguments("xdg-email"), expected);
    EXPECT_FALSE(ran("sendmail"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ComposeTest, ::testing::Values(
    DialogCase{"PoslatZero", "<posta poslat=\"0\"><email>jan@example.cz</email><subjekt>Faktura</subjekt></posta>",
               {"--utf8", "--subject", "Faktura", "--body", "", "--attach", "@", "jan@example.cz"}},
    DialogCase{"PoslatOneWithoutAddress", "<posta poslat=\"1\"><obsah>Text</obsah></posta>",
               {"--utf8", "--subject", "", "--body", "Text\n", "--attach", "@"}},
    DialogCase{"EmptyPosta", "<posta/>", {"--utf8", "--subject", "", "--body", "", "--attach", "@"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MailTest, AFailedSendIsAnError)
{
    ::setenv("MORVAK_FAKE_STATUS", "1", 1);
    TInfoPDF info = settings("<posta poslat=\"1\"><email>jan@example.cz</email></posta>");
    EXPECT_THROW(TOdeslaniMailu(info).Execute(), platform::MailError);
}

// A subject or an address from the XML holding a line end cannot add header fields.
TEST_F(MailTest, LineEndsInSubjectOrAddressAreRefused)
{
    for (const char* posta : {"<posta poslat=\"1\"><email>jan@example.cz</email><subjekt>A&#10;Bcc: eva@example.cz</subjekt></posta>",
                              "<posta poslat=\"1\"><email>jan@example.cz&#13;&#10;Bcc: eva@example.cz</email></posta>",
                              "<posta><subjekt>A&#13;B</subjekt></posta>"}) {
        TInfoPDF info = settings(posta);
        EXPECT_THROW(TOdeslaniMailu(info).Execute(), platform::MailError) << posta;
    }
    EXPECT_FALSE(ran("sendmail"));
    EXPECT_FALSE(ran("xdg-email"));
}

TEST_F(MailTest, AMissingPdfIsAnError)
{
    fs::remove(pdf_);
    TInfoPDF info = settings("<posta/>");
    EXPECT_THROW(TOdeslaniMailu(info).Execute(), platform::MailError);
    EXPECT_FALSE(ran("xdg-email"));
}

} // namespace
