// The metafile renderer's fuzzing seeds and reproducers (fixtures/emf-corpus) through the
// fuzz entry itself: a file named valid-* renders, one named invalid-* is refused with
// MetafileError or EPdfInvalidOperation.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileError.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace qelpdf {
namespace {

namespace fs = std::filesystem;

bool refused(const std::string& bytes)
{
    try {
        platform::Metafile metafile;
        metafile.loadFromBytes(bytes);
        TPdfDocument document;
        document.AddPage();
        RenderMetaFile(document.Canvas(), metafile);
    } catch (const platform::MetafileError&) {
        return true;
    } catch (const EPdfInvalidOperation&) {
        return true;
    }
    return false;
}

TEST(PdfEnumCorpus, SeedsAndReproducersReplay)
{
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TEST_FIXTURES) / "emf-corpus")) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = test_support::readBytes(entry.path());
        ++files;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(refused(bytes), name.starts_with("invalid-")) << name;
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace qelpdf
