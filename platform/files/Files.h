#pragma once

#include <functional>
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

// Whether a file (or folder) of that name exists.
bool fileExists(const std::string& path);

// Writes a file atomically: the content goes to a temporary file in the target's folder,
// which replaces the target only when everything was written. On any failure (also one
// raised by the writer callback) the temporary file is removed, the target stays as it was,
// and the error travels on (FileError for the file system's own failures).
void atomicWrite(const std::string& path, std::string_view content);
void atomicWrite(const std::string& path, const std::function<void(std::ostream&)>& writer);

} // namespace platform
