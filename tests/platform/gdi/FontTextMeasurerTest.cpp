// The measurer over the tests' font configuration; the expected advances are read from the
// face's own tables through FreeType.
#include "platform/gdi/FontTextMeasurer.h"

#include "tests/platform/gdi/TestFonts.h"
#include "tests/support/FreeTypeFace.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// The face's design metrics, as its hmtx, head and OS/2 tables hold them.
class FaceTables {
public:
    explicit FaceTables(const std::string& file) : face_(test_support::FreeTypeFace::fromFile(file))
    {
        if (!face_.ok())
            throw std::runtime_error("cannot open " + file);
        os2_ = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_OS2));
        if (!os2_)
            throw std::runtime_error("no OS/2 table in " + file);
    }

    // The hmtx advance of the character's glyph (glyph 0 for a character the face lacks).
    long advance(char32_t ch) const
    {
        FT_Fixed value = 0;
        if (FT_Get_Advance(face_.get(), face_.glyph(ch), FT_LOAD_NO_SCALE, &value) != 0)
            throw std::runtime_error("no advance");
        return value;
    }
    // GDI's cell height is usWinAscent + usWinDescent.
    double cellUnits() const { return static_cast<double>(os2_->usWinAscent) + os2_->usWinDescent; }
    double winAscent() const { return os2_->usWinAscent; }
    double winDescent() const { return os2_->usWinDescent; }
    double averageWidth() const { return os2_->xAvgCharWidth; }

private:
    test_support::FreeTypeFace face_;
    const TT_OS2* os2_ = nullptr;
};

struct MeasureRow {
    const char* name;
    std::int32_t lfWidth;
    std::u16string text;
};

class FontTextMeasurerAdvances : public ::testing::TestWithParam<MeasureRow> {};

// At a cell height of 100 the em is 100 / cellUnits of the design units; a width of lfWidth
// stretches every advance so that the average character is lfWidth wide.
TEST_P(FontTextMeasurerAdvances, EqualTheFaceAtTheCellHeight)
{
    const MeasureRow& row = GetParam();
    const FaceTables face(std::string(gdi_test::kLiberation) + "LiberationMono-Regular.ttf");
    LogFont logFont;
    logFont.lfFaceName = u"Liberation Mono";
    logFont.lfHeight = 100;
    logFont.lfWidth = row.lfWidth;

    const FontTextMeasurer measurer;
    const MetafileTextMeasure measure = measurer.measure(logFont, row.text);

    const double perUnit = row.lfWidth == 0 ? 100 / face.cellUnits() : row.lfWidth / face.averageWidth();
    ASSERT_EQ(measure.advances.size(), row.text.size());
    for (std::size_t i = 0; i < row.text.size(); ++i) {
        const char16_t unit = row.text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            EXPECT_EQ(measure.advances[i], 0) << i;
            continue;
        }
        char32_t ch = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF)
            ch = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{row.text[i + 1]} - 0xDC00);
        EXPECT_EQ(measure.advances[i], std::lround(face.advance(ch) * perUnit)) << i;
    }
    EXPECT_EQ(measure.ascent, std::lround(100 * face.winAscent() / face.cellUnits()));
    EXPECT_EQ(measure.descent, std::lround(100 * face.winDescent() / face.cellUnits()));
}

INSTANTIATE_TEST_SUITE_P(
    LiberationMono, FontTextMeasurerAdvances,
    ::testing::Values(MeasureRow{"Latin", 0, u"Faktura 2026"}, MeasureRow{"LatinWidth57", 57, u"Faktura 2026"},
                      MeasureRow{"CzechWidth57", 57, u"Příliš žluťoučký kůň"},
                      // U+1F600, which the face lacks, as a surrogate pair between two letters.
                      MeasureRow{"SurrogatePair", 0, u"a\U0001F600b"},
                      MeasureRow{"SurrogatePairWidth57", 57, u"a\U0001F600b"}),
    [](const ::testing::TestParamInfo<MeasureRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
