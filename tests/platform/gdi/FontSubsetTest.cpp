#include "platform/gdi/FontSubset.h"

#include "tests/platform/gdi/TestFonts.h"
#include "tests/support/FreeTypeFace.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include FT_TRUETYPE_TABLES_H

#include <string>
#include <vector>

namespace platform {
namespace {

using gdi_test::kLiberation;
using test_support::FreeTypeFace;

TEST(FontSubset, KeepsTheGlyphsOfTheCharactersAtTheirIds)
{
    const std::string file = test_support::readBytes(std::string(kLiberation) + "LiberationMono-Regular.ttf");
    const std::u32string keep = U"P\u0159\u00ED\u0161 \u010C";
    const auto subset = subsetFont(file, keep);
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), file.size() / 4);
    const auto original = FreeTypeFace::fromBytes(file);
    const auto cut = FreeTypeFace::fromBytes(*subset);
    ASSERT_TRUE(original.ok());
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.get()->num_faces, 1);
    for (const char32_t ch : keep) {
        EXPECT_EQ(cut.glyph(ch), original.glyph(ch)) << std::uint32_t(ch);
        EXPECT_LT(cut.glyph(ch), FT_UInt(cut.get()->num_glyphs));
        EXPECT_EQ(cut.hasOutline(cut.glyph(ch)), ch != U' ') << std::uint32_t(ch);
    }
    EXPECT_EQ(cut.hasOutline(0), original.hasOutline(0));
    // A character not asked for lost its outline (and its map entry).
    EXPECT_FALSE(cut.hasOutline(original.glyph(U'Q')));
    EXPECT_EQ(cut.glyph(U'Q'), 0u);
}

// Whether the face has the table, as FreeType finds it.
bool hasTable(const FreeTypeFace& face, const char* tag)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face.get(), FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]), 0, nullptr, &length) == 0
        && length > 0;
}

TEST(FontSubset, KeepsTheTablesAViewerReadsAndNoLayoutTables)
{
    const std::string file = test_support::readBytes(std::string(kLiberation) + "LiberationMono-Regular.ttf");
    const std::u32string keep = U"Pr\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD";
    const auto subset = subsetFont(file, keep);
    ASSERT_TRUE(subset);
    const auto original = FreeTypeFace::fromBytes(file);
    const auto cut = FreeTypeFace::fromBytes(*subset);
    ASSERT_TRUE(cut.ok());
    for (const char* tag :
         {"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "OS/2", "post", "prep"})
        EXPECT_TRUE(hasTable(cut, tag)) << tag;
    for (const char* tag : {"GDEF", "GPOS", "GSUB", "gasp", "FFTM"}) {
        EXPECT_TRUE(hasTable(original, tag)) << tag;
        EXPECT_FALSE(hasTable(cut, tag)) << tag;
    }
    for (const char32_t ch : keep)
        EXPECT_EQ(cut.hasOutline(cut.glyph(ch)), ch != U' ') << std::uint32_t(ch);
}

TEST(FontSubset, FailsForBytesThatAreNoTrueTypeFont)
{
    const std::u32string keep = U"A";
    EXPECT_FALSE(subsetFont("", keep));
    EXPECT_FALSE(subsetFont(std::string(4096, 'x'), keep));
    const std::string cff = test_support::readBytes(std::string(TEST_FIXTURES) + "/fonts/MorvakCff.otf");
    EXPECT_FALSE(subsetFont(cff, keep));
}

TEST(FontSubset, FailsForAFaceThatMeasuresButCannotBeCut)
{
    // The face loads and measures, but its "post" version is one the subsetter refuses.
    const auto font = gdi_test::emFont("Morvak Odd Post");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->abcWidth(U'A').abcB, 500);
    const std::u32string keep = U"A";
    EXPECT_FALSE(subsetFont(font->fileBytes(), keep));
}

} // namespace
} // namespace platform
