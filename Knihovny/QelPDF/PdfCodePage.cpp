#include "Knihovny/QelPDF/PdfCodePage_p.h"

#include "platform/codepage/CodePage.h"

namespace qelpdf {

namespace {

platform::CodePage PageOf(std::uint32_t codePage)
{
    switch (codePage) {
    case 852: return platform::CodePage::Dos852;
    case 895: return platform::CodePage::Dos895;
    case 1250: return platform::CodePage::Ansi1250;
    default: return platform::CodePage::Ansi1252;
    }
}

} // namespace

std::u16string AnsiToUtf16(std::uint32_t ACodePage, std::string_view AText)
{
    std::u16string text;
    text.reserve(AText.size());
    for (const char c : AText)
        text += static_cast<char16_t>(platform::decodeByte(PageOf(ACodePage), static_cast<unsigned char>(c)));
    return text;
}

std::optional<unsigned char> Utf16ToAnsiByte(std::uint32_t ACodePage, char16_t AChar)
{
    if (AChar >= 0xD800 && AChar < 0xE000)
        return std::nullopt;
    return platform::encodeChar(PageOf(ACodePage), AChar);
}

const std::array<std::uint8_t, 0x2123>& WinAnsiUpperBytes()
{
    // 0x80-0x9F hold characters up to U+2122, each found once.
    static const std::array<std::uint8_t, 0x2123> bytes = [] {
        std::array<std::uint8_t, 0x2123> table{};
        for (unsigned byte = 0x80; byte < 0xA0; ++byte)
            if (const char32_t ch =
                    platform::decodeByte(platform::CodePage::Ansi1252, static_cast<unsigned char>(byte));
                ch >= 0x80 && ch < table.size() && platform::encodeChar(platform::CodePage::Ansi1252, ch) == byte)
                table[ch] = static_cast<std::uint8_t>(byte);
        return table;
    }();
    return bytes;
}

char16_t WinAnsiChar(unsigned char AByte)
{
    return static_cast<char16_t>(platform::decodeByte(platform::CodePage::Ansi1252, AByte));
}

} // namespace qelpdf
