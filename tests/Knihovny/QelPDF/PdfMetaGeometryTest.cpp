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
    g.SetDevice(72.0f / 600, 72.0f / 600, 0, 0, 842, TPoint{300, 300});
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
    EXPECT_NEAR(g.IntToPdfX(c.logical.X), c.pdfX, 1e-3);
    EXPECT_NEAR(g.IntToPdfY(c.logical.Y), c.pdfY, 1e-3);
    EXPECT_NEAR(g.FactorX(), c.factorX, 1e-6);
    EXPECT_NEAR(g.FactorY(), c.factorY, 1e-6);
}

constexpr TXForm identity{};

// Expected values worked by hand: view = (logical − window origin) × viewport extent / window
// extent + viewport origin; x = (world factor × view + world offset) × 0.12; y = 842 − the same.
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
        MappingCase{"TextWorldRotationDoesNotMove", platform::MM_TEXT, {1, 1}, {1, 1}, {}, {},
                    {1, 0.5f, -0.5f, 1, 0, 0}, {75, 75}, 9, 833, 1, 1},
        MappingCase{"LoMetric", platform::MM_LOMETRIC, {30, 30}, {}, {}, {}, identity, {100, 100}, 12, 854, 1, 1},
        MappingCase{"HiMetric", platform::MM_HIMETRIC, {3, 6}, {}, {}, {}, identity, {100, 100}, 12, 848, 1, 0.5f},
        MappingCase{"LoEnglish", platform::MM_LOENGLISH, {254, 127}, {}, {}, {}, identity, {100, 100}, 3.6f,
                    849.2f, 0.3f, 0.6f},
        MappingCase{"HiEnglish", platform::MM_HIENGLISH, {254, 254}, {}, {}, {}, identity, {1000, 0}, 3.6f, 842,
                    0.03f, 0.03f},
        // MulDiv(14400, 1, 254) = 56.69 rounds to 57.
        MappingCase{"TwipsRoundsTheExtent", platform::MM_TWIPS, {127, 1}, {}, {}, {}, identity, {720, 57}, 3.6f, 878,
                    300.0f / 7200, 300.0f / 57},
        // Both scales are 0.1, so the height is corrected: Trunc(-300 + 0.5) = -299.
        MappingCase{"Isotropic", platform::MM_ISOTROPIC, {30, 60}, {}, {}, {}, identity, {100, 600}, 12, 877.88f, 1,
                    299.0f / 600},
        MappingCase{"Anisotropic", platform::MM_ANISOTROPIC, {1000, 2000}, {500, 500}, {100, 200}, {10, 20},
                    identity, {300, 600}, 13.2f, 827.6f, 0.5f, 0.25f},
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
    g.SetMapping(platform::MM_ISOTROPIC, {big, big}, {}, {}, {}, identity);
    EXPECT_EQ(g.WinSizeCy(), std::int64_t{big} * 10);
    EXPECT_EQ(g.ViewSizeCy(), -299);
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
}

TEST(PdfMetaGeometry, DeviceOffsetsAndScale)
{
    TPdfMetaGeometry g;
    g.SetDevice(0.24f, 0.12f, 5, 7, 842, TPoint{300, 300});
    g.SetMapping(platform::MM_TEXT, {1, 1}, {1, 1}, {}, {}, identity);
    EXPECT_NEAR(g.IntToPdfX(100), 29, 1e-4);
    EXPECT_NEAR(g.IntToPdfY(100), 842 - 7 - 12, 1e-4);
    EXPECT_NEAR(g.SingleToPdfX(0.5f), 5.12f, 1e-4);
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
