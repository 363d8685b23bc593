#include "tests/support/TmpfsMount.h"

#include <sys/mount.h>

namespace test_support {

TmpfsMount::TmpfsMount(const std::filesystem::path& folder, const std::string& options, unsigned long flags)
    : folder_(folder), mounted_(::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0)
{
}

TmpfsMount::~TmpfsMount()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

} // namespace test_support
