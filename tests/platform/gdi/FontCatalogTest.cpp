#include "platform/gdi/FontCatalog.h"

#include "tests/platform/gdi/TestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

using gdi_test::kLiberation;
using gdi_test::testCatalog;

bool listed(const std::string& family)
{
    const auto& families = testCatalog().families();
    return std::find(families.begin(), families.end(), family) != families.end();
}

TEST(FontCatalog, ListsTrueTypeFamiliesOnceInByteOrder)
{
    const auto& families = testCatalog().families();
    for (const char* family : {"Liberation Mono", "Liberation Sans", "Liberation Serif", "DejaVu Sans",
                               "DejaVu Sans Mono", "DejaVu Serif", "Morvak Pair One", "Morvak Pair Two", "Morvak Prop"})
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST(FontCatalog, LeavesOutFacesWithoutTrueTypeOutlines)
{
    EXPECT_FALSE(listed("Morvak Cff"));
    EXPECT_FALSE(testCatalog().resolveFamily("Morvak Cff"));
}

TEST(FontCatalog, ListsTheWindowsFamiliesAsAliasesOfLiberation)
{
    EXPECT_TRUE(listed("Courier New"));
    EXPECT_TRUE(listed("Arial"));
    EXPECT_TRUE(listed("Times New Roman"));
}

struct Resolution {
    const char* asked;
    const char* family;  // nullptr: not installed
};

class FontCatalogResolve : public ::testing::TestWithParam<Resolution> {};

TEST_P(FontCatalogResolve, FindsTheInstalledFamily)
{
    const auto resolved = testCatalog().resolveFamily(GetParam().asked);
    if (GetParam().family)
        EXPECT_EQ(resolved, GetParam().family);
    else
        EXPECT_FALSE(resolved) << *resolved;
}

INSTANTIATE_TEST_SUITE_P(Names, FontCatalogResolve,
                         ::testing::Values(Resolution{"Liberation Mono", "Liberation Mono"},
                                           Resolution{"liberation MONO", "Liberation Mono"},
                                           Resolution{"arial", "Liberation Sans"},
                                           Resolution{"COURIER NEW", "Liberation Mono"},
                                           Resolution{"Times New Roman", "Liberation Serif"},
                                           // Full-width letters are not folded.
                                           Resolution{"\xEF\xBD\x81rial", nullptr},
                                           Resolution{"Courier", nullptr},
                                           Resolution{"Liberation", nullptr},
                                           Resolution{"", nullptr}));

struct FaceChoice {
    const char* family;
    int weight;
    bool italic;
    const char* file;
};

class FontCatalogMatch : public ::testing::TestWithParam<FaceChoice> {};

TEST_P(FontCatalogMatch, PutsTheBestFaceFirst)
{
    const auto faces = testCatalog().matchFaces(GetParam().family, GetParam().weight, GetParam().italic);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front()->file, std::string(kLiberation) + GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Styles, FontCatalogMatch,
                         ::testing::Values(FaceChoice{"Courier New", 400, false, "LiberationMono-Regular.ttf"},
                                           FaceChoice{"Courier New", 0, false, "LiberationMono-Regular.ttf"},
                                           FaceChoice{"Courier New", 700, false, "LiberationMono-Bold.ttf"},
                                           FaceChoice{"Courier New", 600, false, "LiberationMono-Bold.ttf"},
                                           FaceChoice{"Courier New", 500, false, "LiberationMono-Regular.ttf"},
                                           FaceChoice{"Courier New", 400, true, "LiberationMono-Italic.ttf"},
                                           FaceChoice{"Courier New", 800, true, "LiberationMono-BoldItalic.ttf"},
                                           FaceChoice{"Courier New", 0x7FFFFFFF, false, "LiberationMono-Bold.ttf"},
                                           FaceChoice{"arial", 400, false, "LiberationSans-Regular.ttf"}));

TEST(FontCatalog, MatchesNothingForAnUnknownFamily)
{
    EXPECT_TRUE(testCatalog().matchFaces("No Such Family", 400, false).empty());
}

TEST(FontCatalog, KnowsTheFacesOfACollection)
{
    const auto one = testCatalog().matchFaces("Morvak Pair One", 400, false);
    const auto two = testCatalog().matchFaces("Morvak Pair Two", 400, false);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(one[0]->file, two[0]->file);
    EXPECT_EQ(one[0]->index, 0u);
    EXPECT_EQ(two[0]->index, 1u);
}

TEST(FontCatalog, FailsForAConfigurationThatCannotBeRead)
{
    EXPECT_THROW(FontCatalog(std::string(TEST_FIXTURES) + "/no-such.conf"), std::runtime_error);
}

TEST(FontFamilyName, FoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(sameFamilyName("Courier New", "cOURIER nEW"));
    EXPECT_FALSE(sameFamilyName("Courier New", "Courier  New"));
    EXPECT_FALSE(sameFamilyName("\xC3\x89", "\xC3\xA9"));  // É and é
}

} // namespace
} // namespace platform
