#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The single-byte code pages the programs read and write.
enum class CodePage {
    Dos852,   // DOS Latin 2
    Dos895,   // Kamenický
    Ansi1250, // Windows Central European: the system ANSI code page
    Ansi1252, // Windows Western
};

// Result of encoding text into a code page: the bytes, with '?' in place of every character
// the code page cannot hold, and the positions (in code points) of those characters.
struct Encoded {
    std::string bytes;
    std::vector<std::size_t> unmappable;

    bool complete() const { return unmappable.empty(); }
};

// Decodes bytes of a code page to UTF-8. Every byte decodes; a byte the code page leaves
// undefined becomes the C1 control character of the same value. The tables of 852, 1250 and
// 1252 come from the system's iconv on first use; all code-page functions throw
// std::runtime_error when iconv lacks the code page.
std::string decode(CodePage page, std::string_view bytes);

// The character (code point) that one byte stands for in a code page.
char32_t decodeByte(CodePage page, unsigned char byte);

// Encodes UTF-8 text into a code page; see Encoded. Positions count code points as
// utf8ToUtf32 yields them, so each malformed UTF-8 subpart is one unmappable position.
Encoded encode(CodePage page, std::string_view utf8);

// The byte of one character in a code page, or none when the code page lacks it. Consistent
// with decodeByte: an undefined byte's C1 control encodes back to that byte.
std::optional<unsigned char> encodeChar(CodePage page, char32_t ch);

// UTF conversions. Malformed input becomes U+FFFD. In UTF-8 (stray bytes, overlong forms,
// encoded surrogates, values above U+10FFFF, truncated sequences) that is one U+FFFD per
// maximal subpart, the longest start of a well-formed sequence, as Unicode recommends; in
// UTF-16 one per unpaired surrogate; in UTF-32 one per surrogate or value above U+10FFFF.
std::u32string utf8ToUtf32(std::string_view utf8);
std::string utf32ToUtf8(std::u32string_view text);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view text);
// Appends one character as UTF-8; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t ch);

// Decodes UTF-16 bytes (little- or big-endian) to UTF-8; an odd trailing byte is dropped and
// a byte-order mark is kept as U+FEFF.
std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// Whether the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

} // namespace platform
