#include "platform/report/MemoHtml.h"

#include "platform/text/Text.h"

#include <QColor>

#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

std::string escaped(char c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\n': return "<br>";
    default: return std::string(1, c);
    }
}

// The colour as "#rrggbb"; none when it is none that Qt or the designer names.
std::optional<std::string> colorName(std::string_view value)
{
    value = trimmedBlanks(value);
    if (value.size() > 2 && equalsIgnoringAsciiCase(value.substr(0, 2), "cl"))
        value = value.substr(2);
    const QColor color = QColor::fromString(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    if (!color.isValid())
        return std::nullopt;
    return color.name().toStdString();
}

// The tag at the start of the text as Qt's HTML, and its length; none when it is no kept tag.
std::optional<std::pair<std::string, std::size_t>> keptTag(std::string_view text)
{
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view inner = trimmedBlanks(text.substr(1, end - 1));
    static constexpr std::array simple = {"b", "i", "u", "sub", "sup", "/b", "/i", "/u", "/sub", "/sup", "/font"};
    for (const char* name : simple)
        if (equalsIgnoringAsciiCase(inner, name))
            return std::pair(asciiLowered(inner), end + 1);
    if (inner.size() < 5 || !equalsIgnoringAsciiCase(inner.substr(0, 5), "font "))
        return std::nullopt;
    std::string_view attribute = trimmedBlanks(inner.substr(5));
    if (attribute.size() < 6 || !equalsIgnoringAsciiCase(attribute.substr(0, 5), "color"))
        return std::nullopt;
    attribute = trimmedBlanks(attribute.substr(5));
    if (!attribute.starts_with('='))
        return std::nullopt;
    attribute = trimmedBlanks(attribute.substr(1));
    if (attribute.size() >= 2 && (attribute.front() == '"' || attribute.front() == '\'')
        && attribute.back() == attribute.front())
        attribute = attribute.substr(1, attribute.size() - 2);
    const std::optional<std::string> color = colorName(attribute);
    if (!color)
        return std::nullopt;
    return std::pair("font color=\"" + *color + "\"", end + 1);
}

} // namespace

std::string memoHtml(std::string_view text)
{
    std::string html;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (const auto tag = keptTag(text.substr(i))) {
                html += "<" + tag->first + ">";
                i += tag->second;
                continue;
            }
        }
        // A line break of any system is one break.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        html += escaped(text[i] == '\r' ? '\n' : text[i]);
        ++i;
    }
    return html;
}

} // namespace platform
