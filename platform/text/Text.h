#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text helpers that never look at the locale: ASCII case folding, trimming and UTF-8 stepping.
// Bytes outside A-Z and a-z are never changed, so UTF-8 text stays as it is.

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string asciiLowered(std::string_view text);
std::string asciiUppered(std::string_view text);

// Whether the texts are equal with A-Z and a-z taken as the same letters.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
// The byte order of the texts with A-Z folded to lower case: negative, 0 or positive.
int compareIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the blanks and tabs around it.
std::string_view trimmedBlanks(std::string_view text);

// The number of characters of UTF-8 text: the bytes that do not continue a sequence.
std::size_t utf8Length(std::string_view text);
// The text from its `count`-th character on (UTF-8); empty when it has no more characters.
std::string_view utf8Skip(std::string_view text, std::size_t count);
// `count` characters of the text from its `from`-th character on (UTF-8); fewer where the
// text ends.
std::string_view utf8Substr(std::string_view text, std::size_t from, std::size_t count);

// Keeps the first `keep` of the decimal digits (padding with zeros), rounded half up on the
// digit after them; a carry out of the first digit puts a "1" before it ("995", 2 gives "100").
void roundDigitsHalfUp(std::string& digits, std::size_t keep);

} // namespace platform
