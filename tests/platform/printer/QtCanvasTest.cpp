#include "platform/printer/QtCanvas_p.h"

#include "platform/printer/PrinterSystem.h"
#include "tests/support/PdfWords.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

using platform::LogFont;
using platform::Point;
using test_support::runTool;

namespace {

// One word as pdftotext -bbox reports it, in points from the page's top-left corner.
using Word = test_support::PdfWord;

LogFont courier(int height, int width)
{
    LogFont font;
    font.lfFaceName = u"Courier";
    font.lfHeight = height;
    font.lfWidth = width;
    return font;
}

class QtCanvasTest : public test_support::UiApplicationTest {
protected:
    // Paints one A4 page at that resolution, origin at the page's corner, into a PDF.
    std::string paint(int dpi, const std::function<void(platform::Canvas&)>& draw) const
    {
        const std::string pdf = (folder_.path() / "canvas.pdf").string();
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(dpi);
        QPainter painter(&writer);
        platform::QtCanvas canvas(painter, dpi, dpi, {0, 0, writer.width(), writer.height()});
        draw(canvas);
        painter.end();
        return pdf;
    }

    const test_support::TempFolder folder_;
};

struct TextCase {
    const char* label;
    int dpi;
    LogFont font;
    Point at;
    const char* text;
    int characters;
    const char* face; // as pdffonts names the embedded face
};

void PrintTo(const TextCase& row, std::ostream* out) { *out << row.label; }

LogFont weighted(LogFont font, int weight, int italic)
{
    font.lfWeight = weight;
    font.lfItalic = static_cast<std::uint8_t>(italic);
    return font;
}

LogFont named(LogFont font, const char16_t* face)
{
    font.lfFaceName = face;
    return font;
}

class QtCanvasTextTest : public QtCanvasTest, public ::testing::WithParamInterface<TextCase> {};

// The text's cell starts at the point, is the font's lfHeight high, and every character
// advances by lfWidth: 1/R inch each unit, 72 points per inch.
TEST_P(QtCanvasTextTest, PlacesTheCellAndAdvancesByTheWidth)
{
    const TextCase& row = GetParam();
    const std::string pdf = paint(row.dpi, [&](platform::Canvas& canvas) {
        canvas.setFont(row.font);
        canvas.textOut(row.at, row.text);
    });

    const std::vector<Word> found = test_support::pdfWords(pdf);
    ASSERT_EQ(found.size(), 1u);
    const double point = 72.0 / row.dpi;
    EXPECT_EQ(found[0].text, row.text);
    EXPECT_NEAR(found[0].xMin, row.at.x * point, 0.02);
    EXPECT_NEAR(found[0].yMin, row.at.y * point, 0.02);
    EXPECT_NEAR(found[0].xMax, (row.at.x + row.characters * row.font.lfWidth) * point, 0.02);
    EXPECT_NEAR(found[0].yMax, (row.at.y + row.font.lfHeight) * point, 0.02);

    const test_support::ToolResult fonts = runTool({"pdffonts", pdf});
    EXPECT_NE(fonts.out.find(std::string("\n") + row.face + " "), std::string::npos) << fonts.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, QtCanvasTextTest, ::testing::Values(
    TextCase{"Normal600", 600, courier(100, 57), {75, 75}, "Příliš", 6, "LiberationMono"},
    TextCase{"Condensed600", 600, courier(100, 33), {75, 175}, "žluťoučký", 9, "LiberationMono"},
    TextCase{"Wide600", 600, courier(100, 71), {150, 275}, "kůň", 3, "LiberationMono"},
    TextCase{"Elite300", 300, courier(50, 23), {37, 37}, "úpěl", 4, "LiberationMono"},
    TextCase{"Bold300", 300, weighted(courier(50, 28), 700, 0), {37, 87}, "ďábelské", 8, "LiberationMono-Bold"},
    TextCase{"Italic600", 600, weighted(courier(100, 57), 0, 1), {75, 75}, "ódy", 3, "LiberationMono-Italic"},
    TextCase{"CourierNew", 600, named(courier(100, 57), u"Courier New"), {75, 75}, "Ťuk", 3, "LiberationMono"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(QtCanvasTest, AFaceThatIsNotInstalledIsRefused)
{
    paint(600, [](platform::Canvas& canvas) {
        try {
            canvas.setFont(named(courier(100, 57), u"Neexistující písmo"));
            ADD_FAILURE() << "no error";
        } catch (const platform::PrinterError& error) {
            EXPECT_STREQ(error.what(), "Písmo Neexistující písmo není nainstalováno jako písmo TrueType");
        }
    });
}

// A grey-scale image as pdftoppm writes it (binary PGM), one byte per pixel.
struct Raster {
    int width = 0;
    int height = 0;
    std::string pixels;

    bool dark(int x, int y) const { return static_cast<unsigned char>(pixels.at(y * width + x)) < 128; }
};

Raster rasterise(const std::string& pdf, int dpi, const std::filesystem::path& folder)
{
    const std::string base = (folder / "page").string();
    const test_support::ToolResult result = runTool({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-aa", "no",
                                                     "-aaVector", "no", "-singlefile", pdf, base});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string image = test_support::readBytes(base + ".pgm");
    std::istringstream header(image);
    std::string magic;
    int maximum = 0;
    Raster raster;
    header >> magic >> raster.width >> raster.height >> maximum;
    header.get();
    raster.pixels = image.substr(static_cast<std::size_t>(header.tellg()));
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(raster.pixels.size(), std::size_t(raster.width) * raster.height);
    return raster;
}

// Lines of a top-left corner cell at 300 units per inch: from the centre (52, 62) to the right
// edge (67, 62) and from the bottom edge (52, 87) up to the centre.
TEST_F(QtCanvasTest, LinesAreSolidOneUnitWide)
{
    const std::string pdf = paint(300, [](platform::Canvas& canvas) {
        canvas.moveTo({52, 62});
        canvas.lineTo({67, 62});
        canvas.moveTo({52, 87});
        canvas.lineTo({52, 62});
    });
    const Raster page = rasterise(pdf, 300, folder_.path());

    for (int x = 53; x <= 66; ++x)
        EXPECT_TRUE(page.dark(x, 61) || page.dark(x, 62)) << "horizontal line broken at x " << x;
    for (int y = 63; y <= 86; ++y)
        EXPECT_TRUE(page.dark(51, y) || page.dark(52, y)) << "vertical line broken at y " << y;
    for (int x = 53; x <= 66; ++x) {
        EXPECT_FALSE(page.dark(x, 59)) << "line thicker than one unit at x " << x;
        EXPECT_FALSE(page.dark(x, 64)) << "line thicker than one unit at x " << x;
    }
    EXPECT_FALSE(page.dark(70, 62)) << "line goes past its end";
    EXPECT_FALSE(page.dark(52, 90)) << "line goes past its start";
    EXPECT_FALSE(page.dark(49, 75));
    EXPECT_FALSE(page.dark(55, 75));
}

} // namespace
