#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::findProgram;
using platform::ProcessError;
using platform::runAndWait;
using platform::startDetached;
using test_support::readBytes;

namespace {

void writeFile(const fs::path& path, const std::string& content, fs::perms permissions)
{
    test_support::writeBytes(path, content);
    fs::permissions(path, permissions);
}

constexpr auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
constexpr auto readable = fs::perms::owner_read | fs::perms::owner_write;

// A fresh folder with two PATH folders in it:
//   first/tool (executable), first/plain (not executable), first/folder (a directory)
//   second/tool, second/plain, second/only (all executable)
//   garbage (executable, but not a program), notExecutable (a plain file)
// PATH is first:second:<the old PATH> while the test runs.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "first" / "folder");
        fs::create_directories(dir_ / "second");
        const std::string script = "#!/bin/sh\nexit 0\n";
        writeFile(dir_ / "first" / "tool", script, executable);
        writeFile(dir_ / "first" / "plain", script, readable);
        writeFile(dir_ / "second" / "tool", script, executable);
        writeFile(dir_ / "second" / "plain", script, executable);
        writeFile(dir_ / "second" / "only", script, executable);
        writeFile(dir_ / "garbage", "not a program\n", executable);
        writeFile(dir_ / "notExecutable", script, readable);

        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        const std::string newPath = (dir_ / "first").string() + ":" + (dir_ / "second").string()
            + ":" + oldPath_;
        ::setenv("PATH", newPath.c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
    }

    // "@" at the start of a name stands for the test folder.
    std::string resolve(const std::string& name) const
    {
        if (!name.empty() && name[0] == '@')
            return dir_.string() + name.substr(1);
        return name;
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    std::string oldPath_;
};

struct FindCase {
    const char* name;
    std::optional<std::string> expected;
};

void PrintTo(const FindCase& row, std::ostream* out) { *out << '"' << row.name << '"'; }

class FindProgramTest : public ProcessTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindProgramTest, FindsExecutableFilesOnly)
{
    const auto& row = GetParam();
    const auto expected = row.expected ? std::optional(resolve(*row.expected)) : std::nullopt;
    EXPECT_EQ(findProgram(resolve(row.name)), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FindProgramTest, ::testing::Values(
    FindCase{"tool", "@/first/tool"},                 // the first folder on PATH wins
    FindCase{"only", "@/second/only"},                // the search goes on to later folders
    FindCase{"plain", "@/second/plain"},              // a file without x permission is passed over
    FindCase{"folder", std::nullopt},                 // a directory is no program
    FindCase{"no-such-program-here", std::nullopt},
    FindCase{"", std::nullopt},
    FindCase{"@/second/only", "@/second/only"},       // a name with "/" stands as it is
    FindCase{"@/notExecutable", std::nullopt},
    FindCase{"@/first/folder", std::nullopt},
    FindCase{"@/missing", std::nullopt},
    FindCase{"first/tool", std::nullopt}));           // relative to the current folder, not PATH

TEST_F(ProcessTest, ArgumentsArriveUnchangedOneEach)
{
    const std::vector<std::string> arguments = {
        "two words", "it's", "\"quoted\"", "$(touch " + dir_.string() + "/marker)", "a;b",
        "`id`", "$HOME", "*", "", "back\\slash", "line\nbreak", "-n", "tab\there", "a|b&&c>d",
        "Příliš žluťoučký kůň"};
    const auto record = dir_ / "argv";
    std::vector<std::string> argv = {"sh", "-c", "printf '%s\\0' \"$@\" > \"$0\"", record.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    ASSERT_EQ(runAndWait(argv), 0);
    EXPECT_EQ(test_support::splitAtNul(readBytes(record)), arguments);
    EXPECT_FALSE(fs::exists(dir_ / "marker"));
}

struct InputCase {
    const char* label;
    std::string input;
};

void PrintTo(const InputCase& row, std::ostream* out) { *out << row.label; }

class StandardInputTest : public ProcessTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(StandardInputTest, ArrivesIntactAndEnds)
{
    const auto copy = dir_ / "stdin";
    ASSERT_EQ(runAndWait({"sh", "-c", "cat > \"$0\"", copy.string()}, GetParam().input), 0);
    EXPECT_EQ(readBytes(copy), GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(Rows, StandardInputTest, ::testing::Values(
    InputCase{"Empty", ""},
    InputCase{"AllByteValues", test_support::allByteValues(1)},
    InputCase{"LargerThanAnyPipeBuffer", test_support::allByteValues(3 * 4096)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProcessTest, ChildGetsNoOtherCopyOfItsInput)
{
    // Were our end of the input inherited, a reader of standard input would wait for ever.
    const auto listing = dir_ / "fds";
    const std::string script =
        "cd /proc/$$/fd && for f in *; do echo \"$f $(readlink $f)\"; done > \"$0\"";
    ASSERT_EQ(runAndWait({"sh", "-c", script, listing.string()}, "x"), 0);

    std::istringstream lines(readBytes(listing));
    int sockets = 0;
    std::string fd, target;
    bool sawInput = false;
    while (lines >> fd >> target) {
        if (target.rfind("socket:", 0) == 0) {
            ++sockets;
            sawInput = sawInput || fd == "0";
        }
    }
    EXPECT_TRUE(sawInput);
    EXPECT_EQ(sockets, 1);
}

struct StatusCase {
    const char* script;
    int expected;
};

void PrintTo(const StatusCase& row, std::ostream* out) { *out << row.script; }

class ExitStatusTest : public ProcessTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatusTest, IsReturned)
{
    EXPECT_EQ(runAndWait({"sh", "-c", GetParam().script}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExitStatusTest, ::testing::Values(
    StatusCase{"exit 0", 0},
    StatusCase{"exit 3", 3},
    StatusCase{"exit 255", 255},
    StatusCase{"kill -TERM $$", 128 + SIGTERM},
    StatusCase{"kill -KILL $$", 128 + SIGKILL}));

TEST_F(ProcessTest, ChildThatReadsNothingDoesNotEndUs)
{
    const std::string input(16 * 1024 * 1024, 'x');
    EXPECT_EQ(runAndWait({"true"}, input), 0);
    EXPECT_EQ(runAndWait({"sh", "-c", "head -c 1 > /dev/null; exit 4"}, input), 4);
}

class CannotStartTest : public ProcessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CannotStartTest, RaisesNamingTheProgram)
{
    const std::string name = resolve(GetParam());
    const std::string expectedStart = "Program " + name + " nelze spustit: ";
    for (const auto& start : {+[](const std::vector<std::string>& argv) { runAndWait(argv); },
                              +[](const std::vector<std::string>& argv) { startDetached(argv); }}) {
        try {
            start({name, "argument"});
            ADD_FAILURE() << name << " was started";
        } catch (const ProcessError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(expectedStart, 0), 0u) << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CannotStartTest, ::testing::Values(
    "no-such-program-here", "@/missing", "@/notExecutable", "@/first/folder",
    "@/garbage")); // executable but no program: not handed to a shell either

TEST_F(ProcessTest, EmptyArgumentVectorRaises)
{
    EXPECT_THROW(runAndWait({}), ProcessError);
    EXPECT_THROW(startDetached({}), ProcessError);
}

// Waits, a bounded number of rounds, until `done` holds.
template <typename Condition>
bool eventually(Condition done)
{
    for (int round = 0; round < 2000; ++round) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(ProcessTest, DetachedChildRunsInItsOwnSessionAndIsReaped)
{
    // The child writes "pid session stdin" and ends; the file appears whole through mv.
    const auto record = dir_ / "detached";
    const std::string script = "set -- $(cat /proc/$$/stat); "
                               "echo \"$1 $6 $(readlink /proc/$$/fd/0)\" > \"$0.part\"; "
                               "mv \"$0.part\" \"$0\"";
    startDetached({"sh", "-c", script, record.string()});

    ASSERT_TRUE(eventually([&] { return fs::exists(record); }));
    std::istringstream fields(readBytes(record));
    std::string pid, session, input;
    fields >> pid >> session >> input;
    EXPECT_EQ(session, pid);
    EXPECT_EQ(input, "/dev/null");

    const fs::path proc = "/proc/" + pid;
    EXPECT_TRUE(eventually([&] { return !fs::exists(proc); })) << "stat: " << readBytes(proc / "stat");
}

} // namespace
