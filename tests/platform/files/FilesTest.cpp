#include "platform/files/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

// A fresh folder for one test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

    // The names in the folder, hidden ones included, sorted.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static mode_t modeOf(const std::string& file)
    {
        struct stat st;
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    const test_support::TempFolder folder_;
};

using AtomicWriteTest = TempFolderTest;

TEST_F(AtomicWriteTest, CreatesAndReplacesLeavingOnlyTheTarget)
{
    const std::string target = path("out.txt");
    atomicWrite(target, std::string_view("first\0bytes", 11));
    EXPECT_EQ(readBytes(target), std::string("first\0bytes", 11));

    atomicWrite(target, [](std::ostream& out) { out << "second " << 2; });
    EXPECT_EQ(readBytes(target), "second 2");
    EXPECT_EQ(listing(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicWriteTest, NewFileGetsModeOfUmask)
{
    const mode_t previous = ::umask(027);
    atomicWrite(path("new.txt"), "x");
    ::umask(previous);
    EXPECT_EQ(modeOf(path("new.txt")), 0640u);
}

TEST_F(AtomicWriteTest, ReplacedFileKeepsItsMode)
{
    const std::string target = path("kept.txt");
    writeBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    atomicWrite(target, "new");
    EXPECT_EQ(modeOf(target), 0604u);
}

// Restores the file size limit and the SIGXFSZ disposition it changed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_;
    void (*previousHandler_)(int);
};

enum class Raised { FileError, WriterError };

struct FailedWrite {
    const char* name;
    std::function<void(const std::string& target)> write;
    Raised raised;
};

void PrintTo(const FailedWrite& row, std::ostream* out)
{
    *out << row.name;
}

class AtomicWriteFailureTest : public TempFolderTest,
                               public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(AtomicWriteFailureTest, KeepsOldContentAndLeavesNoTemporaryFile)
{
    const std::string target = path("out.txt");
    writeBytes(target, "old content");
    try {
        GetParam().write(target);
        FAIL() << "nothing was raised";
    } catch (const FileError& error) {
        EXPECT_EQ(GetParam().raised, Raised::FileError) << error.what();
        EXPECT_TRUE(std::string(error.what()).starts_with("Soubor " + target + " nelze zapsat"))
            << error.what();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(GetParam().raised, Raised::WriterError) << error.what();
        EXPECT_STREQ(error.what(), "writer gave up");
    }
    EXPECT_EQ(readBytes(target), "old content");
    EXPECT_EQ(listing(), std::vector<std::string>{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AtomicWriteFailureTest,
    ::testing::Values(
        FailedWrite{"WriterThrowsHalfway",
                    [](const std::string& target) {
                        atomicWrite(target, [](std::ostream& out) {
                            out << std::string(100000, 'a');
                            throw std::runtime_error("writer gave up");
                        });
                    },
                    Raised::WriterError},
        FailedWrite{"WriterStreamFails",
                    [](const std::string& target) {
                        atomicWrite(target, [](std::ostream& out) {
                            out << "partial";
                            out.setstate(std::ios::badbit);
                        });
                    },
                    Raised::FileError},
        FailedWrite{"ShortWriteThenNoRoom",
                    [](const std::string& target) {
                        FileSizeLimit limit(10);
                        atomicWrite(target, std::string(100, 'b'));
                    },
                    Raised::FileError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicWriteTest, MissingFolderRaisesAndCreatesNothing)
{
    const std::string target = path("missing/out.txt");
    try {
        atomicWrite(target, "x");
        FAIL() << "nothing was raised";
    } catch (const FileError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Soubor " + target + " nelze zapsat: "))
            << error.what();
    }
    EXPECT_TRUE(listing().empty());
}

TEST(AtomicWrite, FolderThatTakesNoFilesRaisesAndLeavesNothing)
{
    const std::string target = "/proc/self/morvak-test";
    EXPECT_THROW(atomicWrite(target, "x"), FileError);
    EXPECT_FALSE(fs::exists(target));
}

using ReadFileTest = TempFolderTest;

TEST_F(ReadFileTest, ReadsAllBytes)
{
    std::string content(65536 * 2 + 5, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    writeBytes(path("data.bin"), content);
    EXPECT_EQ(readFile(path("data.bin")), content);
}

TEST_F(ReadFileTest, UnreadableRaisesNamingTheFile)
{
    for (const std::string& name : {path("missing.txt"), folder_.path().string()}) {
        try {
            readFile(name);
            ADD_FAILURE() << "nothing was raised for " << name;
        } catch (const FileError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Soubor " + name + " nelze přečíst: "))
                << error.what();
        }
    }
}

using FileExistsTest = TempFolderTest;

TEST_F(FileExistsTest, FilesAndFoldersExist)
{
    writeBytes(path("file.txt"), "x");
    EXPECT_TRUE(fileExists(path("file.txt")));
    EXPECT_TRUE(fileExists(folder_.path().string()));
    EXPECT_FALSE(fileExists(path("missing.txt")));
    EXPECT_FALSE(fileExists(path("file.txt/below")));
}

TEST(ProgramFolder, IsTheFolderOfTheTestExecutable)
{
    const std::string folder = programFolder();
    ASSERT_TRUE(folder.ends_with('/')) << folder;
    EXPECT_EQ(fs::canonical(folder), fs::canonical(TEST_EXECUTABLE_FOLDER));
}

TEST(NormalizeSeparators, TurnsBackslashesIntoSlashes)
{
    const struct {
        const char* name;
        const char* expected;
    } rows[] = {
        {"", ""},
        {"plain.txt", "plain.txt"},
        {"a/b/c.txt", "a/b/c.txt"},
        {"Sablony\\ONZ.fr3", "Sablony/ONZ.fr3"},
        {"C:\\Data\\Firma 1\\x.xml", "C:/Data/Firma 1/x.xml"},
        {"\\\\server\\share\\", "//server/share/"},
        {"mixed\\and/both", "mixed/and/both"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(normalizeSeparators(row.name), row.expected) << row.name;
}

TEST(HasDrivePrefix, OnlyLetterAndColonAtTheStart)
{
    const struct {
        const char* name;
        bool expected;
    } rows[] = {
        {"C:", true},
        {"c:\\data", true},
        {"Z:file.txt", true},
        {"", false},
        {"C", false},
        {":", false},
        {"1:\\data", false},
        {"CC:", false},
        {"/C:/data", false},
        {"\xC5\x98:", false},
        {"@:", false},
        {"[:", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hasDrivePrefix(row.name), row.expected) << row.name;
}

} // namespace
} // namespace platform
