#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A tmpfs mounted on a folder while the object lives, with the mount options ("size=1m") and
// flags (MS_RDONLY) given; it needs the right to mount, and mounted() is false without it.
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& folder, const std::string& options, unsigned long flags = 0);
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount();

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_;
};

} // namespace test_support
