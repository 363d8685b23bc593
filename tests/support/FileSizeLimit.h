#pragma once

#include <sys/resource.h>

namespace test_support {

// Limits the size of the files this process writes while the object lives: a write beyond it
// fails with EFBIG (SIGXFSZ is ignored meanwhile). The limit and the signal's disposition are
// restored at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit previous_;
    void (*previousHandler_)(int);
};

} // namespace test_support
