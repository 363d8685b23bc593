#include "tests/support/FakeMail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view composeClient = "xdg-email-hook.sh";

// A program that records each of its runs in a folder of its own, <records>/<name>-<n>, n
// counting from 1 in the order the runs begin: "arguments" (NUL-terminated), for sendmail
// "message" (its standard input), and last "status", which marks the run finished. The exit
// status comes from <records>/<name>.status (0 without it); sendmail exits 1 for the address in
// <records>/sendmail.refused; the mail client sleeps the seconds in <records>/<name>.delay
// before it finishes.
std::string program(const fs::path& records, std::string_view name)
{
    const bool sendmail = name == "sendmail";
    std::string text = "#!/bin/sh\n"
                       "d='" + records.string() + "'\n"
                       "n=1\n"
                       "until mkdir \"$d/" + std::string(name) + "-$n\" 2>/dev/null; do\n"
                       "  n=$((n+1)); [ \"$n\" -le 10000 ] || exit 70\n"
                       "done\n"
                       "run=\"$d/" + std::string(name) + "-$n\"\n"
                       "printf '%s\\0' \"$@\" > \"$run/arguments\"\n"
                       "status=$(cat \"$d/" + std::string(name) + ".status\" 2>/dev/null || echo 0)\n";
    if (sendmail)
        text += "cat > \"$run/message\"\n"
                "last=\n"
                "for last; do :; done\n"
                "if [ -e \"$d/sendmail.refused\" ] && [ \"$last\" = \"$(cat \"$d/sendmail.refused\")\" ]; then\n"
                "  status=1\n"
                "fi\n";
    else
        text += "if [ -e \"$d/" + std::string(name) + ".delay\" ]; then\n"
                "  sleep \"$(cat \"$d/" + std::string(name) + ".delay\")\"\n"
                "fi\n";
    text += "echo \"$status\" > \"$run/status.new\" && mv \"$run/status.new\" \"$run/status\"\n"
            "exit \"$status\"\n";
    return text;
}

std::vector<fs::path> finishedRuns(const fs::path& records, const std::string& name)
{
    std::vector<fs::path> runs;
    for (int n = 1;; ++n) {
        const fs::path run = records / (name + "-" + std::to_string(n));
        if (!fs::exists(run))
            return runs;
        if (fs::exists(run / "status"))
            runs.push_back(run);
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The text with every %XX replaced by its byte (RFC 3986).
std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The fields of a mailto URI (RFC 6068): the address before "?", then name=value pairs.
ComposeCall readMailto(const std::string& uri)
{
    ComposeCall call;
    std::string_view rest(uri);
    if (!rest.starts_with("mailto:"))
        return call;
    rest.remove_prefix(7);
    const std::size_t question = rest.find('?');
    call.to = percentDecoded(rest.substr(0, question));
    if (question == std::string_view::npos)
        return call;
    rest.remove_prefix(question + 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        const std::string value = equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        if (name == "to")
            call.to += (call.to.empty() ? "" : ",") + value;
        else if (name == "subject")
            call.subject = value;
        else if (name == "body")
            call.body = value;
        else if (name == "attach")
            call.attachments.push_back(value);
    }
    return call;
}

int statusOf(const fs::path& run)
{
    const std::string text = readBytes(run / "status");
    int status = -1;
    std::from_chars(text.data(), text.data() + text.size(), status);
    return status;
}

} // namespace

FakeMail::FakeMail()
{
    const fs::path bin = folder_.path() / "bin";
    const fs::path records = folder_.path() / "runs";
    fs::create_directory(bin);
    fs::create_directory(records);
    for (const std::string_view name : {std::string_view("sendmail"), composeClient}) {
        const fs::path file = bin / name;
        writeBytes(file, program(records, name));
        fs::permissions(file, fs::perms::owner_all);
    }
    if (const char* path = std::getenv("PATH"))
        oldPath_ = path;
    ::setenv("PATH", (bin.string() + (oldPath_ ? ":" + *oldPath_ : std::string())).c_str(), 1);
}

FakeMail::~FakeMail()
{
    if (oldPath_)
        ::setenv("PATH", oldPath_->c_str(), 1);
    else
        ::unsetenv("PATH");
}

void FakeMail::setSendmailStatus(int status)
{
    writeBytes(folder_.path() / "runs" / "sendmail.status", std::to_string(status) + "\n");
}

void FakeMail::refuseRecipient(const std::string& address)
{
    writeBytes(folder_.path() / "runs" / "sendmail.refused", address + "\n");
}

void FakeMail::setComposeStatus(int status)
{
    writeBytes(folder_.path() / "runs" / (std::string(composeClient) + ".status"), std::to_string(status) + "\n");
}

void PrintTo(const ComposeCall& call, std::ostream* out)
{
    *out << "{to \"" << call.to << "\", subject \"" << call.subject << "\", body \"" << call.body << "\", attach";
    for (const std::string& attachment : call.attachments)
        *out << " \"" << attachment << "\"";
    *out << "}";
}

void FakeMail::setComposeDelay(std::chrono::milliseconds delay)
{
    const auto ms = delay.count();
    writeBytes(folder_.path() / "runs" / (std::string(composeClient) + ".delay"),
               std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1) + "\n");
}

std::vector<SendmailCall> FakeMail::sendmailCalls() const
{
    std::vector<SendmailCall> calls;
    for (const fs::path& run : finishedRuns(folder_.path() / "runs", "sendmail"))
        calls.push_back({splitAtNul(readBytes(run / "arguments")), readBytes(run / "message"), statusOf(run)});
    return calls;
}

std::vector<ComposeCall> FakeMail::composeCalls() const
{
    std::vector<ComposeCall> calls;
    for (const fs::path& run : finishedRuns(folder_.path() / "runs", std::string(composeClient))) {
        const std::vector<std::string> arguments = splitAtNul(readBytes(run / "arguments"));
        calls.push_back(readMailto(arguments.empty() ? std::string() : arguments[0]));
    }
    return calls;
}

std::vector<ComposeCall> FakeMail::waitForComposeCalls(std::size_t count) const
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (composeCalls().size() < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<ComposeCall> calls = composeCalls();
    EXPECT_EQ(calls.size(), count) << "hand-offs to the mail client";
    return calls;
}

ParsedMail parseMail(const std::string& message)
{
    const TempFolder folder;
    const fs::path input = folder.path() / "message.eml";
    writeBytes(input, message);
    const ToolResult result = runTool({"python3", MAIL_PARSER_SCRIPT, input.string(), folder.path().string()});
    if (result.status != 0)
        throw std::runtime_error("the mail parser failed: " + result.err);
    ParsedMail parsed;
    std::istringstream lines(readBytes(folder.path() / "fields.txt"));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        parsed.fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    parsed.body = readBytes(folder.path() / "body.txt");
    if (fs::exists(folder.path() / "attachment.bin"))
        parsed.attachment = readBytes(folder.path() / "attachment.bin");
    return parsed;
}

} // namespace test_support
