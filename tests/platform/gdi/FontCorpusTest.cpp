// The font files' fuzzing seeds and reproducers (fixtures/font-corpus) through the fuzz
// entry itself: a file named valid-* opens as a font, one named invalid-* is refused.
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/GdiFont.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "tests/support/TestFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(FontCorpus, SeedsAndReproducersReplay)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TEST_FIXTURES) / "font-corpus")) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = test_support::readBytes(entry.path());
        ++files;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        LogFont logFont;
        logFont.lfHeight = -12;
        const bool opens = GdiFont::create(logFont, FontFace{entry.path().string(), 0, {}}) != nullptr;
        EXPECT_EQ(opens, name.starts_with("valid-")) << name;
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace platform
