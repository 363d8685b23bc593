#include "platform/gdi/FontSubset.h"

#include "tests/platform/gdi/TestFonts.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

namespace platform {
namespace {

using gdi_test::kLiberation;

// A font file loaded with FreeType for the checks.
class LoadedFont {
public:
    explicit LoadedFont(const std::string& bytes) : bytes_(bytes)
    {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        ok_ = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                 static_cast<FT_Long>(bytes_.size()), 0, &face_) == 0;
    }
    ~LoadedFont()
    {
        if (face_)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    FT_Face face() const { return face_; }
    FT_UInt glyph(char32_t ch) const { return FT_Get_Char_Index(face_, ch); }
    // Whether the glyph has ink.
    bool hasOutline(FT_UInt glyph) const
    {
        return FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) == 0 && face_->glyph->outline.n_points > 0;
    }

private:
    std::string bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

TEST(FontSubset, KeepsTheGlyphsOfTheCharactersAtTheirIds)
{
    const std::string file = test_support::readBytes(std::string(kLiberation) + "LiberationMono-Regular.ttf");
    const std::u32string keep = U"P\u0159\u00ED\u0161 \u010C";
    const auto subset = subsetFont(file, keep);
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), file.size() / 4);
    const LoadedFont original(file);
    const LoadedFont cut(*subset);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.face()->num_faces, 1);
    for (const char32_t ch : keep) {
        EXPECT_EQ(cut.glyph(ch), original.glyph(ch)) << std::uint32_t(ch);
        EXPECT_LT(cut.glyph(ch), FT_UInt(cut.face()->num_glyphs));
        EXPECT_EQ(cut.hasOutline(cut.glyph(ch)), ch != U' ') << std::uint32_t(ch);
    }
    EXPECT_EQ(cut.hasOutline(0), original.hasOutline(0));
    // A character not asked for lost its outline (and its map entry).
    EXPECT_FALSE(cut.hasOutline(original.glyph(U'Q')));
    EXPECT_EQ(cut.glyph(U'Q'), 0u);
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
