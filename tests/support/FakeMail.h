#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace test_support {

// One finished run of the fake sendmail.
struct SendmailCall {
    std::vector<std::string> arguments;
    std::string message;  // what it read from its standard input
    int status = 0;       // the exit status it ended with

    // The last argument: the address the message went to.
    std::string recipient() const { return arguments.empty() ? std::string() : arguments.back(); }
};

// One hand-off of the installed xdg-email to the mail client: the fields of the mailto URI it
// built, percent-decoded (a body's line ends come as CR LF).
struct ComposeCall {
    std::string to;
    std::string subject;
    std::string body;
    std::vector<std::string> attachments;

    bool operator==(const ComposeCall&) const = default;
};

void PrintTo(const ComposeCall& call, std::ostream* out);

// A fake `sendmail` and a recording mail client in a folder of their own, first on PATH while
// the object lives, so that this process and the programs it starts find them; PATH is
// restored at the end. sendmail records its arguments and the message it reads. The installed
// xdg-email runs for real and hands its mailto URI to the recording client (its hook
// program, xdg-email-hook.sh), so xdg-email's own argument rules apply. Both exit 0 unless
// told otherwise, and the mail client may be told to take its time. Each run is recorded whole
// before the program ends, and runs may overlap.
class FakeMail {
public:
    // Raises std::runtime_error when the programs cannot be written.
    FakeMail();
    ~FakeMail();
    FakeMail(const FakeMail&) = delete;
    FakeMail& operator=(const FakeMail&) = delete;

    // sendmail exits with `status` from now on, after reading the message.
    void setSendmailStatus(int status);
    // sendmail exits with 1 for a message to `address` (its last argument) from now on.
    void refuseRecipient(const std::string& address);
    // The mail client exits with `status` from now on (xdg-email then fails).
    void setComposeStatus(int status);
    // The mail client waits `delay` before it finishes, from now on, as a slow one would.
    void setComposeDelay(std::chrono::milliseconds delay);

    // The finished runs of sendmail, in the order they began.
    std::vector<SendmailCall> sendmailCalls() const;
    // Each finished hand-off to the mail client, in the order they began.
    std::vector<ComposeCall> composeCalls() const;
    // Waits until `count` hand-offs have finished (one made on a thread of its own may still be
    // under way) and gives them as composeCalls() does. Fails the test, rather than hang, when
    // they have not come after a minute.
    std::vector<ComposeCall> waitForComposeCalls(std::size_t count) const;

private:
    TempFolder folder_;
    std::optional<std::string> oldPath_;
};

// What Python's email parser (email.policy.default) reads from a mail message.
struct ParsedMail {
    // "to_count", "to_addr", "to_name", "subject", "mime_version", "date_parsed", "message_id",
    // "content_type", "defects", "part_count", "body_type", "body_charset" and, with an
    // attachment, "attachment_type", "attachment_disposition", "attachment_encoding",
    // "attachment_name".
    std::map<std::string, std::string> fields;
    std::string body;                       // the first part's text, UTF-8
    std::optional<std::string> attachment;  // the second part's decoded bytes
};

// Parses the message with Python's email package. Raises std::runtime_error when the parser
// fails.
ParsedMail parseMail(const std::string& message);

} // namespace test_support
