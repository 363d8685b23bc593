#include "platform/mail/Mail.h"

#include "platform/mail/MimeMessage_p.h"
#include "platform/process/Process.h"

#include <filesystem>
#include <vector>

namespace platform {

namespace {

bool holdsLineEnd(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// The message with its body given a final line end, and the recipient's bare address (empty
// when there is no recipient).
struct CheckedMail {
    MailMessage message;
    std::string address;
};

// Raises MailError for what neither way of sending accepts.
CheckedMail check(const MailMessage& message, bool recipientRequired)
{
    if (holdsLineEnd(message.subject))
        throw MailError("Předmět e-mailu nesmí obsahovat konec řádku");
    if (holdsLineEnd(message.recipient))
        throw MailError("Adresa příjemce e-mailu nesmí obsahovat konec řádku");

    CheckedMail checked{message, {}};
    if (!message.recipient.empty()) {
        const auto address = mailboxAddress(message.recipient);
        if (!address)
            throw MailError("Neplatná e-mailová adresa: " + message.recipient);
        checked.address = *address;
    } else if (recipientRequired) {
        throw MailError("Není zadána adresa příjemce e-mailu");
    }

    std::error_code error;
    if (!message.attachmentPath.empty() && !std::filesystem::is_regular_file(message.attachmentPath, error))
        throw MailError("Příloha " + message.attachmentPath + " neexistuje");

    std::string& body = checked.message.body;
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    return checked;
}

} // namespace

void composeMail(const MailMessage& message)
{
    const CheckedMail checked = check(message, false);
    const auto client = findProgram("xdg-email");
    if (!client)
        throw MailError("Poštovního klienta nelze spustit: program xdg-email nebyl nalezen");

    // xdg-email writes every line end as CR LF itself, and refuses an option with an empty
    // value, so empty texts are left out.
    std::string body = checked.message.body;
    for (auto at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at))
        body.erase(at, 1);
    std::vector<std::string> argv = {*client, "--utf8"};
    const auto addOption = [&argv](const char* option, const std::string& value) {
        if (!value.empty()) {
            argv.push_back(option);
            argv.push_back(value);
        }
    };
    addOption("--subject", checked.message.subject);
    addOption("--body", body);
    addOption("--attach", message.attachmentPath);
    if (!checked.address.empty())
        argv.push_back(checked.address);

    int status = 0;
    try {
        status = runAndWait(argv);
    } catch (const ProcessError& error) {
        throw MailError(std::string("Poštovního klienta nelze spustit: ") + error.what());
    }
    if (status != 0)
        throw MailError("Poštovního klienta nelze spustit (xdg-email skončil s kódem " + std::to_string(status) + ")");
}

void sendMail(const MailMessage& message)
{
    const CheckedMail checked = check(message, true);
    auto sendmail = findProgram("sendmail");
    if (!sendmail)
        sendmail = findProgram("/usr/sbin/sendmail");
    if (!sendmail)
        throw MailError("Odeslání e-mailu se nezdařilo: program sendmail nebyl nalezen");

    const std::string text = mimeMessage(checked.message);
    int status = 0;
    try {
        status = runAndWait({*sendmail, "-oi", "--", checked.address}, text);
    } catch (const ProcessError& error) {
        throw MailError(std::string("Odeslání e-mailu se nezdařilo: ") + error.what());
    }
    if (status != 0)
        throw MailError("Odeslání e-mailu se nezdařilo (sendmail skončil s kódem " + std::to_string(status) + ")");
}

} // namespace platform
