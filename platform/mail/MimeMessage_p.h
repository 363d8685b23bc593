#pragma once

#include "platform/mail/Mail.h"

#include <optional>
#include <string>

namespace platform {

// The address of `text` when it is exactly one mailbox ("a@b.cz", "Jan Novák <a@b.cz>") with
// nothing before, after or around it, whose address holds "@" and does not start with "-";
// otherwise none.
std::optional<std::string> mailboxAddress(const std::string& text);

// The message as MIME text (RFC 5322/2045) with LF line ends, as sendmail takes it: To, Subject,
// Date, Message-ID, a text/plain UTF-8 part and, when there is one, the attachment in base64.
// The message is expected checked. Raises MailError when the attachment cannot be read.
std::string mimeMessage(const MailMessage& message);

} // namespace platform
