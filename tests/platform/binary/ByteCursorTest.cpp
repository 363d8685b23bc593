#include "platform/binary/ByteCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

enum class Read { U8, U16, I16, U32, I32, U64, Signed1, Signed2, Signed8 };

template <std::endian Order>
std::int64_t read(ByteCursor<Order>& in, Read kind)
{
    switch (kind) {
    case Read::U8: return in.u8();
    case Read::U16: return in.u16();
    case Read::I16: return in.i16();
    case Read::U32: return in.u32();
    case Read::I32: return in.i32();
    case Read::U64: return static_cast<std::int64_t>(in.u64());
    case Read::Signed1: return in.signedOf(1);
    case Read::Signed2: return in.signedOf(2);
    case Read::Signed8: return in.signedOf(8);
    }
    return 0;
}

// One read from the start of the bytes in both byte orders: little-endian takes the first
// byte as the lowest, big-endian as the highest.
struct IntegerCase {
    const char* name;
    std::string bytes;
    Read kind;
    std::int64_t little;
    std::int64_t big;
};

class ByteCursorIntegers : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ByteCursorIntegers, ReadInBothByteOrders)
{
    const IntegerCase& c = GetParam();
    LittleEndianCursor little(c.bytes);
    BigEndianCursor big(c.bytes);
    EXPECT_EQ(read(little, c.kind), c.little);
    EXPECT_EQ(read(big, c.kind), c.big);
    EXPECT_FALSE(little.failed());
    EXPECT_FALSE(big.failed());
    EXPECT_EQ(little.remaining(), 0u);
    EXPECT_EQ(big.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ByteCursorIntegers,
    ::testing::Values(
        IntegerCase{"U8", "\x81"s, Read::U8, 0x81, 0x81},
        IntegerCase{"U16", "\x01\x02"s, Read::U16, 0x0201, 0x0102},
        IntegerCase{"U32", "\x01\x02\x03\x04"s, Read::U32, 0x04030201, 0x01020304},
        IntegerCase{"U64", "\x01\x02\x03\x04\x05\x06\x07\x08"s, Read::U64, 0x0807060504030201, 0x0102030405060708},
        IntegerCase{"U32HighBit", "\x80\x00\x00\x01"s, Read::U32, 0x01000080, 0x80000001},
        IntegerCase{"I16", "\xFE\xFF"s, Read::I16, -2, -257},
        IntegerCase{"I32", "\xF0\xFF\xFF\xFF"s, Read::I32, -16, -251658241},
        IntegerCase{"I32Positive", "\xFF\xFF\xFF\x7F"s, Read::I32, 0x7FFFFFFF, -129},
        IntegerCase{"SignedOneByte", "\x80"s, Read::Signed1, -128, -128},
        IntegerCase{"SignedTwoBytes", "\x7F\xFF"s, Read::Signed2, -129, 0x7FFF},
        IntegerCase{"SignedEightBytes", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE"s, Read::Signed8, -72057594037927937, -2}),
    [](const auto& info) { return std::string(info.param.name); });

// IEEE 754 numbers in the given order: 1.5 is 0x3FC00000 single and 0x3FF8000000000000
// double, -2 is 0xC0000000 and 0xC000000000000000.
struct FloatCase {
    const char* name;
    std::string bytes;
    std::endian order;
    bool wide;
    double value;
};

class ByteCursorFloats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ByteCursorFloats, ReadIeeeNumbers)
{
    const FloatCase& c = GetParam();
    const auto value = [&c](auto in) {
        const double result = c.wide ? in.f64() : in.f32();
        EXPECT_FALSE(in.failed());
        return result;
    };
    EXPECT_EQ(c.order == std::endian::little ? value(LittleEndianCursor(c.bytes)) : value(BigEndianCursor(c.bytes)),
              c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ByteCursorFloats,
    ::testing::Values(FloatCase{"F32Little", "\x00\x00\xC0\x3F"s, std::endian::little, false, 1.5},
                      FloatCase{"F32Big", "\x3F\xC0\x00\x00"s, std::endian::big, false, 1.5},
                      FloatCase{"F32LittleNegative", "\x00\x00\x00\xC0"s, std::endian::little, false, -2},
                      FloatCase{"F64Little", "\x00\x00\x00\x00\x00\x00\xF8\x3F"s, std::endian::little, true, 1.5},
                      FloatCase{"F64Big", "\xC0\x00\x00\x00\x00\x00\x00\x00"s, std::endian::big, true, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteCursor, ReadsFollowEachOther)
{
    const std::string bytes = "\x00\x01\xFF\xFE\x80\x00\x00\x01\x12\x34"s;
    BigEndianCursor in(bytes);
    EXPECT_EQ(in.u16(), 0x0001);
    EXPECT_EQ(in.i16(), -2);
    EXPECT_EQ(in.u32(), 0x80000001u);
    EXPECT_EQ(in.bytes(1), "\x12");
    EXPECT_EQ(in.offset(), 9u);
    EXPECT_EQ(in.remaining(), 1u);
    EXPECT_EQ(in.seek(2).u8(), 0xFF);
    EXPECT_EQ(in.skip(6).u8(), 0x34);
    EXPECT_FALSE(in.failed());
}

// A read, seek or count check at a position of the bytes 1 to 10: either it fits, gives
// `value` and moves to `offset`, or it fails, gives 0 (an empty view) and leaves the cursor
// failed for good.
struct BoundsCase {
    const char* name;
    std::size_t start;
    std::function<std::uint64_t(LittleEndianCursor&)> op;
    bool fails;
    std::size_t offset = 0;
    std::uint64_t value = 0;
};

class ByteCursorBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ByteCursorBounds, FailForGoodOrStayInside)
{
    const BoundsCase& c = GetParam();
    const std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"s;
    LittleEndianCursor in(bytes);
    in.seek(c.start);
    EXPECT_EQ(c.op(in), c.value);
    EXPECT_EQ(in.failed(), c.fails);
    if (!c.fails) {
        EXPECT_EQ(in.offset(), c.offset);
        EXPECT_EQ(in.remaining(), bytes.size() - c.offset);
        return;
    }
    EXPECT_EQ(in.remaining(), 0u);
    // Sticky: not even a read that would fit at the start gives anything.
    EXPECT_EQ(in.seek(0).u8(), 0u);
    EXPECT_TRUE(in.bytes(0).empty());
    EXPECT_FALSE(in.fits(0, 1));
    EXPECT_TRUE(in.failed());
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ByteCursorBounds,
    ::testing::Values(
        BoundsCase{"U8AtTheEnd", 10, [](auto& in) { return in.u8(); }, true},
        BoundsCase{"U16OneByteShort", 9, [](auto& in) { return in.u16(); }, true},
        BoundsCase{"U32OneByteShort", 7, [](auto& in) { return in.u32(); }, true},
        BoundsCase{"U64OneByteShort", 3, [](auto& in) { return in.u64(); }, true},
        BoundsCase{"BytesOneShort", 5, [](auto& in) { return in.bytes(6).size(); }, true},
        BoundsCase{"SeekBeyondTheEnd", 0, [](auto& in) { return in.seek(11).remaining(); }, true},
        BoundsCase{"HugeSeek", 0, [](auto& in) { return in.seek(~std::uint64_t{0}).remaining(); }, true},
        BoundsCase{"SkipBeyondTheEnd", 4, [](auto& in) { return in.skip(7).remaining(); }, true},
        BoundsCase{"HugeSkip", 1, [](auto& in) { return in.skip(~std::uint64_t{0}).remaining(); }, true},
        BoundsCase{"CountTooLarge", 2, [](auto& in) { return std::uint64_t{in.fits(3, 3)}; }, true},
        BoundsCase{"CountTimesSizeWrapping", 0,
                   [](auto& in) { return std::uint64_t{in.fits((std::uint64_t{1} << 62) + 1, 4)}; }, true},
        BoundsCase{"CountOverflowing", 0, [](auto& in) { return std::uint64_t{in.fits(~std::uint64_t{0}, 2)}; },
                   true},
        BoundsCase{"UnsupportedWidth", 0, [](auto& in) { return in.unsignedOf(3); }, true},
        BoundsCase{"ZeroWidth", 0, [](auto& in) { return static_cast<std::uint64_t>(in.signedOf(0)); }, true},
        BoundsCase{"LastByte", 9, [](auto& in) { return in.u8(); }, false, 10, 0x0A},
        BoundsCase{"U16EndingAtTheEnd", 8, [](auto& in) { return in.u16(); }, false, 10, 0x0A09},
        BoundsCase{"SeekToTheEnd", 3, [](auto& in) { return in.seek(10).remaining(); }, false, 10, 0},
        BoundsCase{"EmptyBytesAtTheEnd", 10, [](auto& in) { return in.bytes(0).size(); }, false, 10, 0},
        BoundsCase{"CountFillingTheRest", 2, [](auto& in) { return std::uint64_t{in.fits(4, 2)}; }, false, 2, 1},
        BoundsCase{"NoItemsAtTheEnd", 10, [](auto& in) { return std::uint64_t{in.fits(0, 4)}; }, false, 10, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
