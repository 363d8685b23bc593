#include "tests/printjob/LentorRun.h"

#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

// Lentor's PDF mailed as the PDF-info XML asks, with a fake `sendmail` and a fake `xdg-email`
// first on PATH.
class PdfMailTest : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(job_, "\x02" "Faktura \x9F. 15\x02\r\nK \xA3hrad\xD8\r\n"); }

    // Runs Lentor on the job with a PDF-info XML naming FA 15.pdf in `folder` with this
    // "posta" element.
    test_support::ToolResult run(const fs::path& folder, const std::string& posta) const
    {
        writeBytes(xml_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PDF><soubor>FA 15.pdf</soubor><adresar>" +
                             folder.string() + "/</adresar>" + posta + "</PDF>");
        return printjob_test::runLentor({job_.string(), "PDF", "L", "-X", xml_.string()});
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path job_ = dir_ / "tisk.txt";
    const fs::path xml_ = dir_ / "InfoPDF.XML";
    const fs::path pdf_ = dir_ / "FA 15.pdf";
    test_support::FakeMail mail_;
};

const char* sendToJan = "<posta poslat=\"1\"><email>jan.novak@example.cz</email><subjekt>Faktura č. 15</subjekt>"
                        "<obsah>Dobrý den,\nposíláme fakturu.</obsah></posta>";

// The saved PDF is the attachment, byte for byte.
TEST_F(PdfMailTest, SendsTheSavedPdf)
{
    const test_support::ToolResult result = run(dir_, sendToJan);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(job_));
    ASSERT_TRUE(fs::exists(pdf_));
    EXPECT_EQ(test_support::runTool({"pdftotext", pdf_.string(), "-"}).out, "Faktura č. 15\nK úhradě\n\n\f");
    EXPECT_TRUE(mail_.composeCalls().empty());
    const std::vector<test_support::SendmailCall> calls = mail_.sendmailCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-oi", "--", "jan.novak@example.cz"}));
    const test_support::ParsedMail message = test_support::parseMail(calls[0].message);
    EXPECT_EQ(message.fields.at("subject"), "Faktura č. 15");
    EXPECT_EQ(message.fields.at("attachment_name"), "FA 15.pdf");
    EXPECT_EQ(message.fields.at("attachment_type"), "application/pdf");
    EXPECT_EQ(message.attachment, readBytes(pdf_));
}

TEST_F(PdfMailTest, WithoutPoslatTheComposeDialogGetsTheSavedPdf)
{
    const test_support::ToolResult result = run(dir_, "<posta><subjekt>Faktura</subjekt></posta>");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(mail_.composeCalls(), (std::vector<test_support::ComposeCall>{
                                        {"", "Faktura", "", {fs::canonical(pdf_).string()}}}));
    EXPECT_TRUE(fs::exists(pdf_));
    EXPECT_TRUE(mail_.sendmailCalls().empty());
}

// A send that fails ends Lentor with an error; the PDF was saved before and stays.
TEST_F(PdfMailTest, AFailedSendEndsWithExitCodeOne)
{
    mail_.setSendmailStatus(1);
    const test_support::ToolResult result = run(dir_, sendToJan);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Application Error: "), std::string::npos) << result.err;
    EXPECT_EQ(mail_.sendmailCalls().size(), 1u);
    EXPECT_FALSE(fs::exists(job_));
    EXPECT_TRUE(fs::exists(pdf_));
}

// A PDF that cannot be saved is not mailed.
TEST_F(PdfMailTest, NothingIsMailedWhenTheSaveFails)
{
    const fs::path missing = dir_ / "chybi";
    for (const char* posta : {sendToJan, "<posta/>"}) {
        const test_support::ToolResult result = run(missing, posta);
        EXPECT_EQ(result.status, 1) << posta;
        EXPECT_NE(result.err.find("PDF soubor " + (missing / "FA 15.pdf").string() + " nelze uložit: "),
                  std::string::npos)
            << result.err;
        writeBytes(job_, "AB\r\n");
    }
    EXPECT_TRUE(mail_.sendmailCalls().empty());
    EXPECT_TRUE(mail_.composeCalls().empty());
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace
