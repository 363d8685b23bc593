#include "platform/files/Files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TmpfsMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Written over a time: the target stays as it was until the commit; a file let go without one
// leaves the target as it was and nothing else.
TEST_F(AtomicWriteTest, AtomicFileReplacesTheTargetOnlyAtItsCommit)
{
    const std::string target = path("tisk.PDF");
    writeBytes(target, "old");
    {
        AtomicFile abandoned(target);
        abandoned.stream() << std::string(200000, 'a');
        EXPECT_EQ(readBytes(target), "old");
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"tisk.PDF"});

    AtomicFile file(target);
    file.stream() << std::string(100000, 'b');
    file.stream() << "end";
    EXPECT_EQ(readBytes(target), "old");
    file.commit();
    EXPECT_EQ(readBytes(target), std::string(100000, 'b') + "end");
    EXPECT_EQ(listing(), std::vector<std::string>{"tisk.PDF"});
}

TEST_F(AtomicWriteTest, AtomicFileInAMissingFolderRaisesAtOnce)
{
    const std::string target = path("missing/out.txt");
    EXPECT_THROW(AtomicFile file(target), FileError);
    EXPECT_TRUE(listing().empty());
}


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
                        test_support::FileSizeLimit limit(10);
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

// Whether the process holds a file of that folder open (its descriptors in /proc).
bool holdsFileIn(pid_t pid, const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder)
            return true;
    }
    return false;
}

// A writer killed while it writes leaves the old file and nothing else.
TEST_F(AtomicWriteTest, KilledWriterLeavesTheOldFileAndNothingElse)
{
    const std::string target = path("big.pdf");
    writeBytes(target, "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        atomicWrite(target, std::string(512u << 20, 'x'));
        ::_exit(0);
    }
    while (!holdsFileIn(child, fs::canonical(folder_.path())))
        ASSERT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the write ended before it was seen";
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(readBytes(target), "old content");
    EXPECT_EQ(listing(), std::vector<std::string>{"big.pdf"});
}

using ReadFileTest = TempFolderTest;

// Bytes of every value over more than two pieces of 64 KiB.
std::string patternBytes()
{
    std::string content(65536 * 2 + 5, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    return content;
}

TEST_F(ReadFileTest, ReadsAllBytes)
{
    const std::string content = patternBytes();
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

using FileReaderTest = TempFolderTest;

TEST_F(FileReaderTest, GivesTheBytesInPiecesThenNothing)
{
    const std::string content = patternBytes();
    writeBytes(path("data.bin"), content);
    FileReader reader(path("data.bin"));
    std::string read;
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
        EXPECT_LE(piece.size(), 65536u);
        read += piece;
    }
    EXPECT_EQ(read, content);
    EXPECT_TRUE(reader.next().empty()) << "the end stays the end";
}

TEST_F(FileReaderTest, UnreadableRaisesNamingTheFile)
{
    for (const std::string& name : {path("missing.txt"), folder_.path().string()}) {
        try {
            FileReader reader(name);
            reader.next();
            ADD_FAILURE() << "nothing was raised for " << name;
        } catch (const FileError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Soubor " + name + " nelze přečíst: "))
                << error.what();
        }
    }
}

// The message of the FileError that `run` raises in a child process without root's rights
// (the user nobody); "" when it raises none.
std::string messageAsNobody(const std::function<void()>& run)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            message = "setuid failed";
        else
            try {
                run();
            } catch (const FileError& error) {
                message = error.what();
            }
        const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

struct FileErrorCase {
    const char* label;
    // Makes the cause for real in the folder and runs the failing call there; none when the
    // cause cannot be made here.
    std::function<std::optional<std::string>(const fs::path& folder)> fail;
    const char* expected;  // the message; "@" stands for the folder
};

void PrintTo(const FileErrorCase& row, std::ostream* out) { *out << row.label; }

// The message of the FileError that run raises; "" when it raises none.
std::string messageOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const FileError& error) {
        return error.what();
    }
    return {};
}

class FileErrorTest : public TempFolderTest, public ::testing::WithParamInterface<FileErrorCase> {};

// The common causes of a failed file operation are told in Czech.
TEST_P(FileErrorTest, TellsTheCauseInCzech)
{
    const std::optional<std::string> message = GetParam().fail(folder_.path());
    if (!message)
        GTEST_SKIP() << "the cause cannot be made here";
    std::string expected = GetParam().expected;
    expected.replace(expected.find('@'), 1, folder_.path().string());
    EXPECT_EQ(*message, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FileErrorTest, ::testing::Values(
    FileErrorCase{"MissingFile",
                  [](const fs::path& folder) { return messageOf([&] { readFile((folder / "chybi.xml").string()); }); },
                  "Soubor @/chybi.xml nelze přečíst: soubor nebo složka neexistuje"},
    FileErrorCase{"MissingFolder",
                  [](const fs::path& folder) {
                      return messageOf([&] { atomicWrite((folder / "chybi" / "DPH.xml").string(), "x"); });
                  },
                  "Soubor @/chybi/DPH.xml nelze zapsat: soubor nebo složka neexistuje"},
    FileErrorCase{"FolderInsteadOfFile",
                  [](const fs::path& folder) { return messageOf([&] { readFile(folder.string()); }); },
                  "Soubor @ nelze přečíst: je to složka, ne soubor"},
    FileErrorCase{"FileAsFolder",
                  [](const fs::path& folder) {
                      writeBytes(folder / "data.xml", "x");
                      return messageOf([&] { readFile((folder / "data.xml" / "a.xml").string()); });
                  },
                  "Soubor @/data.xml/a.xml nelze přečíst: část cesty není složka"},
    FileErrorCase{"NoPermission",
                  [](const fs::path& folder) {
                      const std::string target = (folder / "DPH.xml").string();
                      if (::geteuid() != 0) {
                          fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                          const std::string message = messageOf([&] { atomicWrite(target, "x"); });
                          fs::permissions(folder, fs::perms::owner_all);
                          return std::optional(message);
                      }
                      return std::optional(messageAsNobody([&] { atomicWrite(target, "x"); }));
                  },
                  "Soubor @/DPH.xml nelze zapsat: chybí oprávnění k přístupu"},
    FileErrorCase{"ReadOnlyFileSystem",
                  [](const fs::path& folder) -> std::optional<std::string> {
                      fs::create_directory(folder / "ro");
                      const test_support::TmpfsMount mount(folder / "ro", "size=1m", MS_RDONLY);
                      if (!mount.mounted())
                          return std::nullopt;
                      return messageOf([&] { atomicWrite((folder / "ro" / "DPH.xml").string(), "x"); });
                  },
                  "Soubor @/ro/DPH.xml nelze zapsat: systém souborů je jen pro čtení"},
    FileErrorCase{"DiskFull",
                  [](const fs::path& folder) -> std::optional<std::string> {
                      fs::create_directory(folder / "full");
                      const test_support::TmpfsMount mount(folder / "full", "size=1m");
                      if (!mount.mounted())
                          return std::nullopt;
                      return messageOf(
                          [&] { atomicWrite((folder / "full" / "faktura.pdf").string(), std::string(2 << 20, 'x')); });
                  },
                  "Soubor @/full/faktura.pdf nelze zapsat: na disku není dost místa"},
    FileErrorCase{"FileTooLarge",
                  [](const fs::path& folder) {
                      const test_support::FileSizeLimit limit(10);
                      return messageOf([&] { atomicWrite((folder / "faktura.pdf").string(), std::string(100, 'x')); });
                  },
                  "Soubor @/faktura.pdf nelze zapsat: soubor je příliš velký"}),
    [](const auto& info) { return std::string(info.param.label); });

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
