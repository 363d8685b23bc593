#include "platform/codepage/CodePage.h"
#include "tests/support/Cp895Table.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>

extern char** environ;

namespace platform {
namespace {

struct ToolResult {
    std::string out;
    int exitCode = -1;
};

// Runs `iconv -f FROM -t TO` on the input and collects its standard output.
ToolResult runIconv(const std::string& from, const std::string& to, std::string_view input)
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::string fromArg = from;
    std::string toArg = to;
    char prog[] = "iconv";
    char f[] = "-f";
    char t[] = "-t";
    char* argv[] = {prog, f, fromArg.data(), t, toArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "iconv", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);

    ToolResult result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start iconv";
        close(toChild[1]);
        close(fromChild[0]);
        return result;
    }
    // The inputs are far below the pipe's capacity, so writing first cannot block.
    EXPECT_EQ(write(toChild[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(toChild[1]);
    char buf[4096];
    for (ssize_t n; (n = read(fromChild[0], buf, sizeof buf)) > 0;)
        result.out.append(buf, static_cast<std::size_t>(n));
    close(fromChild[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// What iconv makes of every byte, or none where it rejects the byte. iconv stops at a rejected
// byte after writing what it converted, so the run resumes after each rejected byte.
std::array<std::optional<char32_t>, 256> iconvReference(const std::string& name)
{
    std::array<std::optional<char32_t>, 256> ref;
    const std::string bytes = test_support::allByteValues(1);
    for (std::size_t start = 0; start < bytes.size();) {
        const ToolResult r = runIconv(name, "UTF-32LE", std::string_view(bytes).substr(start));
        if (r.out.size() % 4 != 0) {
            ADD_FAILURE() << "iconv output is not whole UTF-32 units";
            break;
        }
        for (std::size_t i = 0; i < r.out.size(); i += 4, ++start) {
            const auto u = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(r.out[i + k])); };
            ref[start] = u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
        }
        if (r.exitCode == 0)
            break;
        ++start;  // iconv rejected this byte
    }
    return ref;
}

struct IconvPage {
    CodePage page;
    const char* iconvName;
    std::set<int> undefined;  // undefined bytes of the published table
};

void PrintTo(const IconvPage& c, std::ostream* os) { *os << c.iconvName; }

class IconvPageTest : public ::testing::TestWithParam<IconvPage> {};

TEST_P(IconvPageTest, EveryByteMatchesIconv)
{
    const IconvPage& p = GetParam();
    const auto ref = iconvReference(p.iconvName);

    std::set<int> rejected;
    std::string accepted;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t expected = ref[b] ? *ref[b] : char32_t(b);
        if (ref[b])
            accepted.push_back(static_cast<char>(b));
        else
            rejected.insert(b);
        EXPECT_EQ(decodeByte(p.page, byte), expected) << "byte " << b;
        EXPECT_EQ(encodeChar(p.page, expected), std::optional<unsigned char>(byte)) << "byte " << b;
    }
    EXPECT_EQ(rejected, p.undefined);

    const ToolResult utf8 = runIconv(p.iconvName, "UTF-8", accepted);
    EXPECT_EQ(utf8.exitCode, 0);
    EXPECT_EQ(decode(p.page, accepted), utf8.out);
}

INSTANTIATE_TEST_SUITE_P(CodePages, IconvPageTest,
                         ::testing::Values(IconvPage{CodePage::Dos852, "CP852", {}},
                                           IconvPage{CodePage::Ansi1250, "CP1250", {0x81, 0x83, 0x88, 0x90, 0x98}},
                                           IconvPage{CodePage::Ansi1252, "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}}),
                         [](const auto& info) { return std::string(info.param.iconvName); });

TEST(Kamenicky, EveryByteMatchesTable)
{
    std::set<unsigned> seen;
    for (const test_support::Cp895Row& row : test_support::cp895Table()) {
        seen.insert(row.byte);
        EXPECT_EQ(decodeByte(CodePage::Dos895, row.byte), row.codePoint) << unsigned(row.byte);
        EXPECT_EQ(encodeChar(CodePage::Dos895, row.codePoint), std::optional<unsigned char>(row.byte))
            << unsigned(row.byte);
        if (!row.glyph.empty()) {
            EXPECT_EQ(decode(CodePage::Dos895, std::string(1, static_cast<char>(row.byte))), row.glyph)
                << unsigned(row.byte);
        }
    }
    EXPECT_EQ(seen.size(), 256u);
}

struct RoundTrip {
    const char* name;
    CodePage page;
    std::string text;
    std::string bytes;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, EncodesToBytesAndBack)
{
    const RoundTrip& r = GetParam();
    const Encoded e = encode(r.page, r.text);
    EXPECT_EQ(e.bytes, r.bytes);
    EXPECT_TRUE(e.complete());
    EXPECT_EQ(decode(r.page, r.bytes), r.text);
}

INSTANTIATE_TEST_SUITE_P(
    Czech, RoundTripTest,
    ::testing::Values(
        RoundTrip{"Pangram1250", CodePage::Ansi1250, "Příliš žluťoučký kůň úpěl ďábelské ódy",
                  "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y"},
        RoundTrip{"Capitals1250", CodePage::Ansi1250, "ŘÍŠŽŤČÝŮÚĚĎÁÉÓŇ",
                  "\xD8\xCD\x8A\x8E\x8D\xC8\xDD\xD9\xDA\xCC\xCF\xC1\xC9\xD3\xD2"},
        RoundTrip{"Capitals895", CodePage::Dos895, "ŘÍŠŽŤČÝŮÚĚĎÁÉÓŇ",
                  "\x9E\x8B\x9B\x92\x86\x80\x9D\xA6\x97\x89\x85\x8F\x90\x95\xA5"},
        RoundTrip{"Ascii895", CodePage::Dos895, "Faktura 12/2024: 1+1=2?", "Faktura 12/2024: 1+1=2?"},
        RoundTrip{"Ascii852", CodePage::Dos852, "Faktura 12/2024: 1+1=2?", "Faktura 12/2024: 1+1=2?"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Unmappable {
    const char* name;
    CodePage page;
    std::string text;
    std::string bytes;
    std::vector<std::size_t> positions;
};

void PrintTo(const Unmappable& c, std::ostream* os) { *os << c.name; }

class UnmappableTest : public ::testing::TestWithParam<Unmappable> {};

TEST_P(UnmappableTest, ReportsPositionsAndWritesQuestionMarks)
{
    const Unmappable& u = GetParam();
    const Encoded e = encode(u.page, u.text);
    EXPECT_EQ(e.bytes, u.bytes);
    EXPECT_EQ(e.unmappable, u.positions);
    EXPECT_EQ(e.complete(), u.positions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Encode, UnmappableTest,
    ::testing::Values(
        Unmappable{"EuroAndRInto1252", CodePage::Ansi1252, "€ and ř", "\x80 and ?", {6}},
        Unmappable{"CjkInto852", CodePage::Dos852, "a中b", "a?b", {1}},
        Unmappable{"OSlashNotIn1250", CodePage::Ansi1250, "ø", "?", {0}},
        Unmappable{"EuroInto895", CodePage::Dos895, "5 €", "5 ?", {2}},
        Unmappable{"C1ControlInto1252", CodePage::Ansi1252, "\xC2\x81", "\x81", {}},
        Unmappable{"MalformedUtf8", CodePage::Ansi1250, "a\xC3(\xF0\x9F\x98", "a?(?", {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CharCase {
    const char* name;
    CodePage page;
    char32_t ch;
    std::optional<unsigned char> byte;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }

class EncodeCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(EncodeCharTest, GivesByteOrNone)
{
    EXPECT_EQ(encodeChar(GetParam().page, GetParam().ch), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Encode, EncodeCharTest,
    ::testing::Values(CharCase{"EuroIn1252", CodePage::Ansi1252, U'€', 0x80},
                      CharCase{"RNotIn1252", CodePage::Ansi1252, U'ř', std::nullopt},
                      CharCase{"RIn852", CodePage::Dos852, U'ř', 0xFD},
                      CharCase{"CjkNotIn852", CodePage::Dos852, U'中', std::nullopt},
                      CharCase{"ReplacementNotIn1250", CodePage::Ansi1250, 0xFFFD, std::nullopt},
                      CharCase{"BeyondUnicode", CodePage::Dos895, 0x110041, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
