#include "platform/mail/MimeMessage_p.h"

#include "platform/text/Text.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <gmime/gmime.h>

namespace platform {

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T> using Ref = std::unique_ptr<T, Unref>;

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// The one mailbox of `text`, or null.
Ref<InternetAddressList> parseOneMailbox(const std::string& text)
{
    Ref<InternetAddressList> list(internet_address_list_parse(nullptr, text.c_str()));
    if (!list || internet_address_list_length(list.get()) != 1
        || !INTERNET_ADDRESS_IS_MAILBOX(internet_address_list_get_address(list.get(), 0)))
        return nullptr;
    return list;
}

// Whether the text is a display name alone (an RFC 5322 phrase of words and quoted strings):
// no character outside quotes that would make it a comment, a route or a further address.
bool isDisplayName(std::string_view name)
{
    bool quoted = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (std::string_view("()<>[]:;@\\,").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !quoted;
}

// Whether the text is the address alone, or a display name followed by the address in angle
// brackets, with nothing before, after or around them.
bool isExactlyMailbox(std::string_view text, const std::string& address)
{
    const std::string_view whole = trimmedBlanks(text);
    if (whole == address)
        return true;
    const std::string bracketed = "<" + address + ">";
    return whole.ends_with(bracketed) && isDisplayName(whole.substr(0, whole.size() - bracketed.size()));
}

struct ContentType {
    const char* type;
    const char* subtype;
};

ContentType attachmentType(const std::filesystem::path& path)
{
    const std::string extension = asciiLowered(path.extension().string());
    if (extension == ".pdf")
        return {"application", "pdf"};
    if (extension == ".xml")
        return {"application", "xml"};
    return {"application", "octet-stream"};
}

void setContent(GMimePart* part, GMimeStream* stream, GMimeContentEncoding encoding)
{
    Ref<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, wrapper.get());
    g_mime_part_set_content_encoding(part, encoding);
}

Ref<GMimeObject> textPart(const std::string& body)
{
    Ref<GMimeTextPart> part(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_charset(part.get(), "utf-8");
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(body.data(), body.size()));
    setContent(GMIME_PART(part.get()), stream.get(), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return Ref<GMimeObject>(GMIME_OBJECT(part.release()));
}

Ref<GMimeObject> attachmentPart(const std::string& path)
{
    GError* error = nullptr;
    Ref<GMimeStream> stream(g_mime_stream_fs_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0, &error));
    if (!stream) {
        g_error_free(error);
        throw MailError("Přílohu " + path + " nelze přečíst");
    }
    const ContentType type = attachmentType(path);
    Ref<GMimePart> part(g_mime_part_new_with_type(type.type, type.subtype));
    g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_filename(part.get(), std::filesystem::path(path).filename().c_str());
    setContent(part.get(), stream.get(), GMIME_CONTENT_ENCODING_BASE64);
    return Ref<GMimeObject>(GMIME_OBJECT(part.release()));
}

} // namespace

std::optional<std::string> mailboxAddress(const std::string& text)
{
    initGMime();
    const auto list = parseOneMailbox(text);
    if (!list)
        return std::nullopt;
    const std::string address =
        internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(list.get(), 0)));
    const auto at = address.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address[0] == '-'
        || !isExactlyMailbox(text, address))
        return std::nullopt;
    return address;
}

std::string mimeMessage(const MailMessage& message)
{
    initGMime();
    Ref<GMimeMessage> mime(g_mime_message_new(TRUE));

    if (const auto recipient = parseOneMailbox(message.recipient))
        internet_address_list_append(g_mime_message_get_addresses(mime.get(), GMIME_ADDRESS_TYPE_TO), recipient.get());
    g_mime_message_set_subject(mime.get(), message.subject.c_str(), "utf-8");

    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(mime.get(), now);
    g_date_time_unref(now);
    char* messageId = g_mime_utils_generate_message_id(g_get_host_name());
    g_mime_message_set_message_id(mime.get(), messageId);
    g_free(messageId);

    auto text = textPart(message.body);
    if (message.attachmentPath.empty()) {
        g_mime_message_set_mime_part(mime.get(), text.get());
    } else {
        auto attachment = attachmentPart(message.attachmentPath);
        Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), text.get());
        g_mime_multipart_add(mixed.get(), attachment.get());
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(mixed.get()));
    }

    Ref<GMimeStream> out(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(GMIME_OBJECT(mime.get()), nullptr, out.get()) < 0)
        throw MailError("Přílohu " + message.attachmentPath + " nelze přečíst");
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

} // namespace platform
