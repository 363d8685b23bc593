// Metafiles from elsewhere: records that Lentor's pages do not hold, judged on the operators
// they write and, for placement and clipping, on the pixels of poppler's rendering at 72 dpi
// (one pixel a point, row 0 at the top of the page).
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;
using namespace qelpdf_test;

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
const Rec kRedBrush = R(EMR_CREATEBRUSHINDIRECT, {1, 0, kRed, 0});
const Rec kSelect1 = R(EMR_SELECTOBJECT, {1});
const Rec kNullPen = R(EMR_SELECTOBJECT, {NULL_PEN});
// The whole page painted red without an outline.
const std::vector<Rec> kRedPage = {kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, kW + 1, kH + 1})};

// The reader whose rendering is judged: poppler, which widens images and fills to whole
// pixels, or MuPDF, which paints the pixels whose centres they cover.
enum class Rasterizer { Poppler, MuPdf };

// A pixel of the rendering as 0xRRGGBB.
class Rendering {
public:
    explicit Rendering(const std::string& emf, Rasterizer rasterizer = Rasterizer::Poppler)
    {
        TPdfDocument doc;
        doc.SetScreenLogPixels(72);
        doc.SetCompressionMethod(cmNone);
        TPdfPage& page = doc.AddPage();
        Metafile mf;
        mf.loadFromBytes(emf);
        RenderMetaFile(doc.Canvas(), mf);
        content_ = Written(page);
        std::ostringstream out;
        doc.SaveToStream(out);
        pdf_ = (folder_.path() / "page.pdf").string();
        test_support::writeBytes(pdf_, out.str());
        const std::string prefix = (folder_.path() / "page").string();
        const test_support::ToolResult result =
            rasterizer == Rasterizer::Poppler
                ? test_support::runTool({"pdftoppm", "-r", "72", "-singlefile", pdf_, prefix})
                : test_support::runTool({"mutool", "draw", "-q", "-r", "72", "-o", prefix + ".ppm", pdf_, "1"});
        EXPECT_EQ(result.status, 0) << result.err;
        image_ = test_support::readBytes(prefix + ".ppm");
        std::istringstream header(image_);
        std::string magic;
        int maxValue = 0;
        header >> magic >> width_ >> height_ >> maxValue;
        EXPECT_EQ(magic, "P6");
        start_ = image_.size() - static_cast<std::size_t>(width_) * height_ * 3;
    }

    const std::string& Content() const { return content_; }
    const std::string& PdfPath() const { return pdf_; }

    std::uint32_t Pixel(int x, int y) const
    {
        const std::size_t at = start_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(image_[at])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(image_[at + 1])) << 8 |
               static_cast<unsigned char>(image_[at + 2]);
    }

    // Dark pixels (text) in the rows [y0, y1) and columns [x0, x1).
    int Ink(int x0, int x1, int y0, int y1) const
    {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += IsInk(Pixel(x, y));
        return ink;
    }

    static bool IsInk(std::uint32_t pixel) { return (pixel & 0xFF) < 128 && ((pixel >> 16) & 0xFF) < 128; }

    // The pixels of the colour on the whole page.
    int Count(std::uint32_t color) const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += Pixel(x, y) == color;
        return count;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    test_support::TempFolder folder_;
    std::string pdf_;
    std::string content_;
    std::string image_;
    int width_ = 0;
    int height_ = 0;
    std::size_t start_ = 0;
};

constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kRedPixel = 0xFF0000;

// EMR_EXTTEXTOUTW with its options and output rectangle rcl.
Rec TextIn(std::int32_t x, std::int32_t y, std::u16string_view text, std::initializer_list<std::int32_t> dx,
           std::uint32_t options, std::initializer_list<std::int32_t> rcl)
{
    Rec r = Text(x, y, text, dx);
    std::string fields;
    Put32(fields, options);
    for (const std::int32_t v : rcl)
        Put32(fields, static_cast<std::uint32_t>(v));
    r.body.replace(44, fields.size(), fields);
    return r;
}

// The font of Font() underlined (lfUnderline, byte 25 of the record after its size).
Rec Underlined(Rec font)
{
    font.body[25] = 1;
    return font;
}

// A pixel in a box of a placement case and its colour.
struct Probe {
    int x;
    int y;
    std::uint32_t color;
};

struct PlacementCase {
    const char* name;
    std::vector<Rec> recs;
    EmfHeader header;
    std::vector<Probe> probes;
};

class EnumPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(EnumPlacement, PaintsWhereGdiDoes)
{
    const Rendering page(Emf(GetParam().recs, 4, GetParam().header));
    for (const Probe& p : GetParam().probes)
        EXPECT_EQ(page.Pixel(p.x, p.y), p.color) << p.x << ", " << p.y << "\n" << page.Content();
}

std::vector<Rec> Then(std::vector<Rec> recs, const std::vector<Rec>& more)
{
    recs.insert(recs.end(), more.begin(), more.end());
    return recs;
}

EmfHeader A4()
{
    EmfHeader h;
    h.millimetresX = 210;
    h.millimetresY = 297;
    return h;
}

// The frame from (100, 100) mm at one pixel per millimetre: logical (100, 100) is the page's
// corner. The fixed map modes draw (u, -u)-(2u, -2u) for u units to the inch: one to two
// inches right and down (points 72 to 144). The clip records clip every drawing.
EmfHeader FrameAt100()
{
    EmfHeader h;
    h.frameLeft = 10000;
    h.frameTop = 10000;
    return h;
}

std::vector<Rec> InchSquare(std::int32_t mode, std::int32_t u)
{
    return {R(EMR_SETMAPMODE, {mode}), kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {u, -u, 2 * u, -2 * u})};
}

const std::vector<Probe> kInchSquare = {{108, 108, kRedPixel}, {60, 108, kWhitePixel}, {108, 60, kWhitePixel},
                                        {156, 108, kWhitePixel}, {108, 156, kWhitePixel}};

INSTANTIATE_TEST_SUITE_P(
    Records, EnumPlacement,
    ::testing::Values(
        PlacementCase{"FrameOriginIsThePageCorner",
                      {kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {100, 100, 200, 200})},
                      FrameAt100(),
                      {{50, 50, kRedPixel}, {150, 150, kWhitePixel}, {120, 50, kWhitePixel}}},
        PlacementCase{"LoMetric", InchSquare(MM_LOMETRIC, 254), A4(), kInchSquare},
        PlacementCase{"HiMetric", InchSquare(MM_HIMETRIC, 2540), A4(), kInchSquare},
        PlacementCase{"LoEnglish", InchSquare(MM_LOENGLISH, 100), A4(), kInchSquare},
        PlacementCase{"HiEnglish", InchSquare(MM_HIENGLISH, 1000), A4(), kInchSquare},
        PlacementCase{"Twips", InchSquare(MM_TWIPS, 1440), A4(), kInchSquare},
        PlacementCase{"IntersectClipRect",
                      Then({R(EMR_INTERSECTCLIPRECT, {100, 100, 200, 200})}, kRedPage),
                      {},
                      {{150, 150, kRedPixel}, {50, 150, kWhitePixel}, {150, 250, kWhitePixel}}},
        PlacementCase{"ExcludeClipRect",
                      Then({R(EMR_EXCLUDECLIPRECT, {100, 100, 200, 200})}, kRedPage),
                      {},
                      {{150, 150, kWhitePixel}, {50, 150, kRedPixel}, {150, 250, kRedPixel}}},
        PlacementCase{"ClipEndsWithRestoreDC",
                      Then(Then({R(EMR_SAVEDC, {}), R(EMR_INTERSECTCLIPRECT, {100, 100, 200, 200}),
                                 kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, 300, 300}),
                                 R(EMR_RESTOREDC, {-1})},
                                {R(EMR_CREATEBRUSHINDIRECT, {2, 0, kGreen, 0}), R(EMR_SELECTOBJECT, {2}),
                                 kNullPen}),
                           {R(EMR_RECTANGLE, {0, 400, 300, 500})}),
                      {},
                      {{150, 150, kRedPixel}, {50, 50, kWhitePixel}, {50, 450, 0x00FF00}}},
        PlacementCase{"ClipCopyWithoutRegionResets",
                      Then({R(EMR_INTERSECTCLIPRECT, {100, 100, 200, 200}), R(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY})},
                           kRedPage),
                      {},
                      {{150, 150, kRedPixel}, {50, 50, kRedPixel}}},
        PlacementCase{"FillRgnFillsTheRegionBounds",
                      {kRedBrush, R(EMR_FILLRGN, {0, 0, 0, 0, 48, 1, 32, 1, 1, 16, 100, 100, 200, 200, 100, 100,
                                                   200, 200})},
                      {},
                      {{150, 150, kRedPixel}, {50, 150, kWhitePixel}, {250, 150, kWhitePixel}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// "Courier New" at lfHeight -100 (ascent 83, see PdfEnumTest) with TA_TOP at the reference
// point that lies 300 points below the top of the page: its baseline 383 below the top, the
// capitals between about 310 and 383.
TEST(EnumTextPlacement, TopAlignedTextInAYUpWindowHangsFromItsReference)
{
    const Rendering page(Emf({R(EMR_SETMAPMODE, {MM_ANISOTROPIC}), R(EMR_SETWINDOWEXTEX, {kW, -kH}),
                              R(EMR_SETVIEWPORTEXTEX, {kW, kH}), R(EMR_SETWINDOWORGEX, {0, kH}),
                              Font(1, -100, 400, u"Courier New"), kSelect1, R(EMR_SETTEXTALIGN, {TA_TOP}),
                              Text(200, 542, u"AB", {60, 60})}));
    EXPECT_NE(page.Content().find("200 459 Td\n"), std::string::npos) << page.Content();
    EXPECT_GT(page.Ink(200, 320, 300, 390), 500);
    EXPECT_EQ(page.Ink(0, kW, 0, 295), 0);
    EXPECT_EQ(page.Ink(0, kW, 395, kH), 0);
}

// ETO_OPAQUE fills the record's rectangle in the background colour (red), not the brush's
// (green); with an empty rectangle nothing is filled.
TEST(EnumTextPlacement, OpaqueTextFillsItsRectangleInTheBackgroundColour)
{
    const std::vector<Rec> setup = {Font(1, -100, 400, u"Courier New"), kSelect1,
                                    R(EMR_CREATEBRUSHINDIRECT, {2, 0, kGreen, 0}), R(EMR_SELECTOBJECT, {2}),
                                    R(EMR_SETBKCOLOR, {kRed})};
    const Rendering page(Emf(Then(setup, {TextIn(110, 110, u"AB", {60, 60}, ETO_OPAQUE, {100, 100, 300, 200})})));
    EXPECT_NE(page.Content().find("1 0 0 rg\n100 643 199 99 re\nf\n"), std::string::npos) << page.Content();
    EXPECT_EQ(page.Pixel(280, 150), kRedPixel);
    EXPECT_EQ(page.Pixel(105, 105), kRedPixel);
    EXPECT_EQ(page.Pixel(350, 150), kWhitePixel);
    EXPECT_EQ(page.Pixel(280, 250), kWhitePixel);

    const Rendering empty(Emf(Then(setup, {TextIn(110, 110, u"AB", {60, 60}, ETO_OPAQUE, {0, 0, -1, -1})})));
    EXPECT_EQ(empty.Content().find(" re\n"), std::string::npos) << empty.Content();
    EXPECT_EQ(empty.Pixel(280, 150), kWhitePixel);
    EXPECT_GT(empty.Ink(110, 230, 110, 210), 500);
}

// The underline of clipped text strokes in the text colour inside the clip's "q"; after its
// "Q" the stroke state is PDF's initial one again, so the blue pen is written for the line.
TEST(EnumGraphicsState, PenIsWrittenAgainAfterClippedUnderlinedText)
{
    const std::string out = Render(Emf({R(EMR_CREATEPEN, {2, PS_SOLID, 3, 0, 0xFF0000}), R(EMR_SELECTOBJECT, {2}),
                                        Underlined(Font(1, -100, 400, u"Courier New")), kSelect1,
                                        R(EMR_SETTEXTCOLOR, {kRed}),
                                        TextIn(110, 110, u"AB", {60, 60}, 0, {100, 100, 300, 300}),
                                        R(EMR_MOVETOEX, {0, 400}), R(EMR_LINETO, {300, 400})}));
    const std::size_t restore = out.rfind("Q\n", out.size() - 3);
    ASSERT_NE(restore, std::string::npos) << out;
    EXPECT_NE(out.substr(0, restore).find("1 0 0 RG\n"), std::string::npos) << out;
    EXPECT_EQ(out.substr(restore), "Q\n0 0 1 RG\n[] 0 d\n1 J\n3 w\n0 442 m\n300 442 l\nS\nQ\n") << out;
}

// A stock pen is a solid cosmetic pen: neither the width nor the dash of the pen before it.
TEST(EnumGraphicsState, StockPenIsASolidOnePixelPen)
{
    EXPECT_EQ(Render(Emf({R(EMR_CREATEPEN, {2, PS_DASH, 10, 0, kRed}), R(EMR_SELECTOBJECT, {2}),
                          R(EMR_SELECTOBJECT, {BLACK_PEN}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})})),
              "q\n0 0 0 RG\n[] 0 d\n1 J\n1 w\n0 842 m\n10 842 l\nS\nQ\n");
}

// A dashed pen strokes a run of lines as one path, so its dash runs on round the corner; a
// later record ends the run.
TEST(EnumGraphicsState, DashedRunOfLinesIsOnePath)
{
    EXPECT_EQ(Render(Emf({R(EMR_CREATEPEN, {2, PS_DASH, 1, 0, 0}), R(EMR_SELECTOBJECT, {2}),
                          R(EMR_MOVETOEX, {10, 20}), R(EMR_LINETO, {110, 20}), R(EMR_LINETO, {110, 70}),
                          R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})})),
              "q\n0 0 0 RG\n[4 4 ] 0 d\n1 J\n1 w\n10 822 m\n110 822 l\n110 772 l\nS\n0 842 m\n10 842 l\nS\nQ\n");
}

// The miter limit is the record's float.
TEST(EnumGraphicsState, MiterLimitIsAFloat)
{
    EXPECT_EQ(Render(Emf({R(EMR_SETMITERLIMIT, {Float(10.0f)})})), "q\n10 M\nQ\n");
}

// A 1 x 1 window without a viewport keeps GDI's 1 x 1 viewport: a font of 10 units is 10
// points. Against a viewport of 1000 the font would be 10000 points: its text is left out,
// and the rest of the page is drawn.
TEST(EnumText, FontSizeFollowsGdisFirstExtents)
{
    EXPECT_NE(Render(Emf({R(EMR_SETMAPMODE, {MM_ANISOTROPIC}), R(EMR_SETWINDOWEXTEX, {1, 1}),
                          Font(1, -10, 400, u"Courier New"), kSelect1, Text(20, 30, u"AB", {6, 6})}))
                  .find("/F0 10 Tf\n"),
              std::string::npos);

    std::string out;
    EXPECT_NO_THROW(out = Render(Emf({R(EMR_SETMAPMODE, {MM_ANISOTROPIC}), R(EMR_SETWINDOWEXTEX, {1, 1}),
                                      R(EMR_SETVIEWPORTEXTEX, {1000, 1000}), Font(1, -10, 400, u"Courier New"),
                                      kSelect1, Text(0, 0, u"AB", {6, 6}), R(EMR_MOVETOEX, {0, 0}),
                                      R(EMR_LINETO, {0, 0})})));
    EXPECT_EQ(out.find("Tf"), std::string::npos) << out;
    EXPECT_EQ(out.find("BT"), std::string::npos) << out;
    EXPECT_NE(out.find("l\nS\n"), std::string::npos) << out;
}

// The scaling is kept within 10 to 300 %, and the kept value is written.
TEST(CanvasTextState, HorizontalScalingWritesTheKeptValue)
{
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    doc.Canvas().SetHorizontalScaling(500);
    EXPECT_EQ(Written(page), "300 Tz\n");
}

// EMR_SELECTCLIPPATH: the path of a bracket, drawn with the null pen, clips the drawings after
// it. The triangle (100, 100), (300, 100), (100, 300) holds (120, 120) but not (250, 250),
// which lies inside its bounds.
std::vector<Rec> Triangle()
{
    return {kNullPen, R(EMR_BEGINPATH, {}), R(EMR_MOVETOEX, {100, 100}), R(EMR_LINETO, {300, 100}),
            R(EMR_LINETO, {100, 300}), R(EMR_CLOSEFIGURE, {}), R(EMR_ENDPATH, {})};
}

// Two squares drawn the same way round that overlap in (200, 200)-(300, 300): the overlap is
// outside an ALTERNATE region and inside a WINDING one.
std::vector<Rec> OverlappingSquares(std::int32_t fillMode)
{
    std::vector<Rec> recs = {kNullPen, R(EMR_SETPOLYFILLMODE, {fillMode}), R(EMR_BEGINPATH, {})};
    for (const std::int32_t o : {100, 200})
        recs = Then(recs, {R(EMR_MOVETOEX, {o, o}), R(EMR_LINETO, {o + 200, o}), R(EMR_LINETO, {o + 200, o + 200}),
                           R(EMR_LINETO, {o, o + 200}), R(EMR_CLOSEFIGURE, {})});
    return Then(recs, {R(EMR_ENDPATH, {})});
}

Rec SelectClipPath(std::uint32_t mode)
{
    return R(EMR_SELECTCLIPPATH, {mode});
}

INSTANTIATE_TEST_SUITE_P(
    ClipPath, EnumPlacement,
    ::testing::Values(
        PlacementCase{"CopyClipsToThePath",
                      Then(Then(Triangle(), {SelectClipPath(RGN_COPY)}), kRedPage),
                      {},
                      {{120, 120, kRedPixel}, {250, 250, kWhitePixel}, {50, 50, kWhitePixel}, {350, 150, kWhitePixel}}},
        PlacementCase{"AndIntersectsTheClipRect",
                      Then(Then(Then({R(EMR_INTERSECTCLIPRECT, {0, 0, 200, kH})}, Triangle()),
                                {SelectClipPath(RGN_AND)}),
                           kRedPage),
                      {},
                      {{150, 120, kRedPixel}, {250, 110, kWhitePixel}, {50, 50, kWhitePixel}}},
        PlacementCase{"CopyReplacesTheClipRect",
                      Then(Then(Then({R(EMR_INTERSECTCLIPRECT, {0, 0, 200, kH})}, Triangle()),
                                {SelectClipPath(RGN_COPY)}),
                           kRedPage),
                      {},
                      {{150, 120, kRedPixel}, {250, 110, kRedPixel}, {250, 250, kWhitePixel}}},
        PlacementCase{"DiffClipsThePathOut",
                      Then(Then(Triangle(), {SelectClipPath(RGN_DIFF)}), kRedPage),
                      {},
                      {{120, 120, kWhitePixel}, {250, 250, kRedPixel}, {50, 50, kRedPixel}}},
        PlacementCase{"OrWithoutAClipKeepsThePage",
                      Then(Then(Triangle(), {SelectClipPath(RGN_OR)}), kRedPage),
                      {},
                      {{120, 120, kRedPixel}, {250, 250, kRedPixel}, {500, 700, kRedPixel}}},
        PlacementCase{"AlternateLeavesTheOverlapOut",
                      Then(Then(OverlappingSquares(ALTERNATE), {SelectClipPath(RGN_COPY)}), kRedPage),
                      {},
                      {{150, 150, kRedPixel}, {250, 250, kWhitePixel}, {350, 350, kRedPixel}, {50, 50, kWhitePixel}}},
        PlacementCase{"WindingKeepsTheOverlap",
                      Then(Then(OverlappingSquares(WINDING), {SelectClipPath(RGN_COPY)}), kRedPage),
                      {},
                      {{150, 150, kRedPixel}, {250, 250, kRedPixel}, {350, 350, kRedPixel}, {50, 50, kWhitePixel}}},
        PlacementCase{"ClipPathEndsWithRestoreDC",
                      Then(Then(Then({R(EMR_SAVEDC, {})}, Triangle()),
                                {SelectClipPath(RGN_COPY), kRedBrush, kSelect1, R(EMR_RECTANGLE, {0, 0, 300, 300}),
                                 R(EMR_RESTOREDC, {-1}), R(EMR_CREATEBRUSHINDIRECT, {2, 0, kGreen, 0}),
                                 R(EMR_SELECTOBJECT, {2}), kNullPen}),
                           {R(EMR_RECTANGLE, {0, 400, 300, 500})}),
                      {},
                      {{120, 120, kRedPixel}, {250, 250, kWhitePixel}, {50, 450, 0x00FF00}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// The bracket's operators end unpainted at the clip-path record ("n"); before the next drawing
// the path is written again as the clip, even-odd by the default ALTERNATE fill mode, inside a
// "q" of its own.
TEST(EnumClipPath, BracketIsEndedAndWrittenAgainAsTheClip)
{
    const std::string path = "0 842 m\n100 742 m\n300 742 l\n100 542 l\nh\n";
    const std::string out = Render(Emf(Then(Then(Triangle(), {SelectClipPath(RGN_COPY)}), kRedPage)));
    const std::string clipped = "q\nn\n" + path + "n\nq\n" + path + "W*\nn\n1 0 0 rg\n";
    const std::string filled = " re\nf\nQ\nQ\n";
    ASSERT_GT(out.size(), clipped.size() + filled.size()) << out;
    EXPECT_EQ(out.substr(0, clipped.size()), clipped) << out;
    EXPECT_EQ(out.substr(out.size() - filled.size()), filled) << out;
}

// The pixels in which two renderings differ.
int Differences(const Rendering& a, const Rendering& b)
{
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    int differences = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
            differences += a.Pixel(x, y) != b.Pixel(x, y);
    return differences;
}

// A window of 1000 x 1000 units (MS-EMF 2.3.11.30) holding a red square over all of it and a
// green circle in its middle, in the map mode with the viewport's extent (2.3.11.28) and
// origin (2.3.11.29).
std::vector<Rec> SquareAndCircle(std::int32_t mode, TSize viewport, TPoint viewOrg)
{
    return {R(EMR_SETMAPMODE, {mode}), R(EMR_SETWINDOWEXTEX, {1000, 1000}),
            R(EMR_SETVIEWPORTEXTEX, {viewport.cx, viewport.cy}), R(EMR_SETVIEWPORTORGEX, {viewOrg.X, viewOrg.Y}),
            kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, 1001, 1001}),
            R(EMR_CREATEBRUSHINDIRECT, {2, 0, kGreen, 0}), R(EMR_SELECTOBJECT, {2}),
            R(EMR_ELLIPSE, {250, 250, 750, 750})};
}

struct IsotropicCase {
    const char* name;
    TSize isotropic;
    TSize anisotropic;
    TPoint viewOrg;
    std::vector<Probe> probes;
};

void PrintTo(const IsotropicCase& c, std::ostream* out)
{
    *out << c.name;
}

class EnumIsotropic : public ::testing::TestWithParam<IsotropicCase> {};

// MM_ISOTROPIC shrinks the viewport of the axis whose unit would be larger, its sign kept, so
// that both scale alike: its picture is the one of MM_ANISOTROPIC with the equal scale of
// 595 units of the device to the 1000 of the window.
TEST_P(EnumIsotropic, DrawsAsAnisotropicWithEqualScale)
{
    const IsotropicCase& c = GetParam();
    const Rendering isotropic(Emf(SquareAndCircle(MM_ISOTROPIC, c.isotropic, c.viewOrg)));
    const Rendering anisotropic(Emf(SquareAndCircle(MM_ANISOTROPIC, c.anisotropic, c.viewOrg)));
    for (const Probe& p : c.probes) {
        EXPECT_EQ(isotropic.Pixel(p.x, p.y), p.color) << p.x << ", " << p.y << "\n" << isotropic.Content();
        EXPECT_EQ(anisotropic.Pixel(p.x, p.y), p.color) << p.x << ", " << p.y << "\n" << anisotropic.Content();
    }
    EXPECT_EQ(Differences(isotropic, anisotropic), 0) << isotropic.Content() << "\n" << anisotropic.Content();
}

constexpr std::uint32_t kGreenPixel = 0x00FF00;

INSTANTIATE_TEST_SUITE_P(
    Viewports, EnumIsotropic,
    ::testing::Values(
        IsotropicCase{"TallerViewport", {kW, kH}, {kW, kW}, {0, 0},
                      {{10, 10, kRedPixel}, {585, 585, kRedPixel}, {297, 297, kGreenPixel}, {300, 620, kWhitePixel},
                       {10, 700, kWhitePixel}}},
        IsotropicCase{"WiderViewport", {kH, kW}, {kW, kW}, {0, 0},
                      {{10, 10, kRedPixel}, {585, 585, kRedPixel}, {297, 297, kGreenPixel}, {300, 620, kWhitePixel}}},
        // y grows upwards from 700 points below the top: the square's top edge is 105 below it.
        IsotropicCase{"ReversedYKeepsItsSign", {kW, -kH}, {kW, -kW}, {0, 700},
                      {{10, 690, kRedPixel}, {585, 110, kRedPixel}, {297, 402, kGreenPixel}, {300, 60, kWhitePixel},
                       {300, 720, kWhitePixel}}}),
    [](const ::testing::TestParamInfo<IsotropicCase>& info) { return std::string(info.param.name); });

// A world transform (MS-EMF 2.2.28) of 30 degrees about the origin, then moved by (300, 300):
// (x, y) goes to (x cos 30 − y sin 30 + 300, x sin 30 + y cos 30 + 300), turning clockwise on
// the page.
const Rec kTurn30 = R(EMR_SETWORLDTRANSFORM, {Float(0.8660254f), Float(0.5f), Float(-0.5f), Float(0.8660254f),
                                              Float(300), Float(300)});

// A bottom-up 24-bit BitmapInfoHeader (MS-WMF 2.2.2.3) and its rows of one colour
// (0x00RRGGBB), each padded to 32 bits.
struct SolidBitmap {
    std::string info;
    std::string bits;
};

SolidBitmap Solid(std::int32_t width, std::int32_t height, std::uint32_t rgb)
{
    SolidBitmap b;
    for (const std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        Put32(b.info, v);
    Put16(b.info, 1);
    Put16(b.info, 24);
    b.info.append(24, '\0');
    std::string row;
    for (std::int32_t x = 0; x < width; ++x)
        row += {static_cast<char>(rgb & 0xFF), static_cast<char>((rgb >> 8) & 0xFF), static_cast<char>(rgb >> 16)};
    row.resize((row.size() + 3) / 4 * 4, '\0');
    for (std::int32_t y = 0; y < height; ++y)
        b.bits += row;
    return b;
}

// EMR_STRETCHDIBITS (MS-EMF 2.3.1.7) of the whole bitmap into (x, y, cx, cy), SRCCOPY; the
// header and the pixels follow the 80 bytes of the fixed part.
Rec StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, const SolidBitmap& b,
                  std::int32_t width, std::int32_t height)
{
    const auto cbBmi = static_cast<std::int64_t>(b.info.size());
    Rec r = R(EMR_STRETCHDIBITS, {0, 0, 0, 0, x, y, 0, 0, width, height, 80, cbBmi, 80 + cbBmi,
                                  static_cast<std::int64_t>(b.bits.size()), DIB_RGB_COLORS, SRCCOPY, cx, cy});
    r.body += b.info + b.bits;
    return r;
}

// EMR_BITBLT (MS-EMF 2.3.1.2) of a red bitmap of cx x cy pixels to (x, y), SRCCOPY, the
// identity as its source transform; the header and the pixels follow the 100 bytes of the
// fixed part.
Rec RedBitBlt(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    const SolidBitmap b = Solid(cx, cy, kRedPixel);
    const auto cbBmi = static_cast<std::int64_t>(b.info.size());
    Rec r = R(EMR_BITBLT, {0, 0, 0, 0, x, y, cx, cy, SRCCOPY, 0, 0, Float(1), 0, 0, Float(1), 0, 0, 0,
                           DIB_RGB_COLORS, 100, cbBmi, 100 + cbBmi, static_cast<std::int64_t>(b.bits.size())});
    r.body += b.info + b.bits;
    return r;
}

// Inside the turned 200 x 100 box at logical (100, 50) and (190, 90), outside it where the box
// would lie unturned.
const std::vector<Probe> kTurnedBox = {{361, 393, kRedPixel}, {419, 472, kRedPixel}, {490, 310, kWhitePixel},
                                       {490, 390, kWhitePixel}};

INSTANTIATE_TEST_SUITE_P(
    WorldTransforms, EnumPlacement,
    ::testing::Values(
        PlacementCase{"TurnedRectangle", {kTurn30, kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, 200, 100})},
                      {},
                      kTurnedBox},
        // Logical (185, 50) lies in the ellipse, (5, 5) only in its box.
        PlacementCase{"TurnedEllipse", {kTurn30, kRedBrush, kSelect1, kNullPen, R(EMR_ELLIPSE, {0, 0, 200, 100})},
                      {},
                      {{361, 393, kRedPixel}, {435, 435, kRedPixel}, {301, 306, kWhitePixel}}},
        PlacementCase{"TurnedPolygon",
                      {kTurn30, kRedBrush, kSelect1, kNullPen,
                       Points16(EMR_POLYGON16, {{0, 0}, {200, 0}, {200, 100}, {0, 100}})},
                      {},
                      kTurnedBox},
        PlacementCase{"TurnedBitmap", {kTurn30, StretchDIBits(0, 0, 200, 100, Solid(2, 1, kRedPixel), 2, 1)},
                      {},
                      kTurnedBox},
        // (x, y) goes to (x + y + 100, y + 100): logical (60, 90) and (10, 90) lie in the sheared
        // square, (-60, 80) only where it would lie unsheared.
        PlacementCase{"ShearedRectangle",
                      {R(EMR_SETWORLDTRANSFORM, {Float(1), 0, Float(1), Float(1), Float(100), Float(100)}),
                       kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, 100, 100})},
                      {},
                      {{250, 190, kRedPixel}, {200, 190, kRedPixel}, {120, 180, kWhitePixel}}},
        // EMR_MODIFYWORLDTRANSFORM (MS-EMF 2.3.12.1) with MWT_LEFTMULTIPLY: the turn, then the move.
        PlacementCase{"TurnModifiedOntoAMove",
                      {R(EMR_SETWORLDTRANSFORM, {Float(1), 0, 0, Float(1), Float(300), Float(300)}),
                       R(EMR_MODIFYWORLDTRANSFORM, {Float(0.8660254f), Float(0.5f), Float(-0.5f), Float(0.8660254f),
                                                    0, 0, MWT_LEFTMULTIPLY}),
                       kRedBrush, kSelect1, kNullPen, R(EMR_RECTANGLE, {0, 0, 200, 100})},
                      {},
                      kTurnedBox}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MapModes, EnumPlacement,
    ::testing::Values(
        // SetMapMode gives MM_ISOTROPIC the extents of MM_LOMETRIC until the metafile sets its own.
        PlacementCase{"IsotropicStartsAsLoMetric", InchSquare(MM_ISOTROPIC, 254), A4(), kInchSquare},
        // MM_ANISOTROPIC keeps the extents of the mode before it.
        PlacementCase{"AnisotropicKeepsTheExtentsBefore",
                      Then({R(EMR_SETMAPMODE, {MM_LOMETRIC})}, InchSquare(MM_ANISOTROPIC, 254)),
                      A4(),
                      kInchSquare},
        // Extents set in MM_TEXT are ignored, so MM_ANISOTROPIC keeps one unit a pixel.
        PlacementCase{"ExtentsOutsideTheirModesAreIgnored",
                      {R(EMR_SETWINDOWEXTEX, {2, 2}), R(EMR_SETMAPMODE, {MM_ANISOTROPIC}), kRedBrush, kSelect1,
                       kNullPen, R(EMR_RECTANGLE, {100, 100, 200, 200})},
                      {},
                      {{150, 150, kRedPixel}, {75, 75, kWhitePixel}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// "HH" in "Courier New" 100 units high on its baseline (TA_BASELINE) at logical (0, 0) under
// the turn of 30 degrees: its ink lies in the turned box of the run (120 units along the
// baseline, the capitals' 70 above it) and nowhere else, and the text matrix is the turn of
// the baseline, x along (cos 30, −sin 30) and up along (sin 30, cos 30) on the page, at (300,
// 842 − 300).
TEST(EnumWorldTransform, TextBaselineTurnsWithTheTransform)
{
    const Rendering page(Emf({kTurn30, Font(1, -100, 400, u"Courier New"), kSelect1,
                              R(EMR_SETTEXTALIGN, {TA_BASELINE}), Text(0, 0, u"HH", {60, 60})}));
    EXPECT_NE(page.Content().find("0.87 -0.5 0.5 0.87 300 542 Tm\n"), std::string::npos) << page.Content();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            if (!Rendering::IsInk(page.Pixel(x, y)))
                continue;
            // The pixel's centre in the run's logical units.
            const double dx = x + 0.5 - 300;
            const double dy = y + 0.5 - 300;
            const double along = dx * 0.8660254 + dy * 0.5;
            const double down = -dx * 0.5 + dy * 0.8660254;
            const bool inRun = along > -5 && along < 125 && down > -80 && down < 5;
            (inRun ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 1000) << page.Content();
    EXPECT_EQ(outside, 0) << page.Content();
}

// A bitmap covers its destination whole (MS-EMF 2.3.1.7: cxDest x cyDest units): MuPDF paints
// 80 x 40 pixels of an 80 x 40 destination, and a row of 80 for a bit-block transfer one unit
// high (2.3.1.2) and for a pattern fill of the brush (PATCOPY without a bitmap); poppler shows
// the row too, and qpdf finds the files sound.
TEST(EnumBitmapPlacement, BitmapCoversItsDestinationWhole)
{
    const std::string box = Emf({StretchDIBits(100, 100, 80, 40, Solid(80, 40, kRedPixel), 80, 40)});
    const std::string row = Emf({RedBitBlt(100, 200, 80, 1)});
    const std::string pattern =
        Emf({kRedBrush, kSelect1,
             R(EMR_BITBLT, {0, 0, 0, 0, 100, 300, 80, 1, PATCOPY, 0, 0, Float(1), 0, 0, Float(1), 0, 0, 0, 0, 0,
                            0, 0, 0})});
    struct Case {
        const std::string& emf;
        int pixels;
        Probe first;
        Probe last;
    };
    for (const Case& c : {Case{box, 80 * 40, {100, 100, kRedPixel}, {179, 139, kRedPixel}},
                          Case{row, 80, {100, 200, kRedPixel}, {179, 200, kRedPixel}},
                          Case{pattern, 80, {100, 300, kRedPixel}, {179, 300, kRedPixel}}}) {
        const Rendering page(c.emf, Rasterizer::MuPdf);
        EXPECT_EQ(page.Count(kRedPixel), c.pixels) << page.Content();
        EXPECT_EQ(page.Pixel(c.first.x, c.first.y), c.first.color) << page.Content();
        EXPECT_EQ(page.Pixel(c.last.x, c.last.y), c.last.color) << page.Content();
        const test_support::ToolResult check = test_support::runTool({"qpdf", "--check", page.PdfPath()});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        const Rendering poppler(c.emf);
        EXPECT_GE(poppler.Count(kRedPixel), c.pixels) << poppler.Content();
    }
}

} // namespace
} // namespace qelpdf
