#include "platform/gdi/MetafileCanvas.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfLogFont.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileError.h"
#include "platform/process/Process.h"
#include "tests/platform/gdi/EmfTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <stdexcept>

namespace {

using emf_test::i32At;
using emf_test::u32At;

// The canvas of an A4 page at 600 units per inch, as Lentor's PDF device draws on it.
constexpr std::int32_t pageWidth = 4958;
constexpr std::int32_t pageHeight = 7017;

platform::LogFont courier(std::int32_t width, std::int32_t weight)
{
    platform::LogFont font;
    font.lfHeight = 100;
    font.lfWidth = width;
    font.lfWeight = weight;
    font.lfCharSet = platform::DEFAULT_CHARSET;
    font.lfOutPrecision = 7;
    font.lfPitchAndFamily = 0x31;
    font.lfFaceName = u"Courier";
    return font;
}

// A page as Lentor draws one: grid texts in three fonts, each font replacing the one before,
// and the segments of box-drawing cells.
platform::Metafile lentorPage()
{
    platform::Metafile page(pageWidth, pageHeight);
    const emf_test::GridMeasurer measurer;
    platform::MetafileCanvas canvas(page, measurer);
    const std::uint32_t normal = canvas.createFont(courier(57, 0));
    canvas.selectObject(normal);
    canvas.setBkMode(platform::TRANSPARENT);
    canvas.setTextColor(0x000000);
    canvas.setTextAlign(platform::TA_LEFT | platform::TA_TOP);
    canvas.textOut(75, 75, "FAKTURA č. 1");
    canvas.moveTo(105, 225);
    canvas.lineTo(135, 225);
    canvas.moveTo(105, 275);
    canvas.lineTo(105, 225);
    canvas.moveTo(135, 225);
    canvas.lineTo(255, 225);
    const std::uint32_t bold = canvas.createFont(courier(57, 700));
    canvas.selectObject(bold);
    canvas.deleteObject(normal);
    canvas.textOut(135, 275, "Celkem");
    const std::uint32_t condensed = canvas.createFont(courier(33, 0));
    canvas.selectObject(condensed);
    canvas.deleteObject(bold);
    canvas.saveDC();
    canvas.textOut(75, 375, "Dodavatel: Firma s.r.o.");
    canvas.restoreDC();
    canvas.finish();
    return page;
}

struct ExpectedRecord {
    std::uint32_t type;
    std::size_t size;
};

// Text records are 76 bytes, the UTF-16 string padded to 4 bytes and 4 bytes per advance.
constexpr ExpectedRecord pageRecords[] = {
    {platform::EMR_HEADER, 108},
    {platform::EMR_EXTCREATEFONTINDIRECTW, 104},
    {platform::EMR_SELECTOBJECT, 12},
    {platform::EMR_SETBKMODE, 12},
    {platform::EMR_SETTEXTCOLOR, 12},
    {platform::EMR_SETTEXTALIGN, 12},
    {platform::EMR_EXTTEXTOUTW, 76 + 24 + 48},
    {platform::EMR_MOVETOEX, 16},
    {platform::EMR_LINETO, 16},
    {platform::EMR_MOVETOEX, 16},
    {platform::EMR_LINETO, 16},
    {platform::EMR_MOVETOEX, 16},
    {platform::EMR_LINETO, 16},
    {platform::EMR_EXTCREATEFONTINDIRECTW, 104},
    {platform::EMR_SELECTOBJECT, 12},
    {platform::EMR_DELETEOBJECT, 12},
    {platform::EMR_EXTTEXTOUTW, 76 + 12 + 24},
    {platform::EMR_EXTCREATEFONTINDIRECTW, 104},
    {platform::EMR_SELECTOBJECT, 12},
    {platform::EMR_DELETEOBJECT, 12},
    {platform::EMR_SAVEDC, 8},
    {platform::EMR_EXTTEXTOUTW, 76 + 48 + 92},
    {platform::EMR_RESTOREDC, 12},
    {platform::EMR_EOF, 20},
};

TEST(EmfCanvas, PageReadsBackRecordByRecord)
{
    const platform::Metafile page = lentorPage();
    const emf_test::Enumerated seen = emf_test::enumerate(page.bytes());

    EXPECT_EQ(seen.result.end, platform::EmfEnumEnd::EndOfFile);
    EXPECT_EQ(seen.result.offset, page.bytes().size());
    ASSERT_EQ(seen.records.size(), std::size(pageRecords));
    for (std::size_t i = 0; i < seen.records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.records[i].type, pageRecords[i].type);
        EXPECT_EQ(seen.records[i].size, pageRecords[i].size);
    }
}

TEST(EmfCanvas, HeaderDescribesThePage)
{
    const platform::Metafile page = lentorPage();
    const std::string& h = page.bytes();
    ASSERT_GE(h.size(), 108u);
    // Bounds: the first text (75, 75)-(758, 174), 12 units of 57; the last (75, 375)-(833, 474),
    // 23 units of 33; the lines lie inside.
    EXPECT_EQ(i32At(h, 8), 75);
    EXPECT_EQ(i32At(h, 12), 75);
    EXPECT_EQ(i32At(h, 16), 833);
    EXPECT_EQ(i32At(h, 20), 474);
    // Frame in 0.01 mm at 96 dpi: 4958 * 2540 / 96 and 7017 * 2540 / 96, rounded.
    EXPECT_EQ(i32At(h, 24), 0);
    EXPECT_EQ(i32At(h, 28), 0);
    EXPECT_EQ(i32At(h, 32), 131180);
    EXPECT_EQ(i32At(h, 36), 185658);
    EXPECT_EQ(u32At(h, 40), 0x464D4520u);
    EXPECT_EQ(u32At(h, 44), 0x00010000u);
    EXPECT_EQ(u32At(h, 48), 1128u);
    EXPECT_EQ(u32At(h, 48), h.size());
    EXPECT_EQ(u32At(h, 52), 24u);
    // Handles: the metafile's own entry 0 and at most two fonts at once.
    EXPECT_EQ(u32At(h, 56) & 0xFFFF, 3u);
    EXPECT_EQ(u32At(h, 56) >> 16, 0u);
    EXPECT_EQ(u32At(h, 60), 0u);
    EXPECT_EQ(u32At(h, 64), 0u);
    EXPECT_EQ(u32At(h, 68), 0u);
    // The reference device: 1920 x 1080 pixels, 508 x 286 mm, 508000 x 285750 micrometres.
    EXPECT_EQ(i32At(h, 72), 1920);
    EXPECT_EQ(i32At(h, 76), 1080);
    EXPECT_EQ(i32At(h, 80), 508);
    EXPECT_EQ(i32At(h, 84), 286);
    EXPECT_EQ(u32At(h, 88), 0u);
    EXPECT_EQ(u32At(h, 92), 0u);
    EXPECT_EQ(u32At(h, 96), 0u);
    EXPECT_EQ(i32At(h, 100), 508000);
    EXPECT_EQ(i32At(h, 104), 285750);

    EXPECT_EQ(page.width(), pageWidth);
    EXPECT_EQ(page.height(), pageHeight);
}

TEST(EmfCanvas, TextRecordCarriesStringAndAdvances)
{
    const emf_test::Enumerated seen = emf_test::enumerate(lentorPage().bytes());
    ASSERT_EQ(seen.records.size(), std::size(pageRecords));
    const std::string& r = seen.records[6].bytes;
    EXPECT_EQ(i32At(r, 8), 75);
    EXPECT_EQ(i32At(r, 12), 75);
    EXPECT_EQ(i32At(r, 16), 758);
    EXPECT_EQ(i32At(r, 20), 174);
    EXPECT_EQ(u32At(r, 24), platform::GM_COMPATIBLE);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(u32At(r, 28)), 2540.0f / 96);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(u32At(r, 32)), 2540.0f / 96);
    EXPECT_EQ(i32At(r, 36), 75);
    EXPECT_EQ(i32At(r, 40), 75);
    EXPECT_EQ(u32At(r, 44), 12u);
    EXPECT_EQ(u32At(r, 48), 76u);
    EXPECT_EQ(u32At(r, 52), 0u);
    EXPECT_EQ(i32At(r, 56), 0);
    EXPECT_EQ(i32At(r, 60), 0);
    EXPECT_EQ(i32At(r, 64), -1);
    EXPECT_EQ(i32At(r, 68), -1);
    EXPECT_EQ(u32At(r, 72), 100u);
    EXPECT_EQ(platform::utf16BytesToUtf8(std::string_view(r).substr(76, 24), false), "FAKTURA č. 1");
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(i32At(r, 100 + 4 * i), 57) << i;

    const std::string& last = seen.records[21].bytes;
    EXPECT_EQ(u32At(last, 44), 23u);
    EXPECT_EQ(u32At(last, 72), 124u);
    EXPECT_EQ(last.substr(76 + 46, 2), std::string(2, '\0'));
    EXPECT_EQ(i32At(last, 124 + 4 * 22), 33);
}

TEST(EmfCanvas, ObjectsAreNumberedFromOneAndReused)
{
    const emf_test::Enumerated seen = emf_test::enumerate(lentorPage().bytes());
    ASSERT_EQ(seen.records.size(), std::size(pageRecords));
    // The first font is 1, the bold 2, and the condensed takes the freed 1.
    EXPECT_EQ(u32At(seen.records[1].bytes, 8), 1u);
    EXPECT_EQ(u32At(seen.records[13].bytes, 8), 2u);
    EXPECT_EQ(u32At(seen.records[15].bytes, 8), 1u);
    EXPECT_EQ(u32At(seen.records[17].bytes, 8), 1u);
    EXPECT_EQ(u32At(seen.records[19].bytes, 8), 2u);

    platform::EmfReader in(seen.records[13].bytes);
    in.seek(12);
    const platform::LogFont bold = platform::readEmfLogFont(in);
    EXPECT_EQ(bold.lfHeight, 100);
    EXPECT_EQ(bold.lfWidth, 57);
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_EQ(bold.lfOutPrecision, 7);
    EXPECT_EQ(bold.lfPitchAndFamily, 0x31);
    EXPECT_EQ(bold.lfFaceName, u"Courier");

    EXPECT_EQ(i32At(seen.records[22].bytes, 8), -1);
}

// Alignment moves the text's bounds around the reference point; ascent 80 and descent 20 for
// a height of 100, advances 57.
struct AlignCase {
    const char* name;
    std::uint32_t align;
    std::int32_t left, top, right, bottom;
};

void PrintTo(const AlignCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmfCanvasAlign : public testing::TestWithParam<AlignCase> {};

TEST_P(EmfCanvasAlign, BoundsFollowTheAlignment)
{
    platform::Metafile metafile(1000, 1000);
    const emf_test::GridMeasurer measurer;
    {
        platform::MetafileCanvas canvas(metafile, measurer);
        canvas.selectObject(canvas.createFont(courier(57, 0)));
        canvas.setTextAlign(GetParam().align);
        canvas.textOut(500, 500, "ABCD");
    }
    const emf_test::Enumerated seen = emf_test::enumerate(metafile.bytes());
    ASSERT_EQ(seen.records.size(), 6u);
    const std::string& text = seen.records[4].bytes;
    EXPECT_EQ(i32At(text, 8), GetParam().left);
    EXPECT_EQ(i32At(text, 12), GetParam().top);
    EXPECT_EQ(i32At(text, 16), GetParam().right);
    EXPECT_EQ(i32At(text, 20), GetParam().bottom);
    EXPECT_EQ(i32At(metafile.bytes(), 8), GetParam().left);
    EXPECT_EQ(i32At(metafile.bytes(), 20), GetParam().bottom);
    EXPECT_EQ(i32At(text, 36), 500);
    EXPECT_EQ(i32At(text, 40), 500);
}

INSTANTIATE_TEST_SUITE_P(Alignments, EmfCanvasAlign,
    testing::Values(AlignCase{"LeftTop", platform::TA_LEFT | platform::TA_TOP, 500, 500, 727, 599},
                    AlignCase{"RightTop", platform::TA_RIGHT | platform::TA_TOP, 272, 500, 499, 599},
                    AlignCase{"CenterTop", platform::TA_CENTER | platform::TA_TOP, 386, 500, 613, 599},
                    AlignCase{"LeftBaseline", platform::TA_LEFT | platform::TA_BASELINE, 500, 420, 727, 519},
                    AlignCase{"LeftBottom", platform::TA_LEFT | platform::TA_BOTTOM, 500, 400, 727, 499}),
    [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST(EmfCanvas, UpdateCpTextStartsAtTheCurrentPositionAndMovesIt)
{
    platform::Metafile metafile(1000, 1000);
    const emf_test::GridMeasurer measurer;
    {
        platform::MetafileCanvas canvas(metafile, measurer);
        canvas.selectObject(canvas.createFont(courier(57, 0)));
        canvas.setTextAlign(platform::TA_UPDATECP);
        canvas.moveTo(100, 200);
        canvas.textOut(0, 0, "AB");
        canvas.textOut(0, 0, "C");
    }
    const emf_test::Enumerated seen = emf_test::enumerate(metafile.bytes());
    ASSERT_EQ(seen.records.size(), 8u);
    EXPECT_EQ(i32At(seen.records[5].bytes, 36), 100);
    EXPECT_EQ(i32At(seen.records[5].bytes, 40), 200);
    EXPECT_EQ(i32At(seen.records[6].bytes, 36), 214);
    EXPECT_EQ(i32At(seen.records[6].bytes, 40), 200);
}

TEST(EmfCanvas, EmptyPictureHasEmptyBounds)
{
    platform::Metafile metafile(100, 50);
    const emf_test::GridMeasurer measurer;
    platform::MetafileCanvas(metafile, measurer).textOut(10, 10, "");
    const emf_test::Enumerated seen = emf_test::enumerate(metafile.bytes());
    ASSERT_EQ(seen.records.size(), 2u);
    EXPECT_EQ(seen.records[1].type, platform::EMR_EOF);
    EXPECT_EQ(i32At(metafile.bytes(), 8), 0);
    EXPECT_EQ(i32At(metafile.bytes(), 12), 0);
    EXPECT_EQ(i32At(metafile.bytes(), 16), -1);
    EXPECT_EQ(i32At(metafile.bytes(), 20), -1);
    EXPECT_EQ(u32At(metafile.bytes(), 52), 2u);
    EXPECT_EQ(u32At(metafile.bytes(), 56) & 0xFFFF, 1u);
    EXPECT_EQ(metafile.width(), 100);
    EXPECT_EQ(metafile.height(), 50);
}

// A measurer that gives one advance too few.
class ShortMeasurer : public platform::MetafileTextMeasurer {
public:
    platform::MetafileTextMeasure measure(const platform::LogFont&, std::u16string_view text) const override
    {
        return {std::vector<std::int32_t>(text.size() - 1, 10), 8, 2};
    }
};

TEST(EmfCanvas, MisuseIsRefused)
{
    platform::Metafile metafile(100, 100);
    const emf_test::GridMeasurer measurer;
    platform::MetafileCanvas canvas(metafile, measurer);
    EXPECT_THROW(canvas.selectObject(1), std::invalid_argument);
    EXPECT_THROW(canvas.deleteObject(0), std::invalid_argument);
    EXPECT_THROW(canvas.deleteObject(platform::SYSTEM_FONT), std::invalid_argument);
    EXPECT_THROW(canvas.selectObject(platform::STOCK_OBJECT | 9), std::invalid_argument);
    EXPECT_THROW(canvas.selectObject(platform::STOCK_OBJECT | 20), std::invalid_argument);
    const std::uint32_t font = canvas.createFont(courier(57, 0));
    canvas.deleteObject(font);
    EXPECT_THROW(canvas.deleteObject(font), std::invalid_argument);
    EXPECT_THROW(canvas.restoreDC(), platform::MetafileError);
    canvas.finish();
    EXPECT_THROW(canvas.lineTo(1, 1), platform::MetafileError);
    EXPECT_THROW(canvas.finish(), platform::MetafileError);
    // Refused calls write nothing: a header, the font's creation and deletion, the end.
    EXPECT_EQ(u32At(metafile.bytes(), 52), 4u);

    platform::Metafile other(100, 100);
    const ShortMeasurer shortMeasurer;
    platform::MetafileCanvas second(other, shortMeasurer);
    EXPECT_THROW(second.textOut(0, 0, "AB"), platform::MetafileError);
}

TEST(EmfMetafile, SavesAndLoadsTheBytes)
{
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "page.emf").string();
    const platform::Metafile page = lentorPage();
    page.saveToFile(path);
    EXPECT_EQ(platform::readFile(path), page.bytes());

    platform::Metafile loaded;
    loaded.loadFromFile(path);
    EXPECT_EQ(loaded.bytes(), page.bytes());
    EXPECT_EQ(loaded.width(), pageWidth);
    EXPECT_EQ(loaded.height(), pageHeight);
}

TEST(EmfMetafile, LoadTakesTheSizeFromTheHeader)
{
    // The example's frame is 0x0C42 x 0x0C41 (0.01 mm) on a device of 1920 x 1200 pixels over
    // 677333 x 423333 micrometres: 31.38 mm x 31.37 mm, 88.95 x 88.92 pixels.
    platform::Metafile metafile;
    metafile.loadFromBytes(emf_test::readHexFixture(TEST_FIXTURES "/example.hex"));
    EXPECT_EQ(metafile.width(), 89);
    EXPECT_EQ(metafile.height(), 89);
}

TEST(EmfMetafile, RefusesBytesThatAreNoMetafile)
{
    platform::Metafile metafile(10, 20);
    EXPECT_THROW(metafile.loadFromBytes("GIF89a"), platform::MetafileError);
    std::string noDevice = emf_test::readHexFixture(TEST_FIXTURES "/example.hex");
    noDevice[0x48] = noDevice[0x49] = '\0';
    EXPECT_THROW(metafile.loadFromBytes(noDevice), platform::MetafileError);
    EXPECT_TRUE(metafile.empty());
    EXPECT_EQ(metafile.width(), 10);
    EXPECT_THROW(metafile.saveToFile("/nonexistent/x.emf"), platform::MetafileError);
}

std::size_t occurrences(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// emf2svg-conv, an independent reader, converts the page, and the SVG holds its texts in
// their fonts and its lines in canvas units.
TEST(EmfMetafile, IndependentReaderConvertsThePage)
{
    test_support::TempFolder folder;
    const std::string emf = (folder.path() / "page.emf").string();
    const std::string svg = (folder.path() / "page.svg").string();
    lentorPage().saveToFile(emf);
    ASSERT_EQ(platform::runAndWait({EMF2SVG_CONV, "-i", emf, "-o", svg}), 0);
    const std::string text = platform::readFile(svg);

    EXPECT_NE(text.find("FAKTURA č. 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Celkem"), std::string::npos);
    EXPECT_NE(text.find("Dodavatel: Firma s.r.o."), std::string::npos);
    EXPECT_NE(text.find("font-family=\"Courier\""), std::string::npos);
    EXPECT_NE(text.find("font-weight=\"700\""), std::string::npos);
    EXPECT_NE(text.find("M 105.0000,225.0000 L 135.0000,225.0000"), std::string::npos);
    EXPECT_NE(text.find("M 105.0000,275.0000 L 105.0000,225.0000"), std::string::npos);
    EXPECT_NE(text.find("M 135.0000,225.0000 L 255.0000,225.0000"), std::string::npos);
    EXPECT_EQ(occurrences(text, "<path "), 3u);
    EXPECT_EQ(occurrences(text, "<text "), 3u);
}

} // namespace
