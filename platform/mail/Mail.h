#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A mail that could not be composed or sent; the message says why in Czech.
class MailError : public std::runtime_error {
public:
    explicit MailError(const std::string& message) : std::runtime_error(message) {}
};

// One message: at most one recipient, a subject, a plain body and one attachment. All texts
// are UTF-8. A non-empty body is given a final line end when it has none.
struct MailMessage {
    std::string recipient; // one mailbox, or empty (compose only)
    std::string subject;
    std::string body;
    std::string attachmentPath; // empty for none
};

// Opens the user's mail client with the message filled in (xdg-email; empty texts are left
// out). Raises MailError for a missing attachment, a recipient that is not one mailbox, CR or
// LF in the recipient or subject, or when the mail client cannot be started (xdg-email
// missing or ending with a status other than 0).
void composeMail(const MailMessage& message);

// Sends the message without a dialog: a MIME message handed to sendmail (found on PATH, then
// in /usr/sbin). Raises MailError as composeMail does, for a missing recipient, and when
// sendmail cannot be started or ends with a status other than 0.
void sendMail(const MailMessage& message);

} // namespace platform
