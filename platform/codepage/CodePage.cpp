#include "platform/codepage/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// Code page 895 (Kamenický), bytes 0x80-0xFF; 0x00-0x7F are ASCII.
constexpr std::array<char16_t, 128> kKamenicky = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D, // 0x80
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1, // 0x88
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA, // 0x90
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165, // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4, // 0xA0
    0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB, // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // 0xF8
};

// Both directions of one single-byte code page.
class Table {
public:
    explicit Table(const std::array<char32_t, 256>& toUnicode) : toUnicode_(toUnicode)
    {
        // From the top down, so that where two bytes share a character the lower one is written.
        for (unsigned b = toUnicode_.size(); b-- > 0;) {
            if (toUnicode_[b] >= fromUnicode_.size())
                throw std::logic_error("Znak znakové sady leží mimo tabulku převodu");
            fromUnicode_[toUnicode_[b]] = static_cast<std::uint16_t>(b + 1);
            std::string encoded;
            appendUtf8(encoded, toUnicode_[b]);
            std::copy(encoded.begin(), encoded.end(), utf8_[b].bytes.begin());
            utf8_[b].size = static_cast<std::uint8_t>(encoded.size());
        }
    }

    // A byte's character in UTF-8: at most three bytes, as all lie below U+2600.
    struct Utf8 {
        std::array<char, 4> bytes{};
        std::uint8_t size = 0;
    };

    char32_t character(unsigned char byte) const { return toUnicode_[byte]; }
    const Utf8& utf8(unsigned char byte) const { return utf8_[byte]; }

    std::optional<unsigned char> byte(char32_t ch) const
    {
        if (ch >= fromUnicode_.size() || fromUnicode_[ch] == 0)
            return std::nullopt;
        return static_cast<unsigned char>(fromUnicode_[ch] - 1);
    }

private:
    std::array<char32_t, 256> toUnicode_;
    std::array<Utf8, 256> utf8_;
    // Byte + 1 of each character, 0 where the code page has none. The characters of these code
    // pages all lie below U+2600.
    std::array<std::uint16_t, 0x2600> fromUnicode_{};
};

// Converts each byte through iconv; a byte iconv rejects stands for the control of its value.
Table iconvTable(const char* name)
{
    const iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("Znaková sada ") + name + " není v systému k dispozici");

    std::array<char32_t, 256> toUnicode{};
    for (unsigned b = 0; b < toUnicode.size(); ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8];
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc != static_cast<std::size_t>(-1) && inLeft == 0 && sizeof out - outLeft == 4)
            toUnicode[b] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
        else
            toUnicode[b] = b;
    }
    iconv_close(cd);
    return Table(toUnicode);
}

Table kamenickyTable()
{
    std::array<char32_t, 256> toUnicode{};
    for (unsigned b = 0; b < 0x80; ++b)
        toUnicode[b] = b;
    std::copy(kKamenicky.begin(), kKamenicky.end(), toUnicode.begin() + 0x80);
    return Table(toUnicode);
}

// Tables are built on first use; initialisation of function-local statics is thread-safe.
const Table& table(CodePage page)
{
    switch (page) {
    case CodePage::Dos852: {
        static const Table t = iconvTable("CP852");
        return t;
    }
    case CodePage::Dos895: {
        static const Table t = kamenickyTable();
        return t;
    }
    case CodePage::Ansi1250: {
        static const Table t = iconvTable("CP1250");
        return t;
    }
    case CodePage::Ansi1252: {
        static const Table t = iconvTable("CP1252");
        return t;
    }
    }
    throw std::invalid_argument("Neznámá znaková sada");
}

} // namespace

std::string decode(CodePage page, std::string_view bytes)
{
    const Table& t = table(page);
    std::size_t size = 0;
    for (const char c : bytes)
        size += t.utf8(static_cast<unsigned char>(c)).size;
    // Four bytes are copied for each character: room for the last one's spare bytes.
    std::string out(size + 3, '\0');
    char* at = out.data();
    for (const char c : bytes) {
        const Table::Utf8& encoded = t.utf8(static_cast<unsigned char>(c));
        std::memcpy(at, encoded.bytes.data(), encoded.bytes.size());
        at += encoded.size;
    }
    out.resize(size);
    return out;
}

char32_t decodeByte(CodePage page, unsigned char byte)
{
    return table(page).character(byte);
}

Encoded encode(CodePage page, std::string_view utf8)
{
    const Table& t = table(page);
    const std::u32string text = utf8ToUtf32(utf8);
    Encoded result;
    result.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto b = t.byte(text[i])) {
            result.bytes.push_back(static_cast<char>(*b));
        } else {
            result.bytes.push_back('?');
            result.unmappable.push_back(i);
        }
    }
    return result;
}

std::optional<unsigned char> encodeChar(CodePage page, char32_t ch)
{
    return table(page).byte(ch);
}

} // namespace platform
