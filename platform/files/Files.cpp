#include "platform/files/Files.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <streambuf>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The cause of a failed file operation in Czech; the system's own text for a rare cause.
std::string systemMessage(int error)
{
    switch (error) {
    case ENOENT: return "soubor nebo složka neexistuje";
    case ENOTDIR: return "část cesty není složka";
    case EACCES:
    case EPERM: return "chybí oprávnění k přístupu";
    case ENOSPC:
    case EDQUOT: return "na disku není dost místa";
    case EROFS: return "systém souborů je jen pro čtení";
    case EISDIR: return "je to složka, ne soubor";
    case EFBIG: return "soubor je příliš velký";
    default: return std::generic_category().message(error);
    }
}

[[noreturn]] void raiseReadError(const std::string& path, int error)
{
    throw FileError("Soubor " + path + " nelze přečíst: " + systemMessage(error));
}

[[noreturn]] void raiseWriteError(const std::string& path, int error)
{
    throw FileError("Soubor " + path + " nelze zapsat: " + systemMessage(error));
}

// An open file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }

private:
    int fd_;
};

std::string folderOf(const std::string& target)
{
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The start of a hidden file's name beside the target: "FOLDER/.NAME.".
std::string hiddenPrefix(const std::string& target)
{
    return folderOf(target) + "/." + std::filesystem::path(target).filename().string() + ".";
}

// A name for a hidden file beside the target: the hidden prefix and six random characters.
std::string hiddenName(const std::string& target)
{
    static constexpr std::string_view characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::minstd_rand random(std::random_device{}());
    std::string name = hiddenPrefix(target);
    for (int i = 0; i < 6; ++i)
        name += characters[random() % characters.size()];
    return name;
}

// A file being written beside the target. Where the file system allows it, the file has no
// name until it is complete (O_TMPFILE), so a write cut short leaves nothing behind; elsewhere
// it is a hidden file, removed unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
    {
        fd_ = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            raiseWriteError(target, errno);
        name_ = hiddenPrefix(target) + "XXXXXX";
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0)
            raiseWriteError(target, errno);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty() && !renamed_)
            ::unlink(name_.c_str());
    }

    int fd() const { return fd_; }

    // Gives the complete, synced file a name (an unnamed one gets a hidden name beside the
    // target) and closes it; returns the error, 0 when it succeeded.
    int finish(const std::string& target)
    {
        if (name_.empty()) {
            const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
            for (;;) {
                std::string name = hiddenName(target);
                if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    name_ = std::move(name);
                    break;
                }
                if (errno != EEXIST)
                    return errno;
            }
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

    // Renames the finished file over the target; returns the error, 0 when it succeeded.
    int renameTo(const std::string& target)
    {
        if (std::rename(name_.c_str(), target.c_str()) != 0)
            return errno;
        renamed_ = true;
        return 0;
    }

private:
    std::string name_; // empty while the file has no name
    int fd_ = -1;
    bool renamed_ = false;
};

// Writes all the bytes; returns the error, 0 when it succeeded.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A stream buffer that writes onto a descriptor in pieces of 64 KiB, so that a large file
// need not be held whole. The first failed write is kept as its error and raises FileError
// naming the file: a stream sets its bad bit then, and a writer that writes through the buffer
// itself gets the cause.
class DescriptorBuffer : public std::streambuf {
public:
    DescriptorBuffer(int fd, const std::string& path) : fd_(fd), path_(path), buffer_(65536, '\0') { reset(); }

    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override
    {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        if (error_ == 0)
            error_ = writeAll(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        reset();
        if (error_ != 0)
            raiseWriteError(path_, error_);
        return 0;
    }

private:
    void reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    int fd_;
    std::string path_;
    std::string buffer_;
    int error_ = 0;
};

// The process's file mode creation mask, read without calling umask(), which would change it
// for a moment under other threads. When the kernel does not show it, 077 (owner only).
mode_t processUmask()
{
    constexpr std::string_view key = "Umask:";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(key))
            continue;
        std::string_view value(line);
        value.remove_prefix(std::min(value.find_first_not_of(" \t", key.size()), value.size()));
        unsigned mask = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), mask, 8).ec == std::errc())
            return static_cast<mode_t>(mask & 0777);
    }
    return 0077;
}

// The mode the written file gets: that of the file it replaces, or that of a newly created file.
mode_t targetMode(const std::string& path)
{
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    return 0666 & ~processUmask();
}

// Makes the written temporary file the target: its mode, synced, named and renamed.
void commitTemporary(TemporaryFile& temporary, const std::string& path)
{
    if (::fchmod(temporary.fd(), targetMode(path)) != 0 || ::fsync(temporary.fd()) != 0)
        raiseWriteError(path, errno);
    if (const int error = temporary.finish(path))
        raiseWriteError(path, error);
    if (const int error = temporary.renameTo(path))
        raiseWriteError(path, error);
}

} // namespace

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw FileError("Nelze zjistit složku programu: " + error.message());
    std::string folder = executable.parent_path().string();
    if (!folder.ends_with('/'))
        folder += '/';
    return folder;
}

std::string normalizeSeparators(std::string_view name)
{
    std::string result(name);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool hasDrivePrefix(std::string_view name)
{
    if (name.size() < 2 || name[1] != ':')
        return false;
    return isAsciiLetter(name[0]);
}

// The rest of the open file, read straight into the string, room made for `expected` bytes
// and grown when it has more; a file longer than `maxBytes` is too big.
std::string readAll(const Descriptor& file, const std::string& path, std::size_t maxBytes, std::size_t expected)
{
    std::string content(expected > 0 ? expected + 1 : 65536, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == content.size())
            content.resize(2 * content.size());
        const ssize_t count = ::read(file.get(), content.data() + size, content.size() - size);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            raiseReadError(path, errno);
        }
        if (static_cast<std::size_t>(count) > maxBytes - size)
            raiseReadError(path, EFBIG);
        size += static_cast<std::size_t>(count);
    }
    content.resize(size);
    return content;
}

std::string readFile(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        raiseReadError(path, errno);
    struct stat status {};
    const std::size_t expected =
        ::fstat(file.get(), &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    return readAll(file, path, std::numeric_limits<std::size_t>::max(), expected);
}

std::string readRegularFile(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        raiseReadError(path, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        raiseReadError(path, errno);
    if (S_ISDIR(status.st_mode))
        raiseReadError(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        throw FileError("Soubor " + path + " nelze přečíst: není to obyčejný soubor");
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        raiseReadError(path, EFBIG);
    // A file that grows while it is read is measured again by the reading.
    return readAll(file, path, maxBytes, static_cast<std::size_t>(status.st_size));
}

FileReader::FileReader(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), buffer_(65536, '\0')
{
    if (fd_ < 0)
        raiseReadError(path, errno);
}

FileReader::~FileReader()
{
    ::close(fd_);
}

std::string_view FileReader::next()
{
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count >= 0)
            return std::string_view(buffer_.data(), static_cast<std::size_t>(count));
        if (errno != EINTR)
            raiseReadError(path_, errno);
    }
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void atomicWrite(const std::string& path, std::string_view content)
{
    TemporaryFile temporary(path);
    if (const int error = writeAll(temporary.fd(), content))
        raiseWriteError(path, error);
    commitTemporary(temporary, path);
}

void atomicWrite(const std::string& path, const std::function<void(std::ostream&)>& writer)
{
    AtomicFile file(path);
    writer(file.stream());
    file.commit();
}

struct AtomicFile::State {
    explicit State(const std::string& path) : temporary(path), buffer(temporary.fd(), path), content(&buffer) {}

    TemporaryFile temporary;
    DescriptorBuffer buffer;
    std::ostream content;
};

AtomicFile::AtomicFile(const std::string& path) : path_(path), state_(std::make_unique<State>(path))
{
}

AtomicFile::~AtomicFile() = default;

std::ostream& AtomicFile::stream()
{
    return state_->content;
}

void AtomicFile::commit()
{
    state_->content.flush();
    if (state_->buffer.error() != 0)
        raiseWriteError(path_, state_->buffer.error());
    if (!state_->content)
        throw FileError("Soubor " + path_ + " nelze zapsat");
    commitTemporary(state_->temporary, path_);
}

} // namespace platform
