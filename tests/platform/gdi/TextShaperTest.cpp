#include "platform/gdi/TextShaper.h"

#include "tests/platform/gdi/TestFonts.h"
#include "tests/support/FreeTypeFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using gdi_test::emFont;

// Glyph ids of the characters straight from the face's character map (FreeType).
std::vector<std::uint16_t> mappedGlyphs(const GdiFont& font, std::u32string_view text)
{
    const auto face = test_support::FreeTypeFace::fromBytes(font.fileBytes());
    std::vector<std::uint16_t> glyphs;
    for (const char32_t ch : text)
        glyphs.push_back(static_cast<std::uint16_t>(face.glyph(ch)));
    return glyphs;
}

TEST(TextShaper, LeavesPlainLeftToRightTextToPlainRuns)
{
    const auto font = emFont("DejaVu Sans");
    ASSERT_TRUE(font);
    EXPECT_FALSE(shapeText(*font, u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD", false));
    EXPECT_FALSE(shapeText(*font, u"", false));
}

TEST(TextShaper, PutsRightToLeftItemsIntoVisualOrder)
{
    const auto font = emFont("DejaVu Sans");
    ASSERT_TRUE(font);
    // "ab " + Hebrew alef bet gimel + " cd".
    const auto items = shapeText(*font, u"ab \u05D0\u05D1\u05D2 cd", false);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].text, u"ab ");
    EXPECT_FALSE((*items)[0].rightToLeft);
    EXPECT_EQ((*items)[1].text, u"\u05D0\u05D1\u05D2");
    EXPECT_TRUE((*items)[1].rightToLeft);
    EXPECT_EQ((*items)[2].text, u" cd");
    // The Hebrew glyphs run left to right as gimel, bet, alef.
    EXPECT_EQ((*items)[1].glyphs, mappedGlyphs(*font, U"\u05D2\u05D1\u05D0"));
    EXPECT_EQ((*items)[0].glyphs, mappedGlyphs(*font, U"ab "));
}

TEST(TextShaper, ReversesTheItemsOfARightToLeftParagraph)
{
    const auto font = emFont("DejaVu Sans");
    ASSERT_TRUE(font);
    const auto items = shapeText(*font, u"\u05D0 ab", true);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].text, u"ab");
    EXPECT_EQ((*items)[1].text, u"\u05D0 ");
}

TEST(TextShaper, ShapesJoiningScriptsIntoContextualForms)
{
    const auto font = emFont("DejaVu Sans");
    ASSERT_TRUE(font);
    // Arabic seen, lam, alef, meem: joined forms are glyphs outside the character map.
    const auto items = shapeText(*font, u"\u0633\u0644\u0627\u0645", false);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_TRUE((*items)[0].rightToLeft);
    const auto isolated = mappedGlyphs(*font, U"\u0645\u0627\u0644\u0633");
    ASSERT_FALSE((*items)[0].glyphs.empty());
    EXPECT_NE((*items)[0].glyphs, isolated);
    for (const std::uint16_t glyph : (*items)[0].glyphs)
        EXPECT_NE(glyph, 0);
}

} // namespace
} // namespace platform
