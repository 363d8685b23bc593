#pragma once

#include <filesystem>

namespace test_support {

// A new empty folder in the system's temporary folder, removed with all it holds when the
// object goes. The constructor raises std::system_error when the folder cannot be made.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace test_support
