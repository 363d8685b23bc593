#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/EmfReader.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileError.h"
#include "tests/platform/gdi/EmfTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

namespace {

using platform::EmfEnumEnd;

std::string example()
{
    return emf_test::readHexFixture(TEST_FIXTURES "/example.hex");
}

// Overwrites four bytes of the copy with the value, little-endian; throws when they lie past its end.
void putU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    const char little[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                            static_cast<char>(value >> 24)};
    if (offset + 4 > bytes.size())
        throw std::out_of_range("putU32");
    bytes.replace(offset, 4, little, 4);
}

// A damaged copy of the example and where its enumeration must stop.
struct DamageCase {
    const char* name;
    std::function<std::string(std::string)> damage;
    EmfEnumEnd end;
    std::size_t records;
    std::size_t offset;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmfDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(EmfDamage, StopsWhereTheDamageIs)
{
    const std::string bytes = GetParam().damage(example());
    const emf_test::Enumerated seen = emf_test::enumerate(bytes);
    EXPECT_EQ(seen.result.end, GetParam().end);
    EXPECT_EQ(seen.result.records, GetParam().records);
    EXPECT_EQ(seen.records.size(), GetParam().records);
    EXPECT_EQ(seen.result.offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Records, EmfDamage,
    testing::Values(
        DamageCase{"Empty", [](std::string) { return std::string(); }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"TypeAndSizeCut", [](std::string b) { return b.substr(0, 6); }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"HeaderCut", [](std::string b) { return b.substr(0, 0x50); }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"NoHeaderFirst", [](std::string b) { return b.substr(0xD4); }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"HeaderTooShort",
                   [](std::string b) { putU32(b, 4, 0x50); return b; }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"WrongSignature",
                   [](std::string b) { b.replace(0x28, 1, 1, 'X'); return b; }, EmfEnumEnd::Malformed, 0, 0},
        DamageCase{"LastRecordCut", [](std::string b) { return b.substr(0, 0x37E8 + 10); },
                   EmfEnumEnd::Malformed, 21, 0x37E8},
        DamageCase{"SizeNotMultipleOfFour",
                   [](std::string b) { putU32(b, 0x168 + 4, 0x0D); return b; }, EmfEnumEnd::Malformed, 5, 0x168},
        DamageCase{"SizeBelowEight",
                   [](std::string b) { putU32(b, 0x168 + 4, 4); return b; }, EmfEnumEnd::Malformed, 5, 0x168},
        DamageCase{"SizeZero",
                   [](std::string b) { putU32(b, 0x168 + 4, 0); return b; }, EmfEnumEnd::Malformed, 5, 0x168},
        DamageCase{"SizeBeyondTheData",
                   [](std::string b) { putU32(b, 0x168 + 4, 0xFFFFFFF0); return b; }, EmfEnumEnd::Malformed, 5, 0x168},
        DamageCase{"SizeOneWordTooLong",
                   [](std::string b) { putU32(b, 0x37E8 + 4, 0x18); return b; }, EmfEnumEnd::Malformed, 21, 0x37E8},
        // The enumerator checks sizes, not fields: a text record claiming more characters
        // than it holds is handed out whole, for its handler to refuse.
        DamageCase{"CountBeyondTheRecord",
                   [](std::string b) { putU32(b, 0x3298 + 44, 0x7FFFFFFF); return b; }, EmfEnumEnd::EndOfFile, 22,
                   0x37FC}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(EmfReader, CountsBeyondTheBytesFailWithoutReading)
{
    const std::string bytes = example().substr(0x3298, 0xA0);
    platform::EmfReader in(bytes);
    in.seek(44);
    const std::uint32_t count = 0x7FFFFFFF;
    EXPECT_FALSE(in.fits(count, 2));
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_TRUE(in.bytes(1).empty());
}

// The enumerator's promises on any bytes: records start at the header, follow each other
// without gaps, each has a size of at least 8, a multiple of 4, inside the data; only an
// EMR_EOF ends the walk early with EndOfFile.
void expectWellFormedWalk(const std::string& bytes)
{
    const emf_test::Enumerated seen = emf_test::enumerate(bytes);
    std::size_t next = 0;
    for (const emf_test::SeenRecord& record : seen.records) {
        ASSERT_EQ(record.offset, next);
        ASSERT_GE(record.size, 8u);
        ASSERT_EQ(record.size % 4, 0u);
        ASSERT_LE(record.offset + record.size, bytes.size());
        next = record.offset + record.size;
    }
    ASSERT_EQ(seen.result.offset, next);
    if (!seen.records.empty()) {
        ASSERT_EQ(seen.records.front().type, platform::EMR_HEADER);
    }
    if (seen.result.end == EmfEnumEnd::EndOfFile) {
        ASSERT_EQ(seen.records.back().type, platform::EMR_EOF);
    }
    if (seen.result.end == EmfEnumEnd::EndOfData) {
        ASSERT_EQ(next, bytes.size());
    }
}

TEST(EmfMutation, RandomDamageKeepsTheWalkWithinTheData)
{
    const std::string original = example();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> changes(1, 8);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = original;
        for (int i = changes(random); i > 0; --i)
            bytes[position(random)] = static_cast<char>(byte(random));
        if (round % 4 == 0)
            bytes.resize(position(random));
        SCOPED_TRACE(round);
        expectWellFormedWalk(bytes);
        platform::Metafile metafile;
        try {
            metafile.loadFromBytes(bytes);
            EXPECT_EQ(metafile.bytes(), bytes);
        } catch (const platform::MetafileError&) {
            EXPECT_TRUE(metafile.empty());
        }
        if (HasFatalFailure())
            return;
    }
}

} // namespace
