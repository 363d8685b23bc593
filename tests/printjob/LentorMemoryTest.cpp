// Lentor when memory runs out. This test program's operator new fails as an allocator at its
// limit does: while a limit is set, an allocation that would raise the bytes handed out and
// not yet given back above it raises std::bad_alloc. (AddressSanitizer's own allocator ends
// the process on a failed operator new whatever allocator_may_return_null says, and an
// address-space limit meets its shadow memory first; its malloc and free stay underneath.)
#include "printjob/Program.h"

#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"
#include "platform/gdi/MetafileTextMeasurer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gLimit{0};

void* allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    const std::size_t usable = malloc_usable_size(p);
    const std::size_t limit = gLimit.load();
    if (limit != 0 && gInUse.load() + usable > limit) {
        std::free(p);
        throw std::bad_alloc();
    }
    gInUse += usable;
    return p;
}

void release(void* p) noexcept
{
    if (!p)
        return;
    gInUse -= malloc_usable_size(p);
    std::free(p);
}

// Sets the limit to the bytes in use now and `budget` more while it lives.
class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t budget) { gLimit = gInUse.load() + budget; }
    ~MemoryLimit() { gLimit = 0; }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
};

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

namespace {

class CellMeasurer : public platform::MetafileTextMeasurer {
public:
    platform::MetafileTextMeasure measure(const platform::LogFont& font, std::u16string_view text) const override
    {
        return {std::vector<std::int32_t>(text.size(), font.lfWidth), 80, 20};
    }
};

// A recording that memory ran out in is dropped with its canvas: the canvas's end, with no
// memory left to finish the recording, neither raises nor gives the metafile any bytes.
TEST(LentorMemoryTest, ARecordingThatRanOutOfMemoryEndsWithItsCanvas)
{
    const CellMeasurer measurer;
    platform::Metafile metafile(4958, 7017);
    const std::string line(80, 'x');
    std::optional<platform::MetafileCanvas> canvas(std::in_place, metafile, measurer);
    bool ranOut = false;
    {
        const MemoryLimit limit(1 << 20);
        try {
            for (int row = 0; row < 1000000; ++row)
                canvas->textOut(75, 75 + row, line);
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
    }
    EXPECT_TRUE(ranOut);
    {
        const MemoryLimit none(0);
        canvas.reset();
    }
    EXPECT_TRUE(metafile.empty());
}

struct MemoryCase {
    const char* name;
    std::size_t budget;
};

class LentorOutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

// Wherever memory runs out, the run fails as any failure does: the error on standard error
// (no display: no box), exit code 1, the job file deleted and no PDF or part of one left.
TEST_P(LentorOutOfMemory, EndsWithTheErrorAndLeavesNothing)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ::unsetenv(variable);
    const test_support::TempFolder folder;
    const std::filesystem::path job = folder.path() / "tisk.txt";
    std::string text = "Faktura\r\n";
    text += std::string(std::size_t{32} << 20, 'x');
    text += "\r\n";
    test_support::writeBytes(job, text);
    text.clear();
    text.shrink_to_fit();
    std::vector<std::string> arguments = {"Lentor", job.string(), "PDF", "L", "-P"};
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    int status = 0;
    {
        const MemoryLimit limit(GetParam().budget);
        status = lentor::SpustLentor(static_cast<int>(arguments.size()), argv.data());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Application Error: Výjimka std::bad_alloc: Nedostatek paměti\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Budgets, LentorOutOfMemory,
                         ::testing::Values(MemoryCase{"AtTheStart", 64 << 10}, MemoryCase{"WhilePrinting", 16 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
