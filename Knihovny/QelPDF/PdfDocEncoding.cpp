#include "Knihovny/QelPDF/PdfDocEncoding_p.h"

#include <array>

namespace qelpdf {

namespace {

// Bytes 0x18-0x1F: the spacing accents.
// clang-format off
constexpr std::array<char32_t, 8> kAccents = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                              0x02DD, 0x02DB, 0x02DA, 0x02DC};

// Bytes 0x80-0xA0; 0x9F is undefined.
constexpr std::array<char32_t, 33> kHighPunctuation = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,  // 0x80
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,  // 0x88
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,  // 0x90
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,  // 0x98
    0x20AC,                                                          // 0xA0
};
// clang-format on

} // namespace

std::optional<unsigned char> PdfDocEncodingByte(char32_t ch)
{
    if (ch == 0x09 || ch == 0x0A || ch == 0x0D || (ch >= 0x20 && ch <= 0x7E))
        return static_cast<unsigned char>(ch);
    // Latin-1 from 0xA1 on, except the soft hyphen.
    if (ch >= 0xA1 && ch <= 0xFF && ch != 0xAD)
        return static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < kAccents.size(); ++i)
        if (kAccents[i] == ch)
            return static_cast<unsigned char>(0x18 + i);
    for (std::size_t i = 0; i < kHighPunctuation.size(); ++i)
        if (kHighPunctuation[i] == ch && ch != 0)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

} // namespace qelpdf
