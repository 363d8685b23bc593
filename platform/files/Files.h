#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A file that could not be read or written; the message names the file.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// The folder of the running executable, with a trailing "/".
std::string programFolder();

// A file name read from data written on Windows: every "\" becomes "/".
std::string normalizeSeparators(std::string_view name);

// Whether the name starts with a drive prefix such as "C:".
bool hasDrivePrefix(std::string_view name);

// Reads a whole file. Raises FileError when it cannot be read.
std::string readFile(const std::string& path);

// Reads a whole regular file of at most `maxBytes` bytes. Raises FileError when it cannot be
// read, is no regular file (a folder, a FIFO, a device) or is larger.
std::string readRegularFile(const std::string& path, std::size_t maxBytes);

// A file read piece by piece, for files too large to hold whole.
class FileReader {
public:
    // Opens the file. Raises FileError when it cannot be opened.
    explicit FileReader(const std::string& path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // The next bytes of the file (at most 64 KiB), valid until the next call; empty at the
    // end. Raises FileError when the file cannot be read.
    std::string_view next();

private:
    std::string path_;
    int fd_;
    std::string buffer_;
};

// Whether a file (or folder) of that name exists.
bool fileExists(const std::string& path);

// Writes a file atomically: the content goes to a temporary file in the target's folder,
// which replaces the target only when everything was written. On any failure (also one
// raised by the writer callback) the temporary file is removed, the target stays as it was,
// and the error travels on (FileError for the file system's own failures).
void atomicWrite(const std::string& path, std::string_view content);
void atomicWrite(const std::string& path, const std::function<void(std::ostream&)>& writer);

// A file written atomically while it is being made: the stream fills a temporary file in the
// target's folder, which replaces the target at commit. Destroyed without commit, the
// temporary file goes and the target stays as it was.
class AtomicFile {
public:
    // Creates the temporary file. Raises FileError when it cannot be created.
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // The stream onto the temporary file. A write that fails raises FileError, with the file
    // and the cause, from the stream's buffer: the stream's own output functions take it as a
    // failure (its bad bit), a writer that writes through rdbuf() gets it as it is.
    std::ostream& stream();
    // Makes what was written the target. Raises FileError when any write failed or the file
    // cannot replace the target; the target then stays as it was.
    void commit();

private:
    struct State;
    std::string path_;
    std::unique_ptr<State> state_;
};

} // namespace platform
