#include "Knihovny/QelPDF/PdfMetaGeometry.h"

#include "platform/gdi/EmfConstants.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

using qelpdf::TPdfMetaGeometry;
using qelpdf::TPoint;
using qelpdf::TSize;
using qelpdf::TXForm;

// Lentor's pages: 600 canvas units per inch (device scale 72 / 600) on an A4 page 842
// points high, a printer of 300 x 300 dots per inch for the metric map modes.
TPdfMetaGeometry lentorDevice()
{
    TPdfMetaGeometry g;
    g.SetDevice(72.0f / 600, 72.0f / 600, 0, 0, 842, [] { return TPoint{300, 300}; });
    return g;
}

struct MappingCase {
    const char* name;
    std::int32_t mapMode;
    TSize winSize;
    TSize viewSize;
    TPoint winOrg;
    TPoint viewOrg;
    TXForm world;
    TPoint logical;
    float pdfX;
    float pdfY;
    float factorX;
    float factorY;
};

void PrintTo(const MappingCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfMetaMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(PdfMetaMapping, MapsLogicalPointsToPoints)
{
    const MappingCase& c = GetParam();
    TPdfMetaGeometry g = lentorDevice();
    g.SetMapping(c.mapMode, c.winSize, c.viewSize, c.winOrg, c.viewOrg, c.world);
    const qelpdf::TPdfPoint p = g.IntToPdf(c.logical);
    EXPECT_NEAR(p.X, c.pdfX, 1e-3);
    EXPECT_NEAR(p.Y, c.pdfY, 1e-3);
    EXPECT_NEAR(g.FactorX(), c.factorX, 1e-6);
    EXPECT_NEAR(g.FactorY(), c.factorY, 1e-6);
}

constexpr TXForm identity{};

// Expected values worked by hand as GDI maps: page = the world transform of the logical point;
// view = (page − window origin) × viewport extent / window extent + viewport origin;
// x = view × 0.12; y = 842 − the same.
INSTANTIATE_TEST_SUITE_P(MapModes, PdfMetaMapping,
    testing::Values(
        MappingCase{"TextLentorMargin", platform::MM_TEXT, {4958, 7017}, {4958, 7017}, {}, {}, identity, {75, 75},
                    9, 833, 1, 1},
        // MM_TEXT fixes the extents; the origins still move the picture.
        MappingCase{"TextKeepsOrigins", platform::MM_TEXT, {1000, 1000}, {10, 10}, {5, 5}, {7, 7}, identity,
                    {100, 50}, 12.24f, 835.76f, 1, 1},
        MappingCase{"TextWorldOffset", platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, {1, 0, 0, 1, 10, 20}, {75, 75},
                    10.2f, 830.6f, 1, 1},
        MappingCase{"TextWorldScale", platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, {2, 0, 0, 3, 0, 0}, {75, 75},
                    18, 815, 1, 1},
        // 30 degrees: (100, 0) turns to (86.6, 50).
        MappingCase{"TextWorldRotation", platform::MM_TEXT, {1, 1}, {1, 1}, {}, {},
                    {0.8660254f, 0.5f, -0.5f, 0.8660254f, 0, 0}, {100, 0}, 10.392305f, 836, 1, 1},
        MappingCase{"TextWorldShear", platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, {1, 0, 0.5f, 1, 0, 0}, {100, 50},
                    15, 836, 1, 1},
        MappingCase{"LoMetric", platform::MM_LOMETRIC, {30, 30}, {}, {}, {}, identity, {100, 100}, 12, 854, 1, 1},
        MappingCase{"HiMetric", platform::MM_HIMETRIC, {3, 6}, {}, {}, {}, identity, {100, 100}, 12, 848, 1, 0.5f},
        MappingCase{"LoEnglish", platform::MM_LOENGLISH, {254, 127}, {}, {}, {}, identity, {100, 100}, 3.6f,
                    849.2f, 0.3f, 0.6f},
        MappingCase{"HiEnglish", platform::MM_HIENGLISH, {254, 254}, {}, {}, {}, identity, {1000, 0}, 3.6f, 842,
                    0.03f, 0.03f},
        // MulDiv(14400, 1, 254) = 56.69 rounds to 57.
        MappingCase{"TwipsRoundsTheExtent", platform::MM_TWIPS, {127, 1}, {}, {}, {}, identity, {720, 57}, 3.6f, 878,
                    300.0f / 7200, 300.0f / 57},
        // The device context keeps MM_ISOTROPIC's extents isotropic; the mapping takes them.
        MappingCase{"IsotropicAsGiven", platform::MM_ISOTROPIC, {1000, 2000}, {500, 500}, {100, 200}, {10, 20},
                    identity, {300, 600}, 13.2f, 827.6f, 0.5f, 0.25f},
        MappingCase{"Anisotropic", platform::MM_ANISOTROPIC, {1000, 2000}, {500, 500}, {100, 200}, {10, 20},
                    identity, {300, 600}, 13.2f, 827.6f, 0.5f, 0.25f},
        // The world transform comes first: its offset of 100 is halved by the extents, and the
        // window origin is taken off the page point: (0 + 100 − 100) / 2 + 10.
        MappingCase{"WorldBeforeWindow", platform::MM_ANISOTROPIC, {1000, 1000}, {500, 500}, {100, 0}, {10, 0},
                    {1, 0, 0, 1, 100, 0}, {0, 0}, 1.2f, 842, 0.5f, 0.5f},
        MappingCase{"UnknownModeAsAnisotropic", 0, {1000, 2000}, {500, 500}, {100, 200}, {10, 20}, identity,
                    {300, 600}, 13.2f, 827.6f, 0.5f, 0.25f},
        // A window extent of 0 divides as 1; the factors stay 1.0.
        MappingCase{"ZeroWindowExtent", platform::MM_ANISOTROPIC, {0, 0}, {500, 400}, {}, {}, identity, {2, 3}, 120,
                    698, 1, 1}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(PdfMetaGeometry, ExtentsDoNotOverflow32Bits)
{
    TPdfMetaGeometry g = lentorDevice();
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    g.SetMapping(platform::MM_HIMETRIC, {big, big}, {}, {}, {}, identity);
    EXPECT_EQ(g.WinSizeCx(), std::int64_t{big} * 100);
    EXPECT_GT(g.FactorX(), 0);
    g.SetMapping(platform::MM_TWIPS, {big, 1}, {}, {}, {}, identity);
    EXPECT_EQ(g.WinSizeCx(), 121747104397);
}

TEST(PdfMetaGeometry, RectangleToPoints)
{
    TPdfMetaGeometry g = lentorDevice();
    g.SetMapping(platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, identity);
    const qelpdf::TPdfRect normalized = g.RectToPdfRect({0, 0, 100, 50}, true);
    EXPECT_NEAR(normalized.Left, 0, 1e-4);
    EXPECT_NEAR(normalized.Right, 11.88, 1e-4);
    EXPECT_NEAR(normalized.Top, 836.12, 1e-3);
    EXPECT_NEAR(normalized.Bottom, 842, 1e-4);
    const qelpdf::TPdfRect raw = g.RectToPdfRect({0, 0, 100, 50}, false);
    EXPECT_NEAR(raw.Top, 842, 1e-4);
    EXPECT_NEAR(raw.Bottom, 836.12, 1e-3);
    const qelpdf::TPdfBox box = qelpdf::PdfRectToBox(normalized);
    EXPECT_NEAR(box.Width, 11.88, 1e-4);
    EXPECT_NEAR(box.Height, 5.88, 1e-3);

    EXPECT_NEAR(g.RoundRectCornerX(100), 12, 1e-4);
    EXPECT_NEAR(g.RoundRectCornerY(100), -12, 1e-4);

    // A bitmap's destination covers its units whole.
    const qelpdf::TPdfRect area = g.AreaToPdfRect({0, 50, 100, 0});
    EXPECT_NEAR(area.Left, 0, 1e-4);
    EXPECT_NEAR(area.Right, 12, 1e-4);
    EXPECT_NEAR(area.Top, 836, 1e-3);
    EXPECT_NEAR(area.Bottom, 842, 1e-4);
}

// A quarter turn takes (x, y) to (−y, x): the rectangles become the bounds of their turned
// corners, the axes keep their lengths.
TEST(PdfMetaGeometry, TurningTransform)
{
    TPdfMetaGeometry g = lentorDevice();
    g.SetMapping(platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, {0, 1, -1, 0, 0, 0});
    EXPECT_TRUE(g.Turns());
    const qelpdf::TPdfRect r = g.RectToPdfRect({0, 0, 100, 50}, true);
    EXPECT_NEAR(r.Left, -5.88, 1e-3);
    EXPECT_NEAR(r.Right, 0, 1e-4);
    EXPECT_NEAR(r.Top, 830.12, 1e-3);
    EXPECT_NEAR(r.Bottom, 842, 1e-4);
    const qelpdf::TPdfRect area = g.AreaToPdfRect({0, 0, 100, 50});
    EXPECT_NEAR(area.Left, -6, 1e-4);
    EXPECT_NEAR(area.Top, 830, 1e-3);
    const qelpdf::TPdfPoint along = g.VectorToPdf(1, 0);
    EXPECT_NEAR(along.X, 0, 1e-6);
    EXPECT_NEAR(along.Y, -0.12, 1e-6);
    EXPECT_FLOAT_EQ(g.WorldFactorX(), 1);
    EXPECT_FLOAT_EQ(g.WorldFactorY(), 1);

    g.SetMapping(platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, {-1, 0, 0, 2, 0, 0});
    EXPECT_FALSE(g.Turns());
    EXPECT_FLOAT_EQ(g.WorldFactorX(), -1);
    EXPECT_FLOAT_EQ(g.WorldFactorY(), 2);
}

struct IsotropicCase {
    const char* name;
    TSize win;
    TSize view;
    TSize pixels;
    TSize micrometres;
    TSize expected;
};

void PrintTo(const IsotropicCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfMetaIsotropic : public testing::TestWithParam<IsotropicCase> {};

TEST_P(PdfMetaIsotropic, ShrinksTheLargerUnit)
{
    const IsotropicCase& c = GetParam();
    const TSize v = qelpdf::IsotropicViewport(c.win, c.view, c.pixels, c.micrometres);
    EXPECT_EQ(v.cx, c.expected.cx);
    EXPECT_EQ(v.cy, c.expected.cy);
}

// A device of one pixel a millimetre unless said otherwise; the unit sizes in micrometres
// are |viewport × micrometres / (pixels × window)| per axis.
constexpr TSize kPixels{595, 842};
constexpr TSize kMicrometres{595000, 842000};

INSTANTIATE_TEST_SUITE_P(Extents, PdfMetaIsotropic,
    testing::Values(
        // Units of 595 and 842: the height shrinks to 595.
        IsotropicCase{"TallerViewport", {1000, 1000}, {595, 842}, kPixels, kMicrometres, {595, 595}},
        IsotropicCase{"KeepsTheSign", {1000, 1000}, {595, -842}, kPixels, kMicrometres, {595, -595}},
        IsotropicCase{"WiderViewport", {1000, -1000}, {842, 595}, kPixels, kMicrometres, {595, 595}},
        IsotropicCase{"EqualUnitsStay", {10, 20}, {30, 60}, kPixels, kMicrometres, {30, 60}},
        // Pixels of 1 mm across and 0.5 mm down: 100 and 200 pixels are both 100 mm.
        IsotropicCase{"PhysicalUnits", {100, 100}, {100, 200}, {100, 200}, {100000, 100000}, {100, 200}},
        // 5 × 10^-6 rounds to 0, which becomes 1 with the extent's sign.
        IsotropicCase{"NeverZero", {1, 1000000}, {-5, 5}, kPixels, kMicrometres, {-1, 5}},
        IsotropicCase{"UnknownDeviceHasSquarePixels", {10, 10}, {30, 20}, {}, {}, {20, 20}},
        IsotropicCase{"ZeroWindowKeeps", {0, 10}, {30, 20}, kPixels, kMicrometres, {30, 20}}),
    [](const testing::TestParamInfo<IsotropicCase>& info) { return info.param.name; });

TEST(PdfMetaGeometry, DeviceOffsetsAndScale)
{
    TPdfMetaGeometry g;
    g.SetDevice(0.24f, 0.12f, 5, 7, 842, [] { return TPoint{300, 300}; });
    g.SetMapping(platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, identity);
    const qelpdf::TPdfPoint p = g.IntToPdf({100, 100});
    EXPECT_NEAR(p.X, 29, 1e-4);
    EXPECT_NEAR(p.Y, 842 - 7 - 12, 1e-4);
    EXPECT_NEAR(g.ToPdf(0.5f, 0).X, 5.12f, 1e-4);
}

TEST(PdfMetaGeometry, NormalizeSwapsReversedEdges)
{
    qelpdf::TRect r{10, 20, 5, 8};
    qelpdf::NormalizeRect(r);
    EXPECT_EQ(r.Left, 5);
    EXPECT_EQ(r.Top, 8);
    EXPECT_EQ(r.Right, 10);
    EXPECT_EQ(r.Bottom, 20);
    qelpdf::TPdfRect p{3, 9, 1, 2};
    qelpdf::NormalizePdfRect(p);
    EXPECT_EQ(p.Left, 1);
    EXPECT_EQ(p.Top, 2);
    EXPECT_EQ(p.Right, 3);
    EXPECT_EQ(p.Bottom, 9);
}

struct XFormCase {
    const char* name;
    TXForm current;
    TXForm custom;
    std::uint32_t mode;
    TXForm expected;
};

void PrintTo(const XFormCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfMetaWorldTransform : public testing::TestWithParam<XFormCase> {};

TEST_P(PdfMetaWorldTransform, ModifiesByMode)
{
    const XFormCase& c = GetParam();
    const TXForm r = qelpdf::ModifyWorldTransform(c.current, c.custom, c.mode);
    EXPECT_FLOAT_EQ(r.eM11, c.expected.eM11);
    EXPECT_FLOAT_EQ(r.eM12, c.expected.eM12);
    EXPECT_FLOAT_EQ(r.eM21, c.expected.eM21);
    EXPECT_FLOAT_EQ(r.eM22, c.expected.eM22);
    EXPECT_FLOAT_EQ(r.eDx, c.expected.eDx);
    EXPECT_FLOAT_EQ(r.eDy, c.expected.eDy);
}

constexpr TXForm scale2{2, 0, 0, 2, 0, 0};
constexpr TXForm move1020{1, 0, 0, 1, 10, 20};
constexpr TXForm quarterTurn{0, 1, -1, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(Modes, PdfMetaWorldTransform,
    testing::Values(
        XFormCase{"LeftMultiplyTranslationOnIdentity", identity, move1020, platform::MWT_LEFTMULTIPLY, move1020},
        // Custom first: the translation is scaled by the current transform.
        XFormCase{"LeftMultiplyAppliesCustomFirst", scale2, move1020, platform::MWT_LEFTMULTIPLY,
                  {2, 0, 0, 2, 20, 40}},
        XFormCase{"RightMultiplyAppliesCustomLast", scale2, move1020, platform::MWT_RIGHTMULTIPLY,
                  {2, 0, 0, 2, 10, 20}},
        XFormCase{"RotationKeepsItsTerms", move1020, quarterTurn, platform::MWT_RIGHTMULTIPLY, {0, 1, -1, 0, -20, 10}},
        XFormCase{"Identity", move1020, scale2, platform::MWT_IDENTITY, identity},
        XFormCase{"Set", move1020, quarterTurn, platform::MWT_SET, quarterTurn},
        XFormCase{"UnknownModeKeeps", move1020, scale2, 9, move1020}),
    [](const testing::TestParamInfo<XFormCase>& info) { return info.param.name; });

TEST(PdfMetaGeometry, ScaleOffsetOfATransform)
{
    const TXForm x{2, 0.5f, 0.25f, 3, 4, 5};
    const qelpdf::TXFormScaleOffset s = qelpdf::XFormScaleOffset(&x);
    EXPECT_EQ(s.ScaleX, 2);
    EXPECT_EQ(s.ScaleY, 3);
    EXPECT_EQ(s.OffsetX, 4);
    EXPECT_EQ(s.OffsetY, 5);
    const qelpdf::TXFormScaleOffset none = qelpdf::XFormScaleOffset(nullptr);
    EXPECT_EQ(none.ScaleX, 1);
    EXPECT_EQ(none.ScaleY, 1);
    EXPECT_EQ(none.OffsetX, 0);
    EXPECT_EQ(none.OffsetY, 0);
}

struct MulDivCase {
    std::int32_t a, b, c;
    std::int64_t result;
};

TEST(PdfMetaGeometry, MulDivRoundsHalfAwayFromZero)
{
    const MulDivCase cases[] = {
        {1000, 127, 254, 500},
        {14400, 1, 254, 57},
        {1, 3, 2, 2},
        {-1, 3, 2, -2},
        {1, -3, -2, 2},
        {1, 1, 3, 0},
        {7, 1, 0, -1},
        {std::numeric_limits<std::int32_t>::max(), 14400, 254, 121747104397},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(qelpdf::MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

} // namespace
