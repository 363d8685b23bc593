#include "printjob/OdeslaniMailu.h"

#include "platform/mail/Mail.h"
#include "printjob/InfoPDF.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lentor;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

// The PDF's mail from the PDF-info XML, with a fake `sendmail` and a fake `xdg-email` first on
// PATH.
class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(dir_ / "faktury");
        writeBytes(pdf_, "%PDF-1.3\n%%EOF\n");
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

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path pdf_ = dir_ / "faktury" / "FA 15.pdf";
    test_support::FakeMail mail_;
};

TEST_F(MailTest, PoslatOneWithAnAddressSendsWithoutDialog)
{
    TInfoPDF info = settings("<posta poslat=\"1\"><email>jan.novak@example.cz</email>"
                             "<subjekt>Faktura č. 15 – říjen</subjekt><obsah>Dobrý den,\nfakturu posíláme.</obsah></posta>");
    TOdeslaniMailu(info).Execute();

    EXPECT_TRUE(mail_.composeCalls().empty());
    const std::vector<test_support::SendmailCall> calls = mail_.sendmailCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-oi", "--", "jan.novak@example.cz"}));
    const test_support::ParsedMail message = test_support::parseMail(calls[0].message);
    EXPECT_EQ(message.fields.at("to_count"), "1");
    EXPECT_EQ(message.fields.at("to_addr"), "jan.novak@example.cz");
    EXPECT_EQ(message.fields.at("subject"), "Faktura č. 15 – říjen");
    EXPECT_EQ(message.body, "Dobrý den,\nfakturu posíláme.\n");
    EXPECT_EQ(message.fields.at("attachment_name"), "FA 15.pdf");
    EXPECT_EQ(message.fields.at("attachment_type"), "application/pdf");
    EXPECT_EQ(message.attachment, readBytes(pdf_));
}

struct DialogCase {
    const char* label;
    const char* posta;
    test_support::ComposeCall expected; // the PDF's path is the one attachment
};

void PrintTo(const DialogCase& row, std::ostream* out) { *out << row.label; }

class ComposeTest : public MailTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ComposeTest, OpensTheComposeDialog)
{
    TInfoPDF info = settings(GetParam().posta);
    TOdeslaniMailu(info).Execute();

    test_support::ComposeCall expected = GetParam().expected;
    expected.attachments = {fs::canonical(pdf_).string()};
    EXPECT_EQ(mail_.composeCalls(), std::vector<test_support::ComposeCall>{expected});
    EXPECT_TRUE(mail_.sendmailCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ComposeTest, ::testing::Values(
    DialogCase{"PoslatZero", "<posta poslat=\"0\"><email>jan@example.cz</email><subjekt>Faktura</subjekt></posta>",
               {"jan@example.cz", "Faktura", "", {}}},
    DialogCase{"PoslatTrue", "<posta poslat=\"true\"><email>jan@example.cz</email><obsah>Text</obsah></posta>",
               {"jan@example.cz", "", "Text", {}}},
    DialogCase{"PoslatOneWithoutAddress", "<posta poslat=\"1\"><obsah>Text</obsah></posta>", {"", "", "Text", {}}},
    DialogCase{"EmptyPosta", "<posta/>", {"", "", "", {}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MailTest, AFailedSendIsAnError)
{
    mail_.setSendmailStatus(1);
    TInfoPDF info = settings("<posta poslat=\"1\"><email>jan@example.cz</email></posta>");
    EXPECT_THROW(TOdeslaniMailu(info).Execute(), platform::MailError);
    EXPECT_EQ(mail_.sendmailCalls().size(), 1u);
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
    EXPECT_TRUE(mail_.sendmailCalls().empty());
    EXPECT_TRUE(mail_.composeCalls().empty());
}

TEST_F(MailTest, AMissingPdfIsAnError)
{
    fs::remove(pdf_);
    TInfoPDF info = settings("<posta/>");
    EXPECT_THROW(TOdeslaniMailu(info).Execute(), platform::MailError);
    EXPECT_TRUE(mail_.composeCalls().empty());
}

} // namespace
