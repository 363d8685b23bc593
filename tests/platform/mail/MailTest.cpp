#include "platform/mail/Mail.h"

#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using platform::composeMail;
using platform::MailError;
using platform::MailMessage;
using platform::sendMail;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

const std::string czechSubject = "Faktura č. 2024/15 – Příliš žluťoučký kůň";
const std::string czechBody = "Dobrý den,\nv příloze zasíláme fakturu č. 2024/15.\n\nS pozdravem";

// Every byte 7-bit and no line longer than RFC 5322 allows: what sendmail may pass on as is.
void expectSafeForTransport(const std::string& message)
{
    std::size_t lineLength = 0;
    for (const char c : message) {
        ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << "8-bit byte in the message";
        lineLength = c == '\n' ? 0 : lineLength + 1;
        ASSERT_LE(lineLength, 998u);
    }
}

// The mail layer with a fake `sendmail` and a fake `xdg-email` first on PATH.
class MailTest : public ::testing::Test {
protected:
    // "@/" stands for the test folder.
    std::string resolve(std::string text) const
    {
        for (auto at = text.find("@/"); at != std::string::npos; at = text.find("@/", at))
            text.replace(at, 1, dir_.string());
        return text;
    }

    // Sends the message, expects the fake sendmail to have been called once for `address`
    // with a message that may travel as it is, and gives what Python's parser read from it.
    test_support::ParsedMail sendAndParse(const MailMessage& message, const std::string& address) const
    {
        sendMail(message);
        const std::vector<test_support::SendmailCall> calls = mail_.sendmailCalls();
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " runs of sendmail";
            return {};
        }
        EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-oi", "--", address}));
        expectSafeForTransport(calls[0].message);
        return test_support::parseMail(calls[0].message);
    }

    // Expects both ways of delivering the message to refuse it with that error and to start
    // neither program.
    void expectRefused(const MailMessage& message, const std::string& error) const
    {
        for (const auto& deliver : {sendMail, composeMail}) {
            try {
                deliver(message);
                ADD_FAILURE() << "not refused";
            } catch (const MailError& refusal) {
                EXPECT_EQ(refusal.what(), error);
            }
        }
        EXPECT_TRUE(mail_.sendmailCalls().empty());
        EXPECT_TRUE(mail_.composeCalls().empty());
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    test_support::FakeMail mail_;
};

struct AttachmentCase {
    const char* label;
    const char* fileName;
    const char* contentType;
};

void PrintTo(const AttachmentCase& row, std::ostream* out) { *out << row.fileName; }

class SentAttachmentTest : public MailTest, public ::testing::WithParamInterface<AttachmentCase> {};

TEST_P(SentAttachmentTest, ParsesBackAsSent)
{
    const auto attachment = dir_ / GetParam().fileName;
    const std::string bytes = test_support::allByteValues(40);
    writeBytes(attachment, bytes);

    const test_support::ParsedMail parsed = sendAndParse(
        {"jan.novak@example.cz", czechSubject, czechBody, attachment.string()}, "jan.novak@example.cz");
    const std::map<std::string, std::string> expected = {
        {"to_count", "1"},
        {"to_addr", "jan.novak@example.cz"},
        {"subject", czechSubject},
        {"mime_version", "1.0"},
        {"date_parsed", "yes"},
        {"content_type", "multipart/mixed"},
        {"defects", "0"},
        {"part_count", "2"},
        {"body_type", "text/plain"},
        {"body_charset", "utf-8"},
        {"attachment_type", GetParam().contentType},
        {"attachment_disposition", "attachment"},
        {"attachment_encoding", "base64"},
        {"attachment_name", GetParam().fileName},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(parsed.fields.at(key), value) << key;
    EXPECT_NE(parsed.fields.at("message_id"), "");
    EXPECT_EQ(parsed.body, czechBody + "\n");
    EXPECT_TRUE(parsed.attachment == bytes) << "the attachment's bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Rows, SentAttachmentTest, ::testing::Values(
    AttachmentCase{"CzechPdf", "Faktura č. 2024-15 (kopie).pdf", "application/pdf"},
    AttachmentCase{"UpperXml", "DPH.XML", "application/xml"},
    AttachmentCase{"MixedXml", "podani.Xml", "application/xml"},
    AttachmentCase{"Binary", "výpis.bin", "application/octet-stream"},
    AttachmentCase{"NoExtension", "bez_pripony", "application/octet-stream"},
    AttachmentCase{"LastExtensionCounts", "faktura.pdf.txt", "application/octet-stream"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MailTest, WithoutAttachmentSendsTheTextAlone)
{
    const test_support::ParsedMail parsed = sendAndParse(
        {"Jan Novák <jan.novak@example.cz>", "Upomínka", "Zaplaťte prosím.\n", ""}, "jan.novak@example.cz");
    EXPECT_EQ(parsed.fields.at("to_name"), "Jan Novák");
    EXPECT_EQ(parsed.fields.at("to_addr"), "jan.novak@example.cz");
    EXPECT_EQ(parsed.fields.at("subject"), "Upomínka");
    EXPECT_EQ(parsed.fields.at("content_type"), "text/plain");
    EXPECT_EQ(parsed.fields.at("body_charset"), "utf-8");
    EXPECT_EQ(parsed.fields.at("part_count"), "1");
    EXPECT_EQ(parsed.fields.at("defects"), "0");
    EXPECT_EQ(parsed.body, "Zaplaťte prosím.\n");
}

TEST_F(MailTest, FailingSendmailIsAnError)
{
    for (const int status : {1, 75}) {
        mail_.setSendmailStatus(status);
        try {
            sendMail({"jan@example.cz", "Předmět", "Text", ""});
            ADD_FAILURE() << "no error for status " << status;
        } catch (const MailError& error) {
            EXPECT_EQ(error.what(),
                      "Odeslání e-mailu se nezdařilo (sendmail skončil s kódem " + std::to_string(status) + ")");
        }
    }
}

TEST_F(MailTest, SendWithoutRecipientIsRefused)
{
    try {
        sendMail({"", "Předmět", "Text", ""});
        ADD_FAILURE() << "sent without a recipient";
    } catch (const MailError& error) {
        EXPECT_STREQ(error.what(), "Není zadána adresa příjemce e-mailu");
    }
    EXPECT_TRUE(mail_.sendmailCalls().empty());
}

struct RefusalCase {
    const char* label;
    MailMessage message; // "@/" in the attachment path stands for the test folder
    const char* error;   // likewise
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.label; }

class RefusalTest : public MailTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, NothingIsStarted)
{
    MailMessage message = GetParam().message;
    message.attachmentPath = resolve(message.attachmentPath);
    fs::create_directory(dir_ / "folder.pdf");
    expectRefused(message, resolve(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusalTest, ::testing::Values(
    RefusalCase{"SubjectWithCr", {"jan@example.cz", "Faktura\r", "Text", ""},
                "Předmět e-mailu nesmí obsahovat konec řádku"},
    RefusalCase{"SubjectWithLf", {"jan@example.cz", "Faktura\nBcc: eva@example.cz", "Text", ""},
                "Předmět e-mailu nesmí obsahovat konec řádku"},
    RefusalCase{"AddressWithLf", {"jan@example.cz\nBcc: eva@example.cz", "Faktura", "Text", ""},
                "Adresa příjemce e-mailu nesmí obsahovat konec řádku"},
    RefusalCase{"AddressWithCr", {"jan@example.cz\r", "Faktura", "Text", ""},
                "Adresa příjemce e-mailu nesmí obsahovat konec řádku"},
    RefusalCase{"MissingAttachment", {"jan@example.cz", "Faktura", "Text", "@/missing.pdf"},
                "Příloha @/missing.pdf neexistuje"},
    RefusalCase{"FolderAsAttachment", {"jan@example.cz", "Faktura", "Text", "@/folder.pdf"},
                "Příloha @/folder.pdf neexistuje"}),
    [](const auto& info) { return std::string(info.param.label); });

struct AddressCase {
    const char* label;
    const char* address;
};

void PrintTo(const AddressCase& row, std::ostream* out) { *out << row.label; }

class AddressRefusalTest : public MailTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressRefusalTest, NothingIsStarted)
{
    const std::string address = GetParam().address;
    expectRefused({address, "Faktura", "Text", ""}, "Neplatná e-mailová adresa: " + address);
}

INSTANTIATE_TEST_SUITE_P(Rows, AddressRefusalTest, ::testing::Values(
    AddressCase{"TwoMailboxes", "a@b.cz, c@d.cz"},
    AddressCase{"NotAnAddress", "not an address"},
    AddressCase{"NoAtSign", "jan.novak"},
    AddressCase{"Group", "Účtárna: a@b.cz;"},
    AddressCase{"LooksLikeAnOption", "-oQ/tmp@x.cz"},
    AddressCase{"TextAfterSemicolon", "a@example.cz; touch X"},
    AddressCase{"TrailingSemicolon", "a@example.cz;"},
    AddressCase{"CommentAfter", "a@b.cz (c@d.cz)"},
    AddressCase{"CommentBefore", "(c@d.cz) a@b.cz"},
    AddressCase{"WordAfter", "a@b.cz navic"},
    AddressCase{"TextAfterBrackets", "Jan <a@b.cz> c@d.cz"},
    AddressCase{"TwoBracketed", "<a@b.cz> <c@d.cz>"},
    AddressCase{"CommentInName", "Jan (c@d.cz) <a@b.cz>"},
    AddressCase{"AddressAsName", "c@d.cz <a@b.cz>"},
    AddressCase{"UnclosedQuote", "\"Jan <a@b.cz>"}),
    [](const auto& info) { return std::string(info.param.label); });

struct AcceptedAddress {
    const char* label;
    const char* recipient;
    const char* address;
    const char* name;  // the display name Python reads from To
};

void PrintTo(const AcceptedAddress& row, std::ostream* out) { *out << row.label; }

class AcceptedAddressTest : public MailTest, public ::testing::WithParamInterface<AcceptedAddress> {};

TEST_P(AcceptedAddressTest, IsSentToThatMailbox)
{
    const test_support::ParsedMail parsed =
        sendAndParse({GetParam().recipient, "Faktura", "Text", ""}, GetParam().address);
    EXPECT_EQ(parsed.fields.at("to_count"), "1");
    EXPECT_EQ(parsed.fields.at("to_addr"), GetParam().address);
    EXPECT_EQ(parsed.fields.at("to_name"), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Rows, AcceptedAddressTest, ::testing::Values(
    AcceptedAddress{"Plain", "a@b.cz", "a@b.cz", ""},
    AcceptedAddress{"BlanksAround", "  a@b.cz ", "a@b.cz", ""},
    AcceptedAddress{"Bracketed", "<a@b.cz>", "a@b.cz", ""},
    AcceptedAddress{"CzechName", "Jan Novák <a@b.cz>", "a@b.cz", "Jan Novák"},
    AcceptedAddress{"NameWithDot", "Ing. Jan Novák <a@b.cz>", "a@b.cz", "Ing. Jan Novák"},
    AcceptedAddress{"QuotedNameWithComma", "\"Novák, Jan\" <a@b.cz>", "a@b.cz", "Novák, Jan"}),
    [](const auto& info) { return std::string(info.param.label); });

// The text as xdg-email hands it on in a mailto URI: every line end CR LF (final line ends
// are dropped by xdg-email).
std::string withCrLf(const std::string& text)
{
    std::string result;
    for (const char c : text)
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}

struct ComposeCase {
    const char* label;
    MailMessage message; // "@/" in the attachment path stands for the test folder
    test_support::ComposeCall expected;
};

void PrintTo(const ComposeCase& row, std::ostream* out) { *out << row.label; }

class ComposeTest : public MailTest, public ::testing::WithParamInterface<ComposeCase> {};

// The installed xdg-email takes the arguments and hands the mail client a mailto URI that
// holds the recipient, subject, body and attachment.
TEST_P(ComposeTest, TheInstalledXdgEmailHandsTheMessageOn)
{
    MailMessage message = GetParam().message;
    message.attachmentPath = resolve(message.attachmentPath);
    writeBytes(dir_ / "faktura č. 15.pdf", "%PDF-1.4\n");

    composeMail(message);

    test_support::ComposeCall expected = GetParam().expected;
    for (std::string& attachment : expected.attachments)
        attachment = fs::canonical(resolve(attachment)).string();
    EXPECT_EQ(mail_.composeCalls(), std::vector<test_support::ComposeCall>{expected});
}

const std::string czechPdf = "@/faktura č. 15.pdf";

INSTANTIATE_TEST_SUITE_P(Rows, ComposeTest, ::testing::Values(
    ComposeCase{"Everything", {"jan.novak@example.cz", czechSubject, czechBody, czechPdf},
                {"jan.novak@example.cz", czechSubject, withCrLf(czechBody), {czechPdf}}},
    ComposeCase{"NoRecipient", {"", czechSubject, "Text\n", czechPdf}, {"", czechSubject, "Text", {czechPdf}}},
    ComposeCase{"NoAttachment", {"jan@example.cz", "Dotaz", "Dvě\nřádky", ""},
                {"jan@example.cz", "Dotaz", "Dvě\r\nřádky", {}}},
    ComposeCase{"DisplayName", {"Jan Novák <jan@example.cz>", "Dotaz", "", ""}, {"jan@example.cz", "Dotaz", "", {}}},
    ComposeCase{"EmptySubjectAndBody", {"", "", "", czechPdf}, {"", "", "", {czechPdf}}},
    ComposeCase{"EmptySubject", {"jan@example.cz", "", "Text", ""}, {"jan@example.cz", "", "Text", {}}},
    ComposeCase{"EmptyBody", {"jan@example.cz", "Dotaz", "", czechPdf}, {"jan@example.cz", "Dotaz", "", {czechPdf}}},
    ComposeCase{"CrLfBody", {"", "", "Řádek\r\nDruhý\r\n", ""}, {"", "", "Řádek\r\nDruhý", {}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MailTest, AFailingMailClientIsAnError)
{
    mail_.setComposeStatus(3);
    try {
        composeMail({"jan@example.cz", "Dotaz", "Text", ""});
        ADD_FAILURE() << "a failed hand-off was taken for done";
    } catch (const MailError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Poštovního klienta nelze spustit")) << error.what();
    }
    EXPECT_EQ(mail_.composeCalls().size(), 1u);
}

TEST_F(MailTest, MissingProgramsAreErrors)
{
    const auto empty = dir_ / "empty";
    fs::create_directory(empty);
    ::setenv("PATH", empty.c_str(), 1);

    try {
        composeMail({"jan@example.cz", "Dotaz", "Text", ""});
        ADD_FAILURE() << "composed without xdg-email";
    } catch (const MailError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Poštovního klienta nelze spustit: ", 0), 0u)
            << error.what();
    }

    if (fs::exists("/usr/sbin/sendmail"))
        GTEST_SKIP() << "/usr/sbin/sendmail is installed";
    try {
        sendMail({"jan@example.cz", "Dotaz", "Text", ""});
        ADD_FAILURE() << "sent without sendmail";
    } catch (const MailError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Odeslání e-mailu se nezdařilo: ", 0), 0u)
            << error.what();
    }
}

} // namespace
