#include "platform/report/DesignerXml_p.h"

#include <optional>

#include "platform/codepage/CodePage.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the text starts with a reference to a character ("&#13;", "&#x0A;") or to one of
// XML's predefined entities ("&amp;"), the only entities a document without DTD has.
bool startsReference(std::string_view text)
{
    for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (text.starts_with(entity))
            return true;
    const bool hex = text.starts_with("&#x");
    if (!hex && !text.starts_with("&#"))
        return false;
    std::size_t i = hex ? 3 : 2;
    const std::size_t first = i;
    while (i < text.size() && (hex ? isHexDigit(text[i]) : text[i] >= '0' && text[i] <= '9'))
        ++i;
    return i > first && i < text.size() && text[i] == ';';
}

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of the pseudo-attribute "encoding" in the declaration: the first "encoding" that an
// "=" and a quoted value follow, blanks allowed around the "="; none without one.
std::optional<std::string_view> declaredEncoding(std::string_view declaration)
{
    constexpr std::string_view key = "encoding";
    for (std::size_t at = declaration.find(key); at != std::string_view::npos; at = declaration.find(key, at + 1)) {
        std::size_t i = at + key.size();
        while (i < declaration.size() && isXmlBlank(declaration[i]))
            ++i;
        if (i >= declaration.size() || declaration[i] != '=')
            continue;
        ++i;
        while (i < declaration.size() && isXmlBlank(declaration[i]))
            ++i;
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            continue;
        const std::size_t close = declaration.find(declaration[i], i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return declaration.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// Whether the document's declaration names UTF-8 or no encoding.
bool declaredUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml"))
        return true;
    const std::optional<std::string_view> name = declaredEncoding(bytes.substr(0, bytes.find("?>")));
    return !name || equalsIgnoringAsciiCase(*name, "UTF-8") || equalsIgnoringAsciiCase(*name, "UTF8");
}

// Whether the bytes are in an encoding of which ASCII is a part: not UTF-16 or UTF-32.
bool asciiBased(std::string_view bytes)
{
    return !bytes.starts_with("\xFE\xFF") && !bytes.starts_with("\xFF\xFE")
        && bytes.substr(0, 4).find('\0') == std::string_view::npos;
}

class Scanner {
public:
    Scanner(std::string_view bytes, bool utf8) : in_(bytes), utf8_(utf8) { out_.reserve(bytes.size()); }

    std::string run()
    {
        while (at_ < in_.size() && !(rootSeen_ && depth_ == 0)) {
            if (in_[at_] != '<')
                text(in_.find('<', at_));
            else if (!verbatim("<!--", "-->") && !verbatim("<![CDATA[", "]]>") && !verbatim("<?", "?>")
                     && !verbatim("<!", ">"))
                tag();
        }
        return std::move(out_);
    }

private:
    // Copies markup that starts with `open` up to and with `close` (or to the end) as it is.
    bool verbatim(std::string_view open, std::string_view close)
    {
        if (!in_.substr(at_).starts_with(open))
            return false;
        const std::size_t end = in_.find(close, at_ + open.size());
        const std::size_t next = end == std::string_view::npos ? in_.size() : end + close.size();
        out_.append(in_.substr(at_, next - at_));
        at_ = next;
        return true;
    }

    // Copies a start, end or empty-element tag, its attribute values read as text.
    void tag()
    {
        const bool endTag = in_.substr(at_).starts_with("</");
        char last = '\0';
        while (at_ < in_.size() && in_[at_] != '>') {
            const char c = in_[at_];
            if (c == '"' || c == '\'') {
                out_ += c;
                const std::size_t end = in_.find(c, ++at_);
                text(end);
                if (end == std::string_view::npos)
                    return;
            }
            last = in_[at_];
            out_ += in_[at_++];
        }
        if (at_ == in_.size())
            return;
        out_ += in_[at_++];
        rootSeen_ = true;
        if (endTag)
            --depth_;
        else if (last != '/')
            ++depth_;
    }

    // Copies the text up to `end` (or to the end): as windows-1250 when it is not UTF-8 in a
    // UTF-8 document, with each "&" that starts no reference written as a reference.
    void text(std::size_t end)
    {
        const std::size_t stop = std::min(end, in_.size());
        std::string_view raw = in_.substr(at_, stop - at_);
        at_ = stop;
        std::string decoded;
        if (utf8_ && !isValidUtf8(raw)) {
            decoded = decode(CodePage::Ansi1250, raw);
            raw = decoded;
        }
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '&' && !startsReference(raw.substr(i)))
                out_ += "&amp;";
            else
                out_ += raw[i];
        }
    }

    std::string_view in_;
    bool utf8_;
    std::string out_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool rootSeen_ = false;
};

} // namespace

std::string designerXml(std::string_view bytes)
{
    if (!asciiBased(bytes))
        return std::string(bytes);
    return Scanner(bytes, declaredUtf8(bytes)).run();
}

} // namespace platform
