#pragma once

// The file that holds a fuzz input, for the readers that take a path: one per process and
// suffix, removed at exit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzz {

class InputFile {
public:
    explicit InputFile(const std::string& suffix)
        : path_(std::filesystem::temp_directory_path() / ("morvak-fuzz-" + std::to_string(::getpid()) + suffix))
    {
    }
    ~InputFile() { std::filesystem::remove(path_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Replaces the file's bytes with the input's; gives its path.
    std::string write(const std::uint8_t* data, std::size_t size)
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_.string();
    }

private:
    std::filesystem::path path_;
};

} // namespace fuzz
