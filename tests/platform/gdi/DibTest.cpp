// Device-independent bitmaps of the forms that Lentor's own pages never hold: 16 bits, colour
// masks and run-length compression, read as the BMP format and MS-WMF 3.1.6 describe them.
#include "platform/gdi/Dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;

void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A BitmapInfoHeader (MS-WMF 2.2.2.3) of headerSize bytes (40, or 108 for a BitmapV4Header
// whose colour masks lie inside), then the extra bytes: colour masks or a colour table.
std::string infoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t compression,
                       const std::vector<std::uint32_t>& extra, std::uint32_t headerSize = 40)
{
    std::string h;
    put32(h, headerSize);
    put32(h, static_cast<std::uint32_t>(width));
    put32(h, static_cast<std::uint32_t>(height));
    put16(h, 1);
    put16(h, bitCount);
    for (const std::uint32_t v : {compression, 0u, 0u, 0u, 0u, 0u})
        put32(h, v);
    for (const std::uint32_t v : extra)
        put32(h, v);
    if (h.size() < headerSize)
        h.resize(headerSize, '\0');
    return h;
}

std::string bytesOf(const std::vector<std::uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// A colour of its own for each palette index.
std::uint32_t paletteColor(std::uint32_t i)
{
    return (i * 7 + 1) % 256 << 16 | (255 - i) << 8 | (i * 29 + 3) % 256;
}

std::vector<std::uint32_t> palette(std::uint32_t entries)
{
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < entries; ++i)
        p.push_back(paletteColor(i));
    return p;
}

// One pixel of 16 or 32 bits, its colour masks and the colour it stands for.
struct MaskCase {
    const char* name;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t headerSize;
    std::uint32_t value;
    std::uint32_t color;
};

class DibMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DibMasks, GiveTheColourOfEachChannel)
{
    const MaskCase& c = GetParam();
    std::string bits;
    put32(bits, c.bitCount == 16 ? (c.value & 0xFFFF) : c.value);
    const auto dib = readDib(infoHeader(1, 1, c.bitCount, c.compression, c.masks, c.headerSize), bits,
                             DIB_RGB_COLORS, false);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->pixel(0, 0), c.color) << std::hex << dib->pixel(0, 0);
}

// A channel of n bits at its largest value is 255, at 0 is 0. The middle values are those
// of both usual ways of widening a channel (its bits repeated, or v * 255 / (2^n - 1)
// rounded): 16 of 5 bits is 132, 32 of 6 bits is 130.
INSTANTIATE_TEST_SUITE_P(
    Table, DibMasks,
    ::testing::Values(
        MaskCase{"SixteenRgbRed", 16, BI_RGB, {}, 40, 0x7C00, 0xFF0000},
        MaskCase{"SixteenRgbGreen", 16, BI_RGB, {}, 40, 0x03E0, 0x00FF00},
        MaskCase{"SixteenRgbBlue", 16, BI_RGB, {}, 40, 0x001F, 0x0000FF},
        MaskCase{"SixteenRgbTopBitUnused", 16, BI_RGB, {}, 40, 0x8000, 0x000000},
        MaskCase{"SixteenRgbMiddle", 16, BI_RGB, {}, 40, 0x4210, 0x848484},
        MaskCase{"FiveSixFiveRed", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 40, 0xF800, 0xFF0000},
        MaskCase{"FiveSixFiveGreen", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 40, 0x07E0, 0x00FF00},
        MaskCase{"FiveSixFiveBlue", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 40, 0x001F, 0x0000FF},
        MaskCase{"FiveSixFiveMiddleGreen", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 40, 0x0400, 0x008200},
        MaskCase{"FiveFiveFiveWhite", 16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}, 40, 0x7FFF, 0xFFFFFF},
        MaskCase{"MasksInsideAV4Header", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 108, 0x07E0, 0x00FF00},
        MaskCase{"ThirtyTwoRgb", 32, BI_RGB, {}, 40, 0x44332211, 0x332211},
        MaskCase{"ThirtyTwoRedInTheLowByte", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}, 40, 0x00332211,
                 0x112233},
        MaskCase{"ThirtyTwoTenBitsRed", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, 40, 0x3FF00000,
                 0xFF0000},
        MaskCase{"ThirtyTwoTenBitsBlue", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, 40, 0x000003FF,
                 0x0000FF},
        MaskCase{"ChannelWithoutBits", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0}, 40, 0xFFFF, 0xFFFF00}),
    [](const auto& info) { return std::string(info.param.name); });

// Run-length data and the palette index of each pixel, rows from the top.
struct RleCase {
    const char* name;
    std::uint32_t compression;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> data;
    std::vector<std::vector<std::uint8_t>> rows;
};

class DibRunLengths : public ::testing::TestWithParam<RleCase> {};

TEST_P(DibRunLengths, UnpackToTheirPixels)
{
    const RleCase& c = GetParam();
    const std::uint16_t bitCount = c.compression == BI_RLE8 ? 8 : 4;
    const auto dib = readDib(infoHeader(c.width, c.height, bitCount, c.compression, palette(1u << bitCount)),
                             bytesOf(c.data), DIB_RGB_COLORS, false);
    ASSERT_TRUE(dib);
    ASSERT_EQ(c.rows.size(), static_cast<std::size_t>(c.height));
    for (std::int32_t y = 0; y < c.height; ++y)
        for (std::int32_t x = 0; x < c.width; ++x)
            EXPECT_EQ(dib->pixel(x, y), paletteColor(c.rows[y][x])) << x << "," << y;
}

std::vector<std::uint8_t> row(std::initializer_list<std::uint8_t> start, std::size_t width)
{
    std::vector<std::uint8_t> r(start);
    r.resize(width, 0);
    return r;
}

std::vector<std::uint8_t> at(std::size_t x, std::initializer_list<std::uint8_t> pixels, std::size_t width)
{
    std::vector<std::uint8_t> r(x, 0);
    r.insert(r.end(), pixels);
    r.resize(width, 0);
    return r;
}

// The two examples of the BMP format's description of bitmap compression (MS-WMF 3.1.6):
// runs, an absolute run padded to 16 bits, a delta of 5 right and 1 down, an end of line and
// the end of the bitmap, in a bitmap wide enough for them. Rows are stored from the bottom,
// so that the data's first row is the bottom one and "down" goes up the picture. The
// pixels that the data skip have index 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DibRunLengths,
    ::testing::Values(
        RleCase{"EightBitExample",
                BI_RLE8,
                20,
                3,
                {0x03, 0x04, 0x05, 0x06, 0x00, 0x03, 0x45, 0x56, 0x67, 0x00, 0x02, 0x78, 0x00, 0x02, 0x05, 0x01,
                 0x02, 0x78, 0x00, 0x00, 0x09, 0x1E, 0x00, 0x01},
                {row({0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E}, 20), at(18, {0x78, 0x78}, 20),
                 row({0x04, 0x04, 0x04, 0x06, 0x06, 0x06, 0x06, 0x06, 0x45, 0x56, 0x67, 0x78, 0x78}, 20)}},
        RleCase{"FourBitExample",
                BI_RLE4,
                27,
                3,
                {0x03, 0x04, 0x05, 0x06, 0x00, 0x06, 0x45, 0x56, 0x67, 0x00, 0x04, 0x78, 0x00, 0x02, 0x05, 0x01,
                 0x04, 0x78, 0x00, 0x00, 0x09, 0x1E, 0x00, 0x01},
                {row({1, 0xE, 1, 0xE, 1, 0xE, 1, 0xE, 1}, 27), at(23, {7, 8, 7, 8}, 27),
                 row({0, 4, 0, 0, 6, 0, 6, 0, 4, 5, 5, 6, 6, 7, 7, 8, 7, 8}, 27)}},
        // Data that break the rules end or are cut off without touching other pixels: a run
        // past the end of its row does not go on in the next, a delta below the last row
        // ends the data, and data that end inside an absolute run keep what they hold.
        RleCase{"RunPastTheRowEndStaysInIt", BI_RLE8, 2, 2, {0x05, 0x01, 0x00, 0x00, 0x01, 0x02, 0x00, 0x01},
                {{2, 0}, {1, 1}}},
        RleCase{"DeltaBelowTheLastRowEnds", BI_RLE8, 2, 2, {0x01, 0x03, 0x00, 0x02, 0x00, 0x05, 0x01, 0x04},
                {{0, 0}, {3, 0}}},
        RleCase{"EndInsideAnAbsoluteRun", BI_RLE4, 4, 1, {0x00, 0x07, 0x12, 0x3}, {{1, 2, 0, 3}}},
        RleCase{"NoEndOfBitmap", BI_RLE8, 3, 2, {0x02, 0x09}, {{0, 0, 0}, {9, 9, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Headers and masks that cannot be decoded: the bitmap is refused.
struct RefusedCase {
    const char* name;
    std::string info;
    std::string bits;
    std::uint32_t usage;
};

class DibRefusals : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DibRefusals, GiveNoBitmap)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(readDib(c.info, c.bits, c.usage, false));
}

const std::string kRows(64, '\x11');
const std::vector<std::uint32_t> k565 = {0xF800, 0x07E0, 0x001F};

INSTANTIATE_TEST_SUITE_P(
    Table, DibRefusals,
    ::testing::Values(
        RefusedCase{"BitfieldsAtTwentyFourBits", infoHeader(2, 2, 24, BI_BITFIELDS, k565), kRows, DIB_RGB_COLORS},
        RefusedCase{"BitfieldsAtEightBits", infoHeader(2, 2, 8, BI_BITFIELDS, k565), kRows, DIB_RGB_COLORS},
        RefusedCase{"BitfieldsWithoutMasks", infoHeader(2, 2, 16, BI_BITFIELDS, {}), kRows, DIB_RGB_COLORS},
        RefusedCase{"BitfieldsWithTwoMasks", infoHeader(2, 2, 16, BI_BITFIELDS, {0xF800, 0x07E0}), kRows,
                    DIB_RGB_COLORS},
        RefusedCase{"MaskNotOneRun", infoHeader(2, 2, 16, BI_BITFIELDS, {0xF00F, 0x07E0, 0}), kRows,
                    DIB_RGB_COLORS},
        RefusedCase{"MasksOverlap", infoHeader(2, 2, 16, BI_BITFIELDS, {0xF800, 0x0FE0, 0x001F}), kRows,
                    DIB_RGB_COLORS},
        RefusedCase{"MaskPastSixteenBits", infoHeader(2, 2, 16, BI_BITFIELDS, {0x1F0000, 0x07E0, 0x001F}), kRows,
                    DIB_RGB_COLORS},
        RefusedCase{"SixteenBitRowsCutShort", infoHeader(2, 2, 16, BI_RGB, {}), std::string(7, '\0'),
                    DIB_RGB_COLORS},
        RefusedCase{"RunLengthEightAtFourBits", infoHeader(2, 2, 4, BI_RLE8, palette(16)), kRows, DIB_RGB_COLORS},
        RefusedCase{"RunLengthFourAtEightBits", infoHeader(2, 2, 8, BI_RLE4, palette(256)), kRows, DIB_RGB_COLORS},
        RefusedCase{"RunLengthTopDown", infoHeader(2, -2, 8, BI_RLE8, palette(256)), kRows, DIB_RGB_COLORS},
        RefusedCase{"RunLengthWithoutData", infoHeader(2, 2, 8, BI_RLE8, palette(256)), "", DIB_RGB_COLORS},
        RefusedCase{"RunLengthOfPaletteIndices", infoHeader(2, 2, 8, BI_RLE8, {}), kRows, 1},
        RefusedCase{"Png", infoHeader(2, 2, 0, 5, {}), kRows, DIB_RGB_COLORS}),
    [](const auto& info) { return std::string(info.param.name); });

// A run-length bitmap flipped for a world transform with negative eM22 reads its rows from
// the top.
TEST(DibRunLength, FlippedReadsItsRowsFromTheTop)
{
    const std::string info = infoHeader(1, 2, 8, BI_RLE8, palette(256));
    const std::string data = bytesOf({0x01, 0x05, 0x00, 0x00, 0x01, 0x06, 0x00, 0x01});
    const auto upright = readDib(info, data, DIB_RGB_COLORS, false);
    const auto flipped = readDib(info, data, DIB_RGB_COLORS, true);
    ASSERT_TRUE(upright && flipped);
    EXPECT_EQ(upright->pixel(0, 0), paletteColor(6));
    EXPECT_EQ(flipped->pixel(0, 0), paletteColor(5));
    const auto stretched = transferDib(*flipped, 0, 0, 1, 2, 1, 2);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->bitmap.pixel(0, 0), paletteColor(5));
    EXPECT_EQ(stretched->bitmap.pixel(0, 1), paletteColor(6));
}

} // namespace
