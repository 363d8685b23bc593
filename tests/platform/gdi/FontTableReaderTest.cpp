#include "platform/gdi/FontTableReader.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

const std::string kBytes = "\x00\x01\xFF\xFE\x80\x00\x00\x01\x12\x34"s;

TEST(FontTableReader, ReadsBigEndianValues)
{
    FontTableReader reader(kBytes);
    EXPECT_EQ(reader.u16(), 0x0001);
    EXPECT_EQ(reader.i16(), -2);
    EXPECT_EQ(reader.u32(), 0x80000001u);
    EXPECT_EQ(reader.u8(), 0x12);
    EXPECT_EQ(reader.remaining(), 1u);
    EXPECT_FALSE(reader.failed());
}

struct PastEnd {
    const char* name;
    std::size_t start;
    void (*read)(FontTableReader&);
};

class FontTableReaderPastEnd : public ::testing::TestWithParam<PastEnd> {};

TEST_P(FontTableReaderPastEnd, FailsForGoodAndReadsZero)
{
    FontTableReader reader(kBytes);
    reader.seek(GetParam().start);
    GetParam().read(reader);
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.remaining(), 0u);
    // The failure is sticky: even a read that would fit the start gives nothing.
    reader.seek(0);
    EXPECT_EQ(reader.u16(), 0);
    EXPECT_TRUE(reader.failed());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FontTableReaderPastEnd,
    ::testing::Values(PastEnd{"u16AtLastByte", 9, [](FontTableReader& r) { r.u16(); }},
                      PastEnd{"u32ThreeLeft", 7, [](FontTableReader& r) { r.u32(); }},
                      PastEnd{"u8AtEnd", 10, [](FontTableReader& r) { r.u8(); }},
                      PastEnd{"seekBeyondEnd", 0, [](FontTableReader& r) { r.seek(11); }},
                      PastEnd{"skipBeyondEnd", 4, [](FontTableReader& r) { r.skip(7); }},
                      PastEnd{"hugeSkip", 1, [](FontTableReader& r) { r.skip(~std::uint64_t{0}); }},
                      PastEnd{"bytesBeyondEnd", 5, [](FontTableReader& r) { r.bytes(6); }},
                      PastEnd{"countTooLarge", 2, [](FontTableReader& r) { r.fits(3, 3); }},
                      PastEnd{"countOverflowing", 0, [](FontTableReader& r) { r.fits(~std::uint64_t{0}, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontTableReader, SeekToTheEndAndFittingCountsDoNotFail)
{
    FontTableReader reader(kBytes);
    EXPECT_TRUE(reader.fits(5, 2));
    reader.seek(10);
    EXPECT_FALSE(reader.failed());
    EXPECT_TRUE(reader.fits(0, 4));
    EXPECT_EQ(reader.bytes(0), "");
    EXPECT_FALSE(reader.failed());
}

TEST(FontTableReader, TagsAreBigEndianLetters)
{
    EXPECT_EQ(FontTableReader::tag("cmap"), 0x636D6170u);
    EXPECT_EQ(FontTableReader::tag("OS/2"), 0x4F532F32u);
}

} // namespace
} // namespace platform
