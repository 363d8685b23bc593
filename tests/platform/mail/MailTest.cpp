#include "platform/mail/Mail.h"

#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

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

// What Python's email parser read from a message (see fixtures/parse_mail.py).
struct Parsed {
    std::map<std::string, std::string> fields;
    std::string body;
    std::string attachment;
};

// A fresh folder, first on PATH, with a fake `sendmail` and a fake `xdg-email`. Each records
// its arguments (NUL-separated) into <name>.argv and its standard input into <name>.stdin,
// then exits with $MORVAK_FAKE_STATUS (0 when unset).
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
        ::unsetenv("MORVAK_FAKE_STATUS");
    }

    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("MORVAK_FAKE_STATUS");
    }

    // "@/" stands for the test folder.
    std::string resolve(std::string text) const
    {
        for (auto at = text.find("@/"); at != std::string::npos; at = text.find("@/", at))
            text.replace(at, 1, dir_.string());
        return text;
    }

    std::vector<std::string> recordedArguments(const std::string& program) const
    {
        return test_support::splitAtNul(readBytes(dir_ / (program + ".argv")));
    }

    bool ran(const std::string& program) const { return fs::exists(dir_ / (program + ".argv")); }

    std::string sentMessage() const { return readBytes(dir_ / "sendmail.stdin"); }

    Parsed parseSentMessage() const
    {
        const auto out = dir_ / "parsed";
        fs::create_directory(out);
        const int status = platform::runAndWait({"python3", TEST_FIXTURES "/parse_mail.py",
                                                 (dir_ / "sendmail.stdin").string(), out.string()});
        EXPECT_EQ(status, 0);
        Parsed parsed;
        std::istringstream lines(readBytes(out / "fields.txt"));
        for (std::string line; std::getline(lines, line);) {
            const auto equals = line.find('=');
            parsed.fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
        parsed.body = readBytes(out / "body.txt");
        if (fs::exists(out / "attachment.bin"))
            parsed.attachment = readBytes(out / "attachment.bin");
        return parsed;
    }

    // Sends the message, expects the fake sendmail to have been called for `address` with a
    // message that may travel as it is, and gives what Python's parser read from it.
    Parsed sendAndParse(const MailMessage& message, const std::string& address) const
    {
        sendMail(message);
        EXPECT_EQ(recordedArguments("sendmail"), (std::vector<std::string>{"-oi", "--", address}));
        expectSafeForTransport(sentMessage());
        return parseSentMessage();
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
        EXPECT_FALSE(ran("sendmail"));
        EXPECT_FALSE(ran("xdg-email"));
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    std::string oldPath_;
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

    const Parsed parsed = sendAndParse(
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
    const Parsed parsed = sendAndParse(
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
    for (const std::string status : {"1", "75"}) {
        ::setenv("MORVAK_FAKE_STATUS", status.c_str(), 1);
        try {
            sendMail({"jan@example.cz", "Předmět", "Text", ""});
            ADD_FAILURE() << "no error for status " << status;
        } catch (const MailError& error) {
            EXPECT_STREQ(error.what(),
                         ("Odeslání e-mailu se nezdařilo (sendmail skončil s kódem " + status + ")")
                             .c_str());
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
    EXPECT_FALSE(ran("sendmail"));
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
    AddressCase{"LooksLikeAnOption", "-oQ/tmp@x.cz"}),
    [](const auto& info) { return std::string(info.param.label); });

struct ComposeCase {
    const char* label;
    MailMessage message; // "@/" in the attachment path stands for the test folder
    std::vector<std::string> expected;
};

void PrintTo(const ComposeCase& row, std::ostream* out) { *out << row.label; }

class ComposeTest : public MailTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeTest, HandsTheMessageToXdgEmail)
{
    MailMessage message = GetParam().message;
    message.attachmentPath = resolve(message.attachmentPath);
    writeBytes(dir_ / "faktura č. 15.pdf", "%PDF-1.4\n");

    composeMail(message);

    std::vector<std::string> expected;
    for (const auto& argument : GetParam().expected)
        expected.push_back(resolve(argument));
    EXPECT_EQ(recordedArguments("xdg-email"), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ComposeTest, ::testing::Values(
    ComposeCase{"Everything",
                {"jan.novak@example.cz", czechSubject, czechBody, "@/faktura č. 15.pdf"},
                {"--utf8", "--subject", czechSubject, "--body", czechBody + "\n", "--attach",
                 "@/faktura č. 15.pdf", "jan.novak@example.cz"}},
    ComposeCase{"NoRecipient", {"", czechSubject, "Text\n", "@/faktura č. 15.pdf"},
                {"--utf8", "--subject", czechSubject, "--body", "Text\n", "--attach",
                 "@/faktura č. 15.pdf"}},
    ComposeCase{"NoAttachment", {"jan@example.cz", "Dotaz", "Dvě\nřádky", ""},
                {"--utf8", "--subject", "Dotaz", "--body", "Dvě\nřádky\n", "jan@example.cz"}},
    ComposeCase{"DisplayName", {"Jan Novák <jan@example.cz>", "Dotaz", "", ""},
                {"--utf8", "--subject", "Dotaz", "--body", "", "jan@example.cz"}},
    ComposeCase{"CrLfBody", {"", "", "Řádek\r\n", ""},
                {"--utf8", "--subject", "", "--body", "Řádek\r\n"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MailTest, ComposeDoesNotLookAtTheClientsStatus)
{
    ::setenv("MORVAK_FAKE_STATUS", "3", 1);
    EXPECT_NO_THROW(composeMail({"jan@example.cz", "Dotaz", "Text", ""}));
    EXPECT_TRUE(ran("xdg-email"));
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
