// Damaged packets: every one gives DataSetError naming the file, never a crash or a read past
// the buffer (the sanitizers watch the reads).
#include "platform/dataset/DataPacket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/dataset/DataSetError.h"
#include "tests/platform/dataset/PacketTestBytes.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using packet_test::Raw;

// Whether reading gives DataSetError with the damaged-file message for that name.
::testing::AssertionResult refused(std::string_view bytes, const std::string& name = "vadny.cds")
{
    // Only DataSetError is caught. Any other exception leaves this function, and gtest reports it
    // as a failure of the calling test. A DataSetError with other wording also fails.
    try {
        readPacket(bytes, name);
    } catch (const DataSetError& error) {
        // The message must start with this text with the given file name inside it, so a refusal
        // that names another file counts as a failure.
        const std::string prefix = "Soubor " + name + " není platný";
        if (std::string_view(error.what()).starts_with(prefix))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message: " << error.what();
    }
    // Reaching here means readPacket accepted the bytes.
    return ::testing::AssertionFailure() << "read without error";
}

TEST(PacketTestDamage, EveryTruncationOfTheHandMadePacketIsRefused)
{
    const std::string whole = packet_test::smallPacket();
    // The whole packet must read, so each refusal in the loop below comes from the cut and not
    // from the packet itself.
    ASSERT_NO_THROW(readPacket(whole, "vadny.cds"));
    // Every proper prefix is tried, from the empty string up to one byte short of the whole
    // packet.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_TRUE(refused(std::string_view(whole).substr(0, length))) << "length " << length;
}

// The offset of the first row, read from the header.
std::size_t firstRow(const std::string& bytes)
{
    // Reads a little-endian 16-bit value from offsets 22 and 23. The shift binds tighter than the
    // bar, so the bytes 0x5A, 0x00 give 90.
    return static_cast<unsigned char>(bytes[22]) | static_cast<unsigned char>(bytes[23]) << 8;
}

// Writes the value little-endian over four bytes that must already exist from at onward:
// 0x7FFFFFF0 becomes F0 FF FF 7F.
void putU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void putU16(std::string& bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

struct Damage {
    const char* label;
    std::function<void(std::string&)> apply;
};

class PacketTestDamageCase : public ::testing::TestWithParam<Damage> {};

TEST_P(PacketTestDamageCase, IsRefused)
{
    std::string bytes = packet_test::smallPacket();
    // Each case damages its own fresh copy, so no damage carries over into another case.
    GetParam().apply(bytes);
    EXPECT_TRUE(refused(bytes));
}

// Offsets in the hand-made packet: the first row is state (1), status (2), the name with its
// one-byte length (1 + 20), then the memo's four-byte length.
constexpr std::size_t kMemoLength = 1 + 2 + 1 + 20;

// The header fields touched here follow the binary layout: version at 4, header size at 8, column
// count at 12, row count at 14, flags at 18 and first-row offset at 22. MemoLengthOnePastTheEnd
// sets the memo length to the size of the whole packet, which the bytes after it can never hold.
// The lambda names each case by its label, which gtest needs to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Damages, PacketTestDamageCase,
    ::testing::Values(
        Damage{"WrongMagic", [](std::string& b) { b[3] = '\xBE'; }},
        Damage{"UnknownVersion", [](std::string& b) { putU16(b, 4, 3); }},
        Damage{"WrongHeaderSize", [](std::string& b) { putU32(b, 8, 25); }},
        Damage{"NoMetadata", [](std::string& b) { putU32(b, 18, 0); }},
        Damage{"ColumnCountPastTheEnd", [](std::string& b) { putU16(b, 12, 0xFFFF); }},
        Damage{"RowCountPastTheEnd", [](std::string& b) { putU32(b, 14, 0xFFFFFFFF); }},
        Damage{"OneRowMore", [](std::string& b) { putU32(b, 14, 6); }},
        Damage{"OneRowLess", [](std::string& b) { putU32(b, 14, 4); }},
        Damage{"FirstRowAfterTheMetadata", [](std::string& b) { putU16(b, 22, firstRow(b) + 1); }},
        Damage{"FirstRowBeforeTheMetadata", [](std::string& b) { putU16(b, 22, firstRow(b) - 1); }},
        Damage{"ColumnNameOverItsDescriptor", [](std::string& b) { b[24] = '\xFF'; }},
        // The first column's property count, after its name (1 + 5), size, type and attributes.
        Damage{"PropertyCountPastTheEnd", [](std::string& b) { putU16(b, 24 + 6 + 6, 0xFFFF); }},
        Damage{"MemoLengthPastTheEnd", [](std::string& b) { putU32(b, firstRow(b) + kMemoLength, 0x7FFFFFF0); }},
        Damage{"MemoLengthOnePastTheEnd",
               [](std::string& b) { putU32(b, firstRow(b) + kMemoLength, static_cast<std::uint32_t>(b.size())); }},
        Damage{"NameLengthPastTheRow", [](std::string& b) { b[firstRow(b) + 3] = '\xFF'; }},
        Damage{"StatusThree", [](std::string& b) { b[firstRow(b) + 1] = '\x03'; }},
        Damage{"TrailingByte", [](std::string& b) { b += '\0'; }},
        Damage{"DateZero", [](std::string& b) { putU32(b, firstRow(b) + kMemoLength + 4 + 16, 0); }},
        Damage{"TimeStampNotANumber",
               [](std::string& b) { putU32(b, firstRow(b) + kMemoLength + 4 + 16 + 4 + 4, 0x7FF80000); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.label; });

TEST(PacketTestDamage, ChangeLogPointingOutsideTheRowsIsRefused)
{
    const std::vector<std::string> columns = {packet_test::column("A", 4, 0x01, 0)};
    // Two rows of the one column, each made of a state byte, a status byte and a 32-bit value; the
    // state bytes are 1 and 8.
    const std::string rows = Raw().u8(1).u8(0).u32(1).u8(8).u8(0).u32(2);
    // Builds a two-row packet whose only dataset property is a CHANGE_LOG array: a 32-bit count,
    // then each entry as a 32-bit number.
    const auto withLog = [&](std::vector<std::uint32_t> log) {
        Raw value;
        value.u32(log.size());
        for (std::uint32_t entry : log)
            value.u32(entry);
        return packet_test::packet(columns, {packet_test::property("CHANGE_LOG", 4, 0x82, value)}, 2, rows);
    };
    // Of these logs only the triple 2, 1, 8 reads; each refused log breaks the one rule noted
    // beside it.
    EXPECT_NO_THROW(readPacket(withLog({2, 1, 8}), "log.cds"));
    EXPECT_TRUE(refused(withLog({3, 1, 8})));       // no row 3
    EXPECT_TRUE(refused(withLog({1, 2, 8})));       // a change before its original
    EXPECT_TRUE(refused(withLog({2, 1})));          // not triples
    EXPECT_TRUE(refused(withLog({2, 1, 8, 2, 1, 8}))); // one row changed twice
    // An array count far past the end.
    std::string huge = withLog({2, 1, 8});
    // The ten letters of the name, then the property's two 16-bit fields of size and type, bring
    // the offset to the array count that withLog writes first.
    const std::size_t count = huge.find("CHANGE_LOG") + 10 + 4;
    // A count of 0x40000000 entries would need four times that many bytes, far more than the
    // packet holds.
    putU32(huge, count, 0x40000000);
    EXPECT_TRUE(refused(huge));
}

TEST(PacketTestDamage, KeysThatAreNotArraysOfShortNumbersAreRefused)
{
    using packet_test::property;
    const auto withProperty = [](const std::string& p) {
        return packet_test::packet({packet_test::column("A", 4, 0x01, 0)}, {p}, 0, "");
    };
    // An array of signed numbers is taken as well.
    EXPECT_EQ(readPacket(withProperty(property("PRIMARY_KEY", 2, 0x81, Raw().u32(2).u16(1).u16(2))), "klic.cds").primaryKey,
              (std::vector<std::uint16_t>{1, 2}));
    // Each refused property differs from the accepted form in one thing: the array type, the
    // element size, or a count larger than the elements present.
    EXPECT_TRUE(refused(withProperty(property("PRIMARY_KEY", 2, 0x02, Raw().u16(1)))));           // not an array
    EXPECT_TRUE(refused(withProperty(property("DEFAULT_ORDER", 4, 0x82, Raw().u32(1).u32(1)))));  // of 32-bit numbers
    EXPECT_TRUE(refused(withProperty(property("DEFAULT_ORDER", 2, 0x84, Raw().u32(1).u16(1)))));  // of doubles
    EXPECT_TRUE(refused(withProperty(property("DEFAULT_ORDER", 2, 0x82, Raw().u32(2).u16(1)))));  // count past the end
}

TEST(PacketTestDamage, RandomBytesAfterTheMagicAreRefused)
{
    // A fixed seed makes every run try the same buffers, so a failure can be replayed.
    std::mt19937 random(20240315);
    for (int i = 0; i < 300; ++i) {
        // The buffers begin with the four bytes the binary writer puts first, so the reader takes
        // them as binary and must refuse the random rest of 0 to 199 bytes.
        std::string bytes = "\x96\x19\xE0\xBD";
        const std::size_t length = random() % 200;
        for (std::size_t k = 0; k < length; ++k)
            bytes += static_cast<char>(random() & 0xFF);
        EXPECT_TRUE(refused(bytes)) << "buffer " << i;
    }
}

TEST(PacketTestDamage, RandomBytesWithoutAKnownStartAreRefused)
{
    std::mt19937 random(1029);
    for (int i = 0; i < 200; ++i) {
        std::string bytes;
        const std::size_t length = random() % 100;
        for (std::size_t k = 0; k < length; ++k)
            bytes += static_cast<char>(random() & 0xFF);
        // Skips empty and all-whitespace buffers, and those that begin like a binary packet or,
        // after whitespace, with '<'. The npos check comes first, so the index is taken only when
        // a non-whitespace byte exists.
        if (bytes.starts_with("\x96\x19\xE0\xBD") || bytes.find_first_not_of(" \t\r\n") == std::string::npos
            || bytes[bytes.find_first_not_of(" \t\r\n")] == '<')
            continue;
        EXPECT_TRUE(refused(bytes)) << "buffer " << i;
    }
}

// Changed copies of good packets may still be good; reading one either succeeds or gives
// DataSetError, never another failure.
void readMutations(const std::string& good, std::uint32_t seed)
{
    std::mt19937 random(seed);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        // One to four bytes change, each at a random position of the good packet, which must not
        // be empty; the same position may be hit twice.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        try {
            readPacket(bytes, "zmeneny.cds");
        } catch (const DataSetError&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << "buffer " << i << ": " << error.what();
        }
    }
}

TEST(PacketTestDamage, ChangedBytesOfABinaryPacketGiveOnlyDataSetErrors)
{
    readMutations(packet_test::smallPacket(), 7);
}

TEST(PacketTestDamage, ChangedBytesOfAnXmlPacketGiveOnlyDataSetErrors)
{
    readMutations(test_support::readBytes(fs::path(TEST_FIXTURES) / "corpus" / "valid-types.xml"), 8);
}

// The fuzzing seeds: files named valid-* read, invalid-* give DataSetError.
TEST(PacketTestDamage, SeedCorpusReplays)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TEST_FIXTURES) / "corpus")) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = test_support::readBytes(entry.path());
        ++files;
        // Any name that does not start with valid- must be refused, whatever it starts with
        // instead.
        if (name.starts_with("valid-"))
            EXPECT_NO_THROW(readPacket(bytes, name)) << name;
        else
            EXPECT_TRUE(refused(bytes, name)) << name;
    }
    // Fails when the corpus folder holds no files, so the test cannot pass with nothing checked.
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace platform
