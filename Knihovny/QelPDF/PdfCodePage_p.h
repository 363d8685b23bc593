#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qelpdf {

// 8-bit text of a document's code page (852, 895, 1250 or 1252; any other is read as 1252)
// as UTF-16.
std::u16string AnsiToUtf16(std::uint32_t ACodePage, std::string_view AText);
// The byte of a UTF-16 code unit in that code page, none when it has none.
std::optional<unsigned char> Utf16ToAnsiByte(std::uint32_t ACodePage, char16_t AChar);
// By code unit up to U+2122, the byte in 0x80-0x9F that Windows-1252 gives it; 0 for none.
const std::array<std::uint8_t, 0x2123>& WinAnsiUpperBytes();
// The byte of a UTF-16 code unit in Windows-1252 (WinAnsiEncoding), none when it has none.
// Inline: text is written a character at a time through it.
inline std::optional<unsigned char> WinAnsiByte(char16_t AChar)
{
    // Windows-1252 is Latin-1 outside 0x80-0x9F.
    if (AChar < 0x80 || (AChar >= 0xA0 && AChar <= 0xFF))
        return static_cast<unsigned char>(AChar);
    static const std::array<std::uint8_t, 0x2123>& upper = WinAnsiUpperBytes();
    if (AChar < upper.size() && upper[AChar] != 0)
        return upper[AChar];
    return std::nullopt;
}
// The character of a Windows-1252 byte.
char16_t WinAnsiChar(unsigned char AByte);

} // namespace qelpdf
