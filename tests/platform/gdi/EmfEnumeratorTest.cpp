#include "platform/gdi/EmfEnumerator.h"

#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfLogFont.h"
#include "tests/platform/gdi/EmfTestSupport.h"

#include <gtest/gtest.h>

namespace {

using emf_test::i32At;
using emf_test::u32At;
using platform::EmfEnumEnd;

std::string example()
{
    return emf_test::readHexFixture(TEST_FIXTURES "/example.hex");
}

struct ExpectedRecord {
    std::size_t offset;
    std::uint32_t type;
    std::size_t size;
};

// The records of the MS-EMF example (fixtures/example.hex) in file order.
constexpr ExpectedRecord exampleRecords[] = {
    {0x0000, platform::EMR_HEADER, 0xD4},
    {0x00D4, platform::EMR_CREATEBRUSHINDIRECT, 0x18},
    {0x00EC, platform::EMR_SELECTOBJECT, 0x0C},
    {0x00F8, platform::EMR_BITBLT, 0x64},
    {0x015C, platform::EMR_SELECTOBJECT, 0x0C},
    {0x0168, platform::EMR_BITBLT, 0x2FA8},
    {0x3110, platform::EMR_SETBKMODE, 0x0C},
    {0x311C, platform::EMR_EXTCREATEFONTINDIRECTW, 0x170},
    {0x328C, platform::EMR_SELECTOBJECT, 0x0C},
    {0x3298, platform::EMR_EXTTEXTOUTW, 0xA0},
    {0x3338, platform::EMR_EXTCREATEFONTINDIRECTW, 0x170},
    {0x34A8, platform::EMR_SELECTOBJECT, 0x0C},
    {0x34B4, platform::EMR_EXTCREATEFONTINDIRECTW, 0x170},
    {0x3624, platform::EMR_SELECTOBJECT, 0x0C},
    {0x3630, platform::EMR_DELETEOBJECT, 0x0C},
    {0x363C, platform::EMR_EXTCREATEFONTINDIRECTW, 0x170},
    {0x37AC, platform::EMR_SELECTOBJECT, 0x0C},
    {0x37B8, platform::EMR_SELECTOBJECT, 0x0C},
    {0x37C4, platform::EMR_DELETEOBJECT, 0x0C},
    {0x37D0, platform::EMR_DELETEOBJECT, 0x0C},
    {0x37DC, platform::EMR_SELECTOBJECT, 0x0C},
    {0x37E8, platform::EMR_EOF, 0x14},
};

constexpr std::size_t exampleSize = 0x37FC;

TEST(EmfEnumerator, ReadsTheExampleRecordByRecord)
{
    const std::string bytes = example();
    ASSERT_EQ(bytes.size(), exampleSize);
    const emf_test::Enumerated seen = emf_test::enumerate(bytes);

    EXPECT_EQ(seen.result.end, EmfEnumEnd::EndOfFile);
    EXPECT_EQ(seen.result.records, std::size(exampleRecords));
    EXPECT_EQ(seen.result.offset, exampleSize);
    ASSERT_EQ(seen.records.size(), std::size(exampleRecords));
    for (std::size_t i = 0; i < seen.records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.records[i].offset, exampleRecords[i].offset);
        EXPECT_EQ(seen.records[i].type, exampleRecords[i].type);
        EXPECT_EQ(seen.records[i].size, exampleRecords[i].size);
        EXPECT_EQ(seen.records[i].bytes, bytes.substr(exampleRecords[i].offset, exampleRecords[i].size));
    }
}

// The field values that the document gives for its example's records.
TEST(EmfEnumerator, RecordsCarryTheirFields)
{
    const emf_test::Enumerated seen = emf_test::enumerate(example());
    ASSERT_EQ(seen.records.size(), std::size(exampleRecords));

    const std::string& header = seen.records[0].bytes;
    EXPECT_EQ(i32At(header, 16), 0x59);
    EXPECT_EQ(i32At(header, 32), 0x0C42);
    EXPECT_EQ(u32At(header, 48), exampleSize);
    EXPECT_EQ(u32At(header, 52), std::size(exampleRecords));
    EXPECT_EQ(u32At(header, 56) & 0xFFFF, 5u);
    EXPECT_EQ(u32At(header, 72), 1920u);
    EXPECT_EQ(u32At(header, 76), 1200u);

    EXPECT_EQ(u32At(seen.records[1].bytes, 16), 0x002A4752u);
    EXPECT_EQ(u32At(seen.records[4].bytes, 8), platform::WHITE_BRUSH);

    const std::string& bitmap = seen.records[5].bytes;
    EXPECT_EQ(u32At(bitmap, 40), 0x00CC0020u);
    EXPECT_EQ(u32At(bitmap, 84), 0x64u);
    EXPECT_EQ(u32At(bitmap, 92), 0x8Cu);
    EXPECT_EQ(u32At(bitmap, 96), 0x2F1Cu);
    EXPECT_EQ(i32At(bitmap, 0x64 + 4), 89);
    EXPECT_EQ(i32At(bitmap, 0x64 + 8), 45);

    EXPECT_EQ(u32At(seen.records[20].bytes, 8), platform::SYSTEM_FONT);
}

TEST(EmfEnumerator, RecordReaderStartsAfterTypeAndSize)
{
    const std::string bytes = example();
    std::vector<platform::LogFont> fonts;
    std::u16string text;
    std::vector<std::int32_t> dx;
    platform::enumEmfRecords(bytes, [&](const platform::EmfRecord& record) {
        platform::EmfReader in = record.reader();
        if (record.type == platform::EMR_EXTCREATEFONTINDIRECTW) {
            in.u32();
            fonts.push_back(platform::readEmfLogFont(in));
        }
        if (record.type == platform::EMR_EXTTEXTOUTW) {
            const std::uint32_t chars = in.seek(44).u32();
            in.seek(in.u32());
            for (std::uint32_t i = 0; i < chars; ++i)
                text.push_back(static_cast<char16_t>(in.u16()));
            in.seek(in.seek(72).u32());
            for (std::uint32_t i = 0; i < chars; ++i)
                dx.push_back(in.i32());
        }
        EXPECT_FALSE(in.failed());
    });

    ASSERT_EQ(fonts.size(), 4u);
    const std::int32_t heights[] = {-13, -13, -14, 19};
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts[i].lfHeight, heights[i]);
        EXPECT_EQ(fonts[i].lfEscapement, 3150);
        EXPECT_EQ(fonts[i].lfOrientation, 3150);
        EXPECT_EQ(fonts[i].lfWeight, 200);
        EXPECT_EQ(fonts[i].lfOutPrecision, 4);
        EXPECT_EQ(fonts[i].lfPitchAndFamily, 2);
        EXPECT_EQ(fonts[i].lfFaceName, i == 0 ? u"Arial" : u"Microsoft Sans Serif");
    }
    EXPECT_EQ(fonts[0].lfCharSet, 1);
    EXPECT_EQ(fonts[1].lfCharSet, 0);
    EXPECT_EQ(text, std::u16string(u"Simple Sample\0", 14));
    EXPECT_EQ(dx, (std::vector<std::int32_t>{9, 3, 11, 7, 3, 7, 4, 9, 7, 11, 7, 3, 7, 9}));
}

TEST(EmfEnumerator, StopsAfterEndOfFile)
{
    const std::string bytes = example() + std::string("\x46\x00\x00\x00\x0C\x00\x00\x00\x00\x00\x00\x00", 12);
    const emf_test::Enumerated seen = emf_test::enumerate(bytes);
    EXPECT_EQ(seen.result.end, EmfEnumEnd::EndOfFile);
    EXPECT_EQ(seen.result.offset, exampleSize);
    EXPECT_EQ(seen.records.back().type, platform::EMR_EOF);
}

TEST(EmfEnumerator, DataEndingWithoutEndOfFile)
{
    const std::string bytes = example().substr(0, 0x37E8);
    const emf_test::Enumerated seen = emf_test::enumerate(bytes);
    EXPECT_EQ(seen.result.end, EmfEnumEnd::EndOfData);
    EXPECT_EQ(seen.result.records, 21u);
    EXPECT_EQ(seen.result.offset, 0x37E8u);
}

// A LOGFONTW written and read back; the face name keeps at most 32 units, and a name of
// exactly 32 units needs no NUL.
struct LogFontCase {
    const char* name;
    std::u16string face;
    std::u16string faceRead;
};

void PrintTo(const LogFontCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmfLogFontRoundTrip : public testing::TestWithParam<LogFontCase> {};

TEST_P(EmfLogFontRoundTrip, KeepsEveryField)
{
    platform::LogFont font;
    font.lfHeight = -100;
    font.lfWidth = 57;
    font.lfEscapement = 900;
    font.lfOrientation = 450;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    font.lfCharSet = 238;
    font.lfOutPrecision = 7;
    font.lfClipPrecision = 2;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 0x31;
    font.lfFaceName = GetParam().face;

    std::string bytes;
    platform::appendEmfLogFont(bytes, font);
    ASSERT_EQ(bytes.size(), platform::EMF_LOGFONT_SIZE);
    platform::EmfReader in(bytes);
    const platform::LogFont read = platform::readEmfLogFont(in);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.remaining(), 0u);

    EXPECT_EQ(read.lfHeight, -100);
    EXPECT_EQ(read.lfWidth, 57);
    EXPECT_EQ(read.lfEscapement, 900);
    EXPECT_EQ(read.lfOrientation, 450);
    EXPECT_EQ(read.lfWeight, 700);
    EXPECT_EQ(read.lfItalic, 1);
    EXPECT_EQ(read.lfUnderline, 1);
    EXPECT_EQ(read.lfStrikeOut, 1);
    EXPECT_EQ(read.lfCharSet, 238);
    EXPECT_EQ(read.lfOutPrecision, 7);
    EXPECT_EQ(read.lfClipPrecision, 2);
    EXPECT_EQ(read.lfQuality, 5);
    EXPECT_EQ(read.lfPitchAndFamily, 0x31);
    EXPECT_EQ(read.lfFaceName, GetParam().faceRead);
}

INSTANTIATE_TEST_SUITE_P(Faces, EmfLogFontRoundTrip,
    testing::Values(LogFontCase{"Empty", u"", u""},
                    LogFontCase{"Courier", u"Courier", u"Courier"},
                    LogFontCase{"NonAscii", u"Písmo Ž", u"Písmo Ž"},
                    LogFontCase{"ThirtyTwoUnits", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
                    LogFontCase{"TooLong", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}),
    [](const testing::TestParamInfo<LogFontCase>& info) { return info.param.name; });

TEST(EmfLogFont, ShortRecordFailsTheReader)
{
    const std::string bytes(platform::EMF_LOGFONT_SIZE - 1, '\x01');
    platform::EmfReader in(bytes);
    const platform::LogFont read = platform::readEmfLogFont(in);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(read.lfHeight, 0);
    EXPECT_TRUE(read.lfFaceName.empty());
}

} // namespace
