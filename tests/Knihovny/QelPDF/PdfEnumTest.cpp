// Metafile rendering: hand-made EMF records (MS-EMF 2.3 layouts) and the operators they give
// at 72 units per inch on an A4 page, so that logical (x, y) is the point (x, 842 - y).
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;
using namespace qelpdf_test;

// A document that knows its printer's resolution.
class PrinterDocument : public TPdfDocument {
public:
    explicit PrinterDocument(std::int32_t Dpi) : dpi_(Dpi) {}
    TPoint PrinterPxPerInch() override
    {
        ++asked_;
        return {dpi_, dpi_};
    }
    // How often the printer's resolution was asked.
    int Asked() const { return asked_; }

private:
    std::int32_t dpi_;
    int asked_ = 0;
};

// MM_LOMETRIC has GDI's window of 10 units per millimetre of the reference device against a
// viewport of its pixels, y up: on a device of 595 x 842 pixels over 210 x 297 mm (72 per
// inch), (254, -254) lies one inch right and down, at 254 · 595 / 2100 = 71.97 and
// 842 - 254 · 842 / 2970 = 769.99, whatever the document's printer.
TEST(EnumMapModes, MetricUnitsFollowTheReferenceDevice)
{
    EmfHeader a4;
    a4.millimetresX = 210;
    a4.millimetresY = 297;
    const std::string bytes = Emf({R(EMR_SETMAPMODE, {MM_LOMETRIC}), R(EMR_MOVETOEX, {0, 0}),
                                   R(EMR_LINETO, {254, -254})},
                                  4, a4);
    EXPECT_NE(Render(bytes).find("0 842 m\n71.97 769.99 l\n"), std::string::npos) << Render(bytes);

    PrinterDocument doc(600);
    doc.SetScreenLogPixels(72);
    TPdfPage& page = doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(bytes);
    RenderMetaFile(doc.Canvas(), mf);
    EXPECT_NE(Written(page).find("0 842 m\n71.97 769.99 l\n"), std::string::npos) << Written(page);
}

struct PrinterQuestionCase {
    const char* name;
    std::int32_t mapMode;
};

void PrintTo(const PrinterQuestionCase& row, std::ostream* out) { *out << row.name; }

class EnumPrinterQuestion : public ::testing::TestWithParam<PrinterQuestionCase> {};

// Asking for the printer's resolution may reach the print scheduler. A metafile's header
// always gives its reference device, against which every map mode maps, so rendering never
// asks.
TEST_P(EnumPrinterQuestion, IsNotAskedWhileTheReferenceDeviceIsKnown)
{
    PrinterDocument doc(600);
    doc.SetScreenLogPixels(72);
    doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(
        Emf({R(EMR_SETMAPMODE, {GetParam().mapMode}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {254, -254})}));
    RenderMetaFile(doc.Canvas(), mf);
    EXPECT_EQ(doc.Asked(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, EnumPrinterQuestion, ::testing::Values(
    PrinterQuestionCase{"Text", MM_TEXT},
    PrinterQuestionCase{"LoMetric", MM_LOMETRIC},
    PrinterQuestionCase{"HiEnglish", MM_HIENGLISH},
    PrinterQuestionCase{"Twips", MM_TWIPS}),
    [](const auto& info) { return std::string(info.param.name); });

const char* const kPen = "0 0 0 RG\n[] 0 d\n1 J\n1 w\n";

struct Fixture {
    const char* name;
    std::vector<Rec> recs;
    std::string text;
};

class EnumRecords : public ::testing::TestWithParam<Fixture> {};

TEST_P(EnumRecords, WriteTheirOperators)
{
    EXPECT_EQ(Render(Emf(GetParam().recs)), "q\n" + GetParam().text + "Q\n");
}

const Rec kRedBrush = R(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0});
const Rec kSelect1 = R(EMR_SELECTOBJECT, {1});
const Rec kBluePen3 = R(EMR_CREATEPEN, {2, 0, 3, 0, 0xFF0000});
const Rec kSelect2 = R(EMR_SELECTOBJECT, {2});

INSTANTIATE_TEST_SUITE_P(
    Families, EnumRecords,
    ::testing::Values(
        Fixture{"Lines",
                {R(EMR_MOVETOEX, {10, 20}), R(EMR_LINETO, {110, 20}), R(EMR_LINETO, {110, 70})},
                std::string(kPen) + "10 822 m\n110 822 l\nS\n110 822 m\n110 772 l\nS\n"},
        Fixture{"Polygon",
                {kRedBrush, kSelect1, Points16(EMR_POLYGON16, {{0, 0}, {100, 0}, {50, 50}})},
                std::string(kPen) + "1 0 0 rg\n0 842 m\n100 842 l\n50 792 l\nh\nB\n"},
        Fixture{"Polyline",
                {Points16(EMR_POLYLINE16, {{0, 0}, {100, 0}, {50, 50}})},
                std::string(kPen) + "0 842 m\n100 842 l\n50 792 l\nS\n"},
        Fixture{"PolyPolygon",
                {[] {
                    Rec r = R(EMR_POLYPOLYGON16, {0, 0, 0, 0, 2, 6, 3, 3});
                    for (const std::int16_t v : {0, 0, 10, 0, 0, 10, 20, 0, 30, 0, 20, 10})
                        Put16(r.body, static_cast<std::uint16_t>(v));
                    return r;
                }()},
                std::string(kPen) +
                    "n\n0 842 m\n10 842 l\n0 832 l\n0 842 l\n20 842 m\n30 842 l\n20 832 l\n20 842 l\nS\n"},
        Fixture{"Bezier",
                {Points16(EMR_POLYBEZIER16, {{0, 0}, {10, 10}, {20, 10}, {30, 0}})},
                std::string(kPen) + "0 842 m\n10 832 20 832 30 842 c\nS\n"},
        Fixture{"RectangleNullBrush",
                {R(EMR_RECTANGLE, {10, 10, 110, 60})},
                std::string(kPen) + "10 783 99 49 re\nS\n"},
        Fixture{"RectangleFilledNullPen",
                {kRedBrush, kSelect1, R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_RECTANGLE, {10, 10, 110, 60})},
                "1 0 0 rg\n10 783 99 49 re\nf\n"},
        Fixture{"PathFillAndStroke",
                {kRedBrush, kSelect1, R(EMR_BEGINPATH, {}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_LINETO, {10, 10}), R(EMR_CLOSEFIGURE, {}), R(EMR_ENDPATH, {}),
                 R(EMR_STROKEANDFILLPATH, {0, 0, 0, 0})},
                "n\n0 842 m\n0 842 m\n" + std::string(kPen) + "10 842 l\n10 832 l\nh\n1 0 0 rg\nB*\nn\n"},
        Fixture{"PathStrokeWithoutPenPaintsNothing",
                {R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_BEGINPATH, {}), R(EMR_LINETO, {10, 0}),
                 R(EMR_ENDPATH, {}), R(EMR_STROKEPATH, {0, 0, 0, 0})},
                "n\n0 842 m\n10 842 l\nn\n"},
        Fixture{"NullPenLineLeavesNoPath",
                {R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_SELECTOBJECT, {0x80000007}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "10 842 m\n20 842 l\nS\n"},
        // A pixel is a stroked square of 0.01 points.
        Fixture{"SetPixelThroughTheColourCache",
                {R(EMR_SETPIXELV, {5, 5, 0x0000FF}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})},
                "1 w\n1 0 0 RG\n5 837 0.01 0.01 re\nS\n1 w\n0 0 0 RG\n[] 0 d\n1 J\n0 842 m\n10 842 l\nS\n"},
        Fixture{"SaveRestore",
                {kBluePen3, R(EMR_SAVEDC, {}), kSelect2, R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_RESTOREDC, {-1}), R(EMR_LINETO, {20, 0})},
                "0 0 1 RG\n[] 0 d\n1 J\n3 w\n0 842 m\n10 842 l\nS\n0 0 0 RG\n1 w\n0 842 m\n20 842 l\nS\n"},
        Fixture{"RestoreThreeLevels",
                {kBluePen3, R(EMR_SAVEDC, {}), kSelect2, R(EMR_SAVEDC, {}), R(EMR_SAVEDC, {}),
                 R(EMR_RESTOREDC, {-3}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"WorldTranslation",
                {R(EMR_SETWORLDTRANSFORM, {Float(1), 0, 0, Float(1), Float(10), Float(20)}),
                 R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})},
                std::string(kPen) + "10 822 m\n20 822 l\nS\n"},
        Fixture{"AnisotropicMapMode",
                {R(EMR_SETMAPMODE, {8}), R(EMR_SETWINDOWEXTEX, {100, 100}), R(EMR_SETVIEWPORTEXTEX, {200, 200}),
                 R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 5})},
                "0 0 0 RG\n[] 0 d\n1 J\n2 w\n0 842 m\n20 832 l\nS\n"},
        Fixture{"ClipRecordsWriteNothing",
                {R(EMR_EXTSELECTCLIPRGN, {0, 5}), R(EMR_INTERSECTCLIPRECT, {0, 0, 100, 100}),
                 R(EMR_SETMETARGN, {})},
                ""},
        Fixture{"DeletedPenIsNotSelected",
                {kBluePen3, R(EMR_DELETEOBJECT, {2}), kSelect2, R(EMR_LINETO, {10, 0})},
                std::string(kPen) + "0 842 m\n10 842 l\nS\n"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// The quarter arc of the circle in the box (0, 0, 100, 100) from the angle of (100, 50) to
// that of (50, 0), counterclockwise: centre (50, 50), radii 49.5, parametric angles -90° to 0°.
// The error estimate of one curve over 90° at this radius is about 4.4, over 45° about 0.002,
// so n = 2 is the first to pass and N = 4 curves of 22.5° are written, with
// alpha = sin(pi/8) (sqrt(4 + 3 tan²(pi/16)) - 1) / 3 = 0.131319. The first curve starts at
// P1 = (50, 0.5) with control points P1 + alpha (49.5, 0) = (56.5, 0.5) and
// B - alpha (-49.5 sin(-67.5°), 49.5 cos(-67.5°)) = (62.937, 1.780) before B = (68.943, 4.268).
const std::string kQuarterCurves = "56.5 841.5 62.94 840.22 68.94 837.73 c\n"
                                   "74.95 835.24 80.41 831.6 85 827 c\n"
                                   "89.6 822.41 93.24 816.95 95.73 810.94 c\n"
                                   "98.22 804.94 99.5 798.5 99.5 792 c\n";

// The corner control points of RoundRect and Ellipse lie K = 0.5522848 of the radius from the
// corner's ends: for the round rectangle (10, 832)-(110, 782) with corners 20 x -10 (rx 10,
// ry -5) that is 5.52 and 2.76; for the ellipse in (10, 783, 99, 49) (centre 59.5, 807.5,
// radii 49.5 and 24.5) 27.34 and 13.53.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EnumRecords,
    ::testing::Values(
        Fixture{"Arc",
                {R(EMR_ARC, {0, 0, 100, 100, 100, 50, 50, 0})},
                std::string(kPen) + "50 841.5 m\n" + kQuarterCurves + "S\n"},
        Fixture{"ChordFilled",
                {kRedBrush, kSelect1, R(EMR_CHORD, {0, 0, 100, 100, 100, 50, 50, 0})},
                std::string(kPen) + "1 0 0 rg\n50 841.5 m\n" + kQuarterCurves + "50 841.5 l\nB\n"},
        Fixture{"ChordNullBrushIsStroked",
                {R(EMR_CHORD, {0, 0, 100, 100, 100, 50, 50, 0})},
                std::string(kPen) + "50 841.5 m\n" + kQuarterCurves + "50 841.5 l\nS\n"},
        Fixture{"PieFilled",
                {kRedBrush, kSelect1, R(EMR_PIE, {0, 0, 100, 100, 100, 50, 50, 0})},
                std::string(kPen) + "1 0 0 rg\n50 792 m\n50 841.5 l\n" + kQuarterCurves + "50 792 l\nB\n"},
        Fixture{"RectangleBrushAndPen",
                {kRedBrush, kSelect1, R(EMR_RECTANGLE, {10, 10, 110, 60})},
                std::string(kPen) + "1 0 0 rg\n10 783 99 49 re\nB\n"},
        Fixture{"RoundRectBrushAndPen",
                {kRedBrush, kSelect1, R(EMR_ROUNDRECT, {10, 10, 110, 60, 20, 10})},
                std::string(kPen) +
                    "1 0 0 rg\n20 832 m\n100 832 l\n105.52 832 110 829.76 110 827 c\n110 787 l\n"
                    "110 784.24 105.52 782 100 782 c\n20 782 l\n14.48 782 10 784.24 10 787 c\n10 827 l\n"
                    "10 829.76 14.48 832 20 832 c\nh\nB\n"},
        Fixture{"Ellipse",
                {R(EMR_ELLIPSE, {10, 10, 110, 60})},
                std::string(kPen) +
                    "10 807.5 m\n10 793.97 32.16 783 59.5 783 c\n86.84 783 109 793.97 109 807.5 c\n"
                    "109 821.03 86.84 832 59.5 832 c\n32.16 832 10 821.03 10 807.5 c\nS\n"},
        Fixture{"EllipseFilledNullPen",
                {kRedBrush, kSelect1, R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_ELLIPSE, {10, 10, 110, 60})},
                "1 0 0 rg\n10 807.5 m\n10 793.97 32.16 783 59.5 783 c\n86.84 783 109 793.97 109 807.5 c\n"
                "109 821.03 86.84 832 59.5 832 c\n32.16 832 10 821.03 10 807.5 c\nf\n"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// "Courier New" (Liberation Mono: 2048 units per em, usWinAscent 1705, usWinDescent 615, every
// advance 1229) at lfHeight -100: ascent round(83.25) = 83, descent round(30.03) = 30, cell
// (height without internal leading) 100; the PDF font is 100 points, 600/1000 em per
// character, so "AB" measures 120 units, as its advances 60 + 60 do (no "Tz"). The reference
// point (200, 300) moves left by 0, the half or the whole width 120 (TA_LEFT, TA_CENTER,
// TA_RIGHT) and down to the baseline by the ascent 83 (TA_TOP), by 100 - 100 = 0
// (TA_BASELINE) or up by the descent 30 (TA_BOTTOM).
std::vector<Rec> TextRecs(std::uint32_t align, std::initializer_list<std::int32_t> dx = {60, 60})
{
    return {Font(1, -100, 400, u"Courier New"), kSelect1, R(EMR_SETTEXTALIGN, {align}), Text(200, 300, u"AB", dx)};
}

std::string TextOut(const std::string& td)
{
    return "/F0 100 Tf\n0 0 0 rg\nBT\n" + td + " Td\n(AB) Tj\nET\n";
}

INSTANTIATE_TEST_SUITE_P(
    Text, EnumRecords,
    ::testing::Values(
        Fixture{"LeftTop", TextRecs(TA_LEFT | TA_TOP), TextOut("200 459")},
        Fixture{"CenterTop", TextRecs(TA_CENTER | TA_TOP), TextOut("140 459")},
        Fixture{"RightTop", TextRecs(TA_RIGHT | TA_TOP), TextOut("80 459")},
        Fixture{"LeftBaseline", TextRecs(TA_LEFT | TA_BASELINE), TextOut("200 542")},
        Fixture{"CenterBaseline", TextRecs(TA_CENTER | TA_BASELINE), TextOut("140 542")},
        Fixture{"RightBaseline", TextRecs(TA_RIGHT | TA_BASELINE), TextOut("80 542")},
        Fixture{"LeftBottom", TextRecs(TA_LEFT | TA_BOTTOM), TextOut("200 572")},
        Fixture{"CenterBottom", TextRecs(TA_CENTER | TA_BOTTOM), TextOut("140 572")},
        Fixture{"RightBottom", TextRecs(TA_RIGHT | TA_BOTTOM), TextOut("80 572")},
        // From the current position (50, 100), which each text moves right by its metafile
        // width 120; the line then starts where the second text ended, at 290.
        Fixture{"UpdateCp",
                {Font(1, -100, 400, u"Courier New"), kSelect1, R(EMR_SETTEXTALIGN, {TA_UPDATECP | TA_TOP}),
                 R(EMR_MOVETOEX, {50, 100}), Text(200, 300, u"AB", {60, 60}), Text(200, 300, u"AB", {60, 60}),
                 R(EMR_LINETO, {290, 200})},
                TextOut("50 659") + "BT\n170 659 Td\n(AB) Tj\nET\n" + kPen + "290 742 m\n290 642 l\nS\n"},
        // Advances of 132 against the font's 120: 110 % is outside 99 to 101.
        Fixture{"WiderThanTheFontIsScaled", TextRecs(TA_LEFT | TA_TOP, {66, 66}),
                "/F0 100 Tf\n110 Tz\n0 0 0 rg\nBT\n200 459 Td\n(AB) Tj\nET\n100 Tz\n"},
        // 121 against 120 is 100.83 %, inside 99 to 101.
        Fixture{"NearlyTheFontWidthIsNotScaled", TextRecs(TA_LEFT | TA_TOP, {60, 61}), TextOut("200 459")}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// Records whose fixed part or arrays do not fit are skipped; the records around them still
// draw.
INSTANTIATE_TEST_SUITE_P(
    Malformed, EnumRecords,
    ::testing::Values(
        Fixture{"TruncatedLineTo",
                {R(EMR_LINETO, {10}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PointCountBeyondRecord",
                {R(EMR_POLYLINE16, {0, 0, 0, 0, 1000, 0, 0}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PolygonCountBeyondRecord",
                {R(EMR_POLYPOLYLINE16, {0, 0, 0, 0, 0x40000000, 2, 2}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PolygonCountsNotMatchingPoints",
                {R(EMR_POLYPOLYLINE16, {0, 0, 0, 0, 1, 1, 5, 0}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"HandleBeyondTable",
                {R(EMR_CREATEPEN, {9, 0, 3, 0, 0xFF0000}), R(EMR_SELECTOBJECT, {9}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"TruncatedText",
                {R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"TextAdvancesBeyondRecord",
                {R(EMR_EXTTEXTOUTW, {0, 0, -1, -1, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, -1, -1, 80, 0x41}),
                 R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"TruncatedArc",
                {R(EMR_ARC, {0, 0, 100, 100, 100, 50}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"FontHandleBeyondTable",
                {Font(9, -100, 400, u"Courier New"), R(EMR_SELECTOBJECT, {9}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        // Its metrics would not fit 32 bits; the handle stays empty.
        Fixture{"FontBeyondTheMetricsRange",
                {Font(1, -2000000000, 400, u"Courier New"), kSelect1, R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"TextStringBeyondRecord",
                {R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0}),
                 R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

TEST(EnumArcs, CircleIsSixteenCurvesStroked)
{
    const std::string out = Render(Emf({R(EMR_ARC, {0, 0, 100, 100, 0, 50, 0, 50})}));
    std::size_t curves = 0;
    for (std::size_t p = out.find(" c\n"); p != std::string::npos; p = out.find(" c\n", p + 1))
        ++curves;
    EXPECT_EQ(curves, 16u);
    EXPECT_EQ(out.substr(0, 2 + std::string(kPen).size()), "q\n" + std::string(kPen));
    EXPECT_EQ(out.substr(out.size() - 4), "S\nQ\n");
}

TEST(EnumStateStack, ThirtyTwoSavesFailAndTheStateIsClosed)
{
    std::vector<Rec> recs(31, R(EMR_SAVEDC, {}));
    EXPECT_EQ(Render(Emf(recs)), "q\nQ\n");
    recs.push_back(R(EMR_SAVEDC, {}));
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(Emf(recs));
    EXPECT_THROW(RenderMetaFile(doc.Canvas(), mf), EPdfInvalidOperation);
    EXPECT_EQ(Written(page), "q\nQ\n");
}

TEST(EnumStateStack, RestoreBelowTheFirstStateFails)
{
    for (const std::int64_t relative : {-1, 1, 0}) {
        Metafile mf;
        mf.loadFromBytes(Emf({R(EMR_RESTOREDC, {relative})}));
        TPdfDocument doc;
        doc.AddPage();
        EXPECT_THROW(RenderMetaFile(doc.Canvas(), mf), EPdfInvalidOperation) << relative;
    }
}

TEST(EnumRobustness, SizeNotAMultipleOfFourEndsTheWalk)
{
    std::string bytes = Emf({R(EMR_LINETO, {20, 0})});
    // The record after the line gets a size of 18.
    bytes.insert(88 + 16, std::string("\x0e\x00\x00\x00\x12\x00\x00\x00", 8) + std::string(12, '\0'));
    EXPECT_EQ(Render(bytes), "q\n" + std::string(kPen) + "0 842 m\n20 842 l\nS\nQ\n");
}

// Random bytes changed in every fixture: rendering ends without a sanitizer report, with
// EPdfInvalidOperation (unbalanced states) at worst.
TEST(EnumRobustness, MutatedFixturesRender)
{
    std::mt19937 random(20261215);
    std::vector<std::string> sources;
    for (const std::vector<Rec>& recs : std::vector<std::vector<Rec>>{
             {Points16(EMR_POLYGON16, {{0, 0}, {100, 0}, {50, 50}})},
             {R(EMR_ARC, {0, 0, 100, 100, 0, 50, 0, 50})},
             {R(EMR_POLYPOLYGON16, {0, 0, 0, 0, 1, 2, 2, 0, 0})},
             {R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 80, 0x41, 10})},
             {Font(2, -100, 400, u"Courier New"), R(EMR_SELECTOBJECT, {2}), R(EMR_SETTEXTALIGN, {TA_UPDATECP}),
              Text(200, 300, u"AB", {60, 60})},
             {R(EMR_POLYDRAW16, {0, 0, 0, 0, 2, 0, 0, 0x06020000})},
             {R(EMR_ROUNDRECT, {0, 0, 100, 100, 20, 20})}}) {
        std::vector<Rec> all{kRedBrush, kSelect1};
        all.insert(all.end(), recs.begin(), recs.end());
        all.push_back(R(EMR_SAVEDC, {}));
        all.push_back(R(EMR_RESTOREDC, {-1}));
        sources.push_back(Emf(all));
    }
    for (const std::string& source : sources) {
        for (int round = 0; round < 300; ++round) {
            std::string bytes = source;
            std::uniform_int_distribution<std::size_t> at(88, bytes.size() - 1);
            for (int k = 0; k < 4; ++k)
                bytes[at(random)] = static_cast<char>(random());
            Metafile mf;
            mf.loadFromBytes(bytes);
            TPdfDocument doc;
            doc.AddPage();
            try {
                RenderMetaFile(doc.Canvas(), mf);
            } catch (const EPdfInvalidOperation&) {
            }
        }
    }
}

} // namespace
} // namespace qelpdf
