#include "platform/gdi/GdiFont.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdi/FontSubset.h"
#include "platform/gdi/FontTableReader.h"
#include "platform/gdi/MemoryDC.h"
#include "tests/platform/gdi/TestFonts.h"
#include "tests/support/FreeTypeFace.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using gdi_test::emFont;
using gdi_test::kDejaVu;
using gdi_test::kLiberation;
using gdi_test::testCatalog;

// Values read from the faces with fontTools: advance x 1000 / unitsPerEm, rounded; angles from
// "post", ascents and the font box from "OS/2" and "head".
struct FaceMetrics {
    const char* family;
    int weight;
    bool italic;
    std::string file;
    bool fixedPitch;
    std::uint8_t familyBits;
    int italicAngle;  // tenths of a degree
    char32_t sample;
    int sampleAdvance;
};

class GdiFontMetrics : public ::testing::TestWithParam<FaceMetrics> {};

TEST_P(GdiFontMetrics, MeasuresTheResolvedFace)
{
    const FaceMetrics& row = GetParam();
    const auto font = emFont(row.family, row.weight, row.italic);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fileName(), row.file);
    const TextMetrics tm = font->textMetrics();
    // GDI's meaning: the bit is set for a variable-pitch face.
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, row.fixedPitch);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, row.familyBits);
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), TMPF_TRUETYPE | TMPF_VECTOR);
    EXPECT_EQ(font->outlineTextMetrics().otmItalicAngle, row.italicAngle);
    const AbcWidth abc = font->abcWidth(row.sample);
    EXPECT_EQ(abc.abcA + abc.abcB + abc.abcC, row.sampleAdvance);
}

const std::string L = kLiberation;
const std::string D = kDejaVu;

INSTANTIATE_TEST_SUITE_P(
    Faces, GdiFontMetrics,
    ::testing::Values(
        FaceMetrics{"Courier New", 400, false, (L + "LiberationMono-Regular.ttf"), true, FF_MODERN, 0, U'A', 600},
        FaceMetrics{"Courier New", 700, false, (L + "LiberationMono-Bold.ttf"), true, FF_MODERN, 0, U'\u0158', 600},
        FaceMetrics{"Courier New", 400, true, (L + "LiberationMono-Italic.ttf"), true, FF_MODERN, -120, U'\u010D', 600},
        FaceMetrics{"DejaVu Sans", 400, false, (D + "DejaVuSans.ttf"), false, FF_SWISS, 0, U'A', 684},
        FaceMetrics{"DejaVu Sans", 400, false, (D + "DejaVuSans.ttf"), false, FF_SWISS, 0, U' ', 318},
        FaceMetrics{"DejaVu Sans", 400, false, (D + "DejaVuSans.ttf"), false, FF_SWISS, 0, U'W', 989},
        FaceMetrics{"DejaVu Sans", 400, false, (D + "DejaVuSans.ttf"), false, FF_SWISS, 0, U'\u20AC', 636},
        FaceMetrics{"DejaVu Sans", 400, false, (D + "DejaVuSans.ttf"), false, FF_SWISS, 0, U'\u010D', 550},
        FaceMetrics{"Times New Roman", 400, false, (L + "LiberationSerif-Regular.ttf"), false, FF_ROMAN, 0, U'A', 722}));

TEST(GdiFont, GivesTextAndOutlineMetricsAtTheEmHeight)
{
    const auto font = emFont("Liberation Mono");
    ASSERT_TRUE(font);
    // usWinAscent 1705, usWinDescent 615, typo ascender 1255 and descender -386, font box
    // -987 -615 1521 2009, all at 2048 units per em.
    const TextMetrics tm = font->textMetrics();
    EXPECT_EQ(tm.tmAscent, 833);
    EXPECT_EQ(tm.tmDescent, 300);
    EXPECT_EQ(tm.tmHeight, 1133);
    EXPECT_EQ(tm.tmInternalLeading, 133);
    EXPECT_EQ(tm.tmAveCharWidth, 600);
    EXPECT_EQ(tm.tmWeight, 400);
    const OutlineTextMetrics otm = font->outlineTextMetrics();
    EXPECT_EQ(otm.otmEMSquare, 2048u);
    EXPECT_EQ(otm.otmAscent, 613);
    EXPECT_EQ(otm.otmDescent, -188);
    EXPECT_EQ(otm.otmrcFontBox.left, -482);
    EXPECT_EQ(otm.otmrcFontBox.bottom, -300);
    EXPECT_EQ(otm.otmrcFontBox.right, 743);
    EXPECT_EQ(otm.otmrcFontBox.top, 981);
    const AbcWidth a = font->abcWidth(U'A');  // ink from 0 to 1228 of an advance of 1229
    EXPECT_EQ(a.abcA, 0);
    EXPECT_EQ(a.abcB, 600);
    EXPECT_EQ(a.abcC, 0);
}

struct Height {
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    int ascent;
    int descent;
    int advance;
};

class GdiFontHeight : public ::testing::TestWithParam<Height> {};

TEST_P(GdiFontHeight, ScalesByCellOrEmHeightAndWidth)
{
    LogFont logFont;
    logFont.lfHeight = GetParam().lfHeight;
    logFont.lfWidth = GetParam().lfWidth;
    logFont.lfFaceName = u"Liberation Mono";
    const auto font = GdiFont::create(logFont, testCatalog());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->textMetrics().tmAscent, GetParam().ascent);
    EXPECT_EQ(font->textMetrics().tmDescent, GetParam().descent);
    const AbcWidth abc = font->abcWidth(U'x');
    EXPECT_EQ(abc.abcA + abc.abcB + abc.abcC, GetParam().advance);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GdiFontHeight,
                         ::testing::Values(Height{-2048, 0, 1705, 615, 1229},  // em in font units
                                           Height{2320, 0, 1705, 615, 1229},   // cell = 1705 + 615
                                           Height{-1000, 300, 833, 300, 300},  // half the width
                                           Height{-20, 0, 17, 6, 12}));

TEST(GdiFont, TakesAStandInForAnUnknownFamilyByPitchAndFamily)
{
    const struct {
        std::u16string name;
        std::uint8_t pitchAndFamily;
        std::string file;
    } rows[] = {
        {u"No Such Family", 0x01, L + "LiberationMono-Regular.ttf"},
        {u"No Such Family", FF_ROMAN | 0x02, L + "LiberationSerif-Regular.ttf"},
        {u"", 0, L + "LiberationSans-Regular.ttf"},
    };
    for (const auto& row : rows) {
        LogFont logFont;
        logFont.lfHeight = -1000;
        logFont.lfFaceName = row.name;
        logFont.lfPitchAndFamily = row.pitchAndFamily;
        const auto font = GdiFont::create(logFont, testCatalog());
        ASSERT_TRUE(font);
        EXPECT_EQ(font->fileName(), row.file);
    }
}

TEST(GdiFont, SkipsADamagedFace)
{
    // fontconfig lists the face, but its hhea claims 32767 metrics in an hmtx of two.
    ASSERT_TRUE(testCatalog().resolveFamily("Morvak Broken"));
    EXPECT_FALSE(emFont("Morvak Broken"));
}

TEST(GdiFont, MeasuresASymbolFaceAtThePrivateUseCodes)
{
    const auto font = emFont("Morvak Symbol");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->textMetrics().tmCharSet, SYMBOL_CHARSET);
    const AbcWidth a = font->abcWidth(U'A');  // found as U+F041, advance 600 of 1000
    EXPECT_EQ(a.abcA + a.abcB + a.abcC, 600);
}

TEST(GdiFont, ScalesByTheRealUnitsPerEm)
{
    // 1000 units per em: an advance of 523 is 523, not 523 x 1000 / 512.
    const auto font = emFont("Morvak Prop");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->unitsPerEm(), 1000);
    const AbcWidth a = font->abcWidth(U'A');
    EXPECT_EQ(a.abcA, 20);
    EXPECT_EQ(a.abcB, 480);
    EXPECT_EQ(a.abcC, 23);
}

TEST(GdiFont, GivesACollectionFaceAsAFontOfItsOwn)
{
    const auto font = emFont("Morvak Pair Two");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->inCollection());
    EXPECT_EQ(font->faceIndex(), 1u);
    EXPECT_EQ(font->familyName(), "Morvak Pair Two");
    const auto face = font->fontData(0);
    ASSERT_TRUE(face);
    const auto loaded = test_support::FreeTypeFace::fromBytes(std::string(*face));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.get()->num_faces, 1);
    EXPECT_STREQ(loaded.get()->family_name, "Morvak Pair Two");
    const std::string file = test_support::readBytes(font->fileName());
    EXPECT_EQ(font->fontData(FontTableReader::tag("ttcf")), file);
    EXPECT_EQ(font->fileBytes(), file);
    // The face measures as its own "space" of 800 units, not as the first face's 600.
    const AbcWidth space = font->abcWidth(U' ');
    EXPECT_EQ(space.abcA + space.abcB + space.abcC, 800);
}

TEST(GdiFont, GivesTheWholeFileAndSingleTablesOfASingleFace)
{
    const auto font = emFont("Liberation Mono");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->inCollection());
    EXPECT_EQ(font->familyName(), "Liberation Mono");
    EXPECT_EQ(font->fontData(0), test_support::readBytes(font->fileName()));
    EXPECT_FALSE(font->fontData(FontTableReader::tag("ttcf")));
    EXPECT_FALSE(font->fontData(FontTableReader::tag("ABCD")));
    const auto head = font->fontData(FontTableReader::tag("head"));
    ASSERT_TRUE(head);
    ASSERT_EQ(head->size(), 54u);
    FontTableReader reader(*head);
    EXPECT_EQ(reader.seek(12).u32(), 0x5F0F3CF5u);  // the magic number
    EXPECT_EQ(reader.seek(18).u16(), 2048);
}

TEST(GdiFont, GivesItsFaceAndTablesWithoutCopyingThem)
{
    const auto single = emFont("Liberation Mono");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->fontData(0)->data(), single->fileBytes().data());
    const auto head = single->fontData(FontTableReader::tag("head"));
    ASSERT_TRUE(head);
    EXPECT_GE(head->data(), single->fileBytes().data());
    EXPECT_LE(head->data() + head->size(), single->fileBytes().data() + single->fileBytes().size());
    // A collection's face is rebuilt once, then given again.
    const auto pair = emFont("Morvak Pair Two");
    ASSERT_TRUE(pair);
    const auto face = pair->fontData(0);
    ASSERT_TRUE(face);
    EXPECT_EQ(pair->fontData(0)->data(), face->data());
}

TEST(GdiFont, CutsAFaceOnceForTheSameCharacters)
{
    const std::u32string keep = U"P\u0159\u00ED\u0161 \u010C";
    // Two documents' fonts of one installed face.
    const auto first = emFont("Liberation Mono");
    const auto second = emFont("Liberation Mono");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_NE(first, second);
    const auto subset = first->subset(keep);
    ASSERT_TRUE(subset);
    EXPECT_EQ(*subset, subsetFont(*first->fontData(0), keep));
    EXPECT_EQ(second->subset(keep), subset);
    const auto other = second->subset(U"P");
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *subset);
    EXPECT_EQ(*other, subsetFont(*first->fontData(0), std::u32string(U"P")));
    // The bold face is another face.
    const auto bold = emFont("Liberation Mono", 700)->subset(keep);
    ASSERT_TRUE(bold);
    EXPECT_NE(*bold, *subset);
    // A face that cannot be cut gives none, each time.
    const auto odd = emFont("Morvak Odd Post");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->subset(keep));
    EXPECT_FALSE(odd->subset(keep));
}

TEST(GdiFont, CutsAFaceOpenedFromItsFileEachTime)
{
    // The file may change between openings: its subsets are not kept.
    const FontFace face{std::string(kLiberation) + "LiberationMono-Regular.ttf", 0, {"Liberation Mono"}};
    LogFont logFont;
    logFont.lfHeight = -1000;
    const auto font = GdiFont::create(logFont, face);
    ASSERT_TRUE(font);
    const std::u32string keep = U"A";
    const auto subset = font->subset(keep);
    ASSERT_TRUE(subset);
    EXPECT_EQ(*subset, subsetFont(font->fileBytes(), keep));
    EXPECT_NE(font->subset(keep), subset);
}

TEST(MemoryDC, AnswersForTheSelectedFontOnly)
{
    MemoryDC dc;
    EXPECT_EQ(dc.logPixelsY(), 96);
    EXPECT_FALSE(dc.textMetrics());
    EXPECT_FALSE(dc.fontData(0));
    const auto mono = emFont("Liberation Mono");
    const auto sans = emFont("DejaVu Sans");
    EXPECT_EQ(dc.selectFont(mono), nullptr);
    EXPECT_EQ(dc.selectFont(sans), mono);
    EXPECT_EQ(dc.selectedFont(), sans);
    ASSERT_TRUE(dc.abcWidth(U'A'));
    EXPECT_EQ(dc.abcWidth(U'A')->abcB, sans->abcWidth(U'A').abcB);
    EXPECT_EQ(dc.outlineTextMetrics()->otmEMSquare, 2048u);
}

} // namespace
} // namespace platform
