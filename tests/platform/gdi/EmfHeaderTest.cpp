// The header record of metafiles from elsewhere (MS-EMF 2.3.4.2): which of its extensions a
// header has decides where the reference device's size is read, and so the picture's size.
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/EmfHeader.h"
#include "platform/gdi/Metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void append32(std::string& s, std::uint32_t v)
{
    s.append(4, '\0');
    put32(s, s.size() - 4, v);
}

// A description as producers write it: the program, the picture, two terminating zeros
// (UTF-16LE).
std::string description()
{
    std::string s;
    for (const char16_t c : std::u16string_view(u"Kreslicí program\0Obrázek 1\0\0", 29)) {
        s.push_back(static_cast<char>(c & 0xFF));
        s.push_back(static_cast<char>(c >> 8));
    }
    return s;
}

// A PixelFormatDescriptor's 40 bytes: nSize 40, nVersion 1, dwFlags PFD_DRAW_TO_WINDOW |
// PFD_SUPPORT_OPENGL, the rest 0.
std::string pixelFormat()
{
    std::string s(40, '\0');
    put32(s, 0, 0x00010028);
    put32(s, 4, 0x24);
    return s;
}

// Where a header's fixed part ends and what follows it.
struct HeaderLayout {
    const char* name;
    // 88 (the Header object only), 100 (with HeaderExtension1) or 108 (also HeaderExtension2).
    std::uint32_t fixedSize;
    // Where the description or the pixel format starts; 0 for none.
    std::uint32_t descriptionOffset;
    std::uint32_t pixelFormatOffset;
    // MicrometersX and MicrometersY of HeaderExtension2.
    std::int32_t micrometres;
    // The picture's size in pixels of the reference device.
    std::int32_t width;
    std::int32_t height;
};

// A metafile of a header and EMR_EOF. The frame is 55 x 54 mm on a device of 1000 x 1000
// pixels over 1000 x 1000 mm; HeaderExtension2, where the header has it, gives the device
// in micrometres. The description or the pixel format is written at its offset, over the
// fixed part where it starts inside it.
std::string metafile(const HeaderLayout& l)
{
    using namespace platform;
    std::string h;
    for (const std::uint32_t v : {EMR_HEADER, 0u, 0u, 0u, 999u, 999u, 0u, 0u, 5500u, 5400u, ENHMETA_SIGNATURE,
                                  0x10000u, 0u, 2u, 0u, 0u, 0u, 0u, 1000u, 1000u, 1000u, 1000u})
        append32(h, v);
    if (l.fixedSize >= 100)
        for (int i = 0; i < 3; ++i)
            append32(h, 0);
    if (l.fixedSize >= 108) {
        append32(h, static_cast<std::uint32_t>(l.micrometres));
        append32(h, static_cast<std::uint32_t>(l.micrometres));
    }
    const std::uint32_t offset = l.descriptionOffset ? l.descriptionOffset : l.pixelFormatOffset;
    if (offset != 0) {
        const std::string part = l.descriptionOffset ? description() : pixelFormat();
        h.resize(std::max<std::size_t>(h.size(), offset + part.size()), '\0');
        h.replace(offset, part.size(), part);
        h.resize((h.size() + 3) / 4 * 4, '\0');
    }
    if (l.descriptionOffset) {
        put32(h, 60, static_cast<std::uint32_t>(description().size() / 2));
        put32(h, 64, l.descriptionOffset);
    }
    if (l.pixelFormatOffset) {
        put32(h, 88, static_cast<std::uint32_t>(pixelFormat().size()));
        put32(h, 92, l.pixelFormatOffset);
    }
    put32(h, 4, static_cast<std::uint32_t>(h.size()));
    for (const std::uint32_t v : {EMR_EOF, 20u, 0u, 16u, 20u})
        append32(h, v);
    put32(h, 48, static_cast<std::uint32_t>(h.size()));
    return h;
}

class EmfHeaderLayouts : public ::testing::TestWithParam<HeaderLayout> {};

TEST_P(EmfHeaderLayouts, GiveThePictureSizeOfTheirOwnFields)
{
    const std::string bytes = metafile(GetParam());
    platform::Metafile mf;
    mf.loadFromBytes(bytes);
    EXPECT_EQ(mf.width(), GetParam().width);
    EXPECT_EQ(mf.height(), GetParam().height);
    // The enumerator takes the same header.
    std::size_t records = 0;
    const platform::EmfEnumResult walk = platform::enumEmfRecords(bytes, [&records](const auto&) { ++records; });
    EXPECT_EQ(walk.end, platform::EmfEnumEnd::EndOfFile);
    EXPECT_EQ(records, 2u);
}

// 55 x 54 pixels from the millimetres; 110 x 108 from 500000 micrometres. The bytes 100 to
// 107 of the cases without the second extension hold description or pixel-format bytes that
// read as positive numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, EmfHeaderLayouts,
    ::testing::Values(HeaderLayout{"HeaderOnly", 88, 0, 0, 0, 55, 54},
                      HeaderLayout{"DescriptionAfterTheHeaderObject", 88, 88, 0, 0, 55, 54},
                      HeaderLayout{"FirstExtensionThenDescription", 100, 100, 0, 0, 55, 54},
                      HeaderLayout{"DescriptionOverTheSecondExtension", 108, 100, 0, 500000, 55, 54},
                      HeaderLayout{"PixelFormatOverTheSecondExtension", 108, 0, 100, 500000, 55, 54},
                      HeaderLayout{"SecondExtension", 108, 0, 0, 500000, 110, 108},
                      HeaderLayout{"SecondExtensionThenDescription", 108, 108, 0, 500000, 110, 108},
                      HeaderLayout{"SecondExtensionThenPixelFormat", 108, 0, 108, 500000, 110, 108},
                      HeaderLayout{"SecondExtensionWithoutMicrometres", 108, 0, 0, 0, 55, 54}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfHeader, FieldsOfTheHeaderObject)
{
    std::string bytes = metafile({"", 108, 108, 0, 500000, 0, 0});
    put32(bytes, 8, static_cast<std::uint32_t>(-3));
    put32(bytes, 56, 7);
    const std::optional<platform::EmfHeader> h = platform::readEmfHeader(bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->bounds.left, -3);
    EXPECT_EQ(h->bounds.right, 999);
    EXPECT_EQ(h->frame.right, 5500);
    EXPECT_EQ(h->frame.bottom, 5400);
    EXPECT_EQ(h->handles, 7);
    EXPECT_EQ(h->devicePixels.cx, 1000);
    EXPECT_EQ(h->deviceMillimetres.cy, 1000);
    ASSERT_TRUE(h->deviceMicrometres);
    EXPECT_EQ(h->deviceMicrometres->cx, 500000);
    EXPECT_EQ(h->micrometresY(), 500000);
}

// Bytes that are no header record: each one damage of the header-only metafile.
TEST(EmfHeader, RefusesWhatIsNoHeader)
{
    const std::string good = metafile({"", 88, 0, 0, 0, 0, 0});
    ASSERT_TRUE(platform::readEmfHeader(good));
    struct Damage {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    for (const Damage d : {Damage{"OtherType", 0, 2}, Damage{"Shorter", 4, 84}, Damage{"NotAWord", 4, 90},
                           Damage{"PastTheEnd", 4, 112}, Damage{"Signature", 40, 0x464D4521}}) {
        std::string bytes = good;
        put32(bytes, d.at, d.value);
        EXPECT_FALSE(platform::readEmfHeader(bytes)) << d.name;
    }
    EXPECT_FALSE(platform::readEmfHeader(good.substr(0, 87)));
}

} // namespace
