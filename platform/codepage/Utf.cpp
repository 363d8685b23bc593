#include "platform/codepage/CodePage.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t ch)
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

// Reads one character at pos and moves pos past it. A malformed sequence gives none and
// moves pos past its maximal subpart (Unicode 15, section 3.9, U+FFFD substitution), so
// every malformed subpart stands for one replacement character.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& pos)
{
    const unsigned char lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;

    int trail = 0;
    char32_t ch = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        ch = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        ch = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return std::nullopt;
    }

    for (int i = 0; i < trail; ++i) {
        if (pos >= s.size())
            return std::nullopt;
        const unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c < low || c > high)
            return std::nullopt;
        ch = ch << 6 | (c & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return ch;
}

// Writes the character's units at `at`; gives the place after them.
char16_t* putUtf16(char16_t* at, char32_t ch)
{
    if (ch >= 0x10000) {
        ch -= 0x10000;
        *at++ = static_cast<char16_t>(0xD800 + (ch >> 10));
        *at++ = static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    } else {
        *at++ = static_cast<char16_t>(ch);
    }
    return at;
}

} // namespace

void appendUtf8(std::string& out, char32_t ch)
{
    if (isSurrogate(ch) || ch > 0x10FFFF)
        ch = kReplacement;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | ch >> 6));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | ch >> 12));
        out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ch >> 18));
        out.push_back(static_cast<char>(0x80 | (ch >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::u32string utf8ToUtf32(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        out.push_back(nextUtf8(utf8, pos).value_or(kReplacement));
    return out;
}

std::string utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t ch : text)
        appendUtf8(out, ch);
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    // A character takes at least as many bytes as units, and so does a malformed subpart.
    std::u16string out(utf8.size(), u'\0');
    char16_t* at = out.data();
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const auto byte = static_cast<unsigned char>(utf8[pos]); byte < 0x80) {
            *at++ = byte;
            ++pos;
            continue;
        }
        at = putUtf16(at, nextUtf8(utf8, pos).value_or(kReplacement));
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit); // a lone surrogate comes out as U+FFFD
        }
    }
    return out;
}

std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t first = static_cast<unsigned char>(bytes[i]);
        const char16_t second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? static_cast<char16_t>(first << 8 | second)
                                  : static_cast<char16_t>(second << 8 | first));
    }
    return utf16ToUtf8(units);
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();)
        if (!nextUtf8(text, pos))
            return false;
    return true;
}

} // namespace platform
