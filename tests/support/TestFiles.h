#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The whole content of the file. Raises std::runtime_error when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

// Creates or replaces the file with exactly these bytes. Raises std::runtime_error when it
// cannot be written.
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

// The NUL-terminated pieces of the text in order (as `printf '%s\0'` writes a list); bytes
// after the last NUL are dropped.
std::vector<std::string> splitAtNul(const std::string& text);

// The lines of the text in order, each without its LF, as std::getline reads them: a last line
// without LF counts too, and a text ending in LF has no empty line after it.
std::vector<std::string> splitLines(const std::string& text);

// The 256 byte values in ascending order, `copies` times over.
std::string allByteValues(std::size_t copies);

} // namespace test_support
