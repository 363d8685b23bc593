#include "Knihovny/QelPDF/PdfMetaArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

namespace {

using qelpdf::TArcKind;
using qelpdf::tcaRes;
using qelpdf::teaDrawArray;

constexpr double pi = std::numbers::pi;

// The point of a cubic Bézier curve from p0 at t.
qelpdf::TArcPoint bezier(qelpdf::TArcPoint p0, const qelpdf::teaDrawtype& c, double t)
{
    const double u = 1 - t;
    const auto mix = [&](double a, double b, double d, double e) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * d + t * t * t * e;
    };
    return {static_cast<float>(mix(p0.X, c.pts[0].X, c.pts[1].X, c.pts[2].X)),
            static_cast<float>(mix(p0.Y, c.pts[0].Y, c.pts[1].Y, c.pts[2].Y))};
}

// The distance of a point from the ellipse with centre (cx, cy) and radii rx, ry, by a fine
// search over the ellipse's parametric angle.
double distanceToEllipse(qelpdf::TArcPoint p, double cx, double cy, double rx, double ry)
{
    const double guess = std::atan2((p.Y - cy) / ry, (p.X - cx) / rx);
    double best = 1e300;
    for (int i = -2000; i <= 2000; ++i) {
        const double eta = guess + i * 1e-5;
        best = std::min(best, std::hypot(p.X - (cx + rx * std::cos(eta)), p.Y - (cy + ry * std::sin(eta))));
    }
    return best;
}

// The largest distance of the drawn curves from the true ellipse, sampled along each curve.
double largestDeviation(const teaDrawArray& items, double cx, double cy, double rx, double ry)
{
    double largest = 0;
    qelpdf::TArcPoint start{};
    for (const qelpdf::teaDrawtype& item : items) {
        if (item.res == tcaRes::caCurve) {
            for (int i = 0; i <= 32; ++i)
                largest = std::max(largest, distanceToEllipse(bezier(start, item, i / 32.0), cx, cy, rx, ry));
            start = item.pts[2];
        } else if (item.res == tcaRes::caMoveto) {
            start = item.pts[0];
        }
    }
    return largest;
}

std::size_t curves(const teaDrawArray& items)
{
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.res == tcaRes::caCurve; }));
}

TEST(PdfMetaArc, CircleErrorEstimates)
{
    // A box of 100 units: radius 49.5. Quarter turns fail, eighths pass.
    EXPECT_NEAR(qelpdf::ArcSegmentError(49.5, 49.5, 0, pi / 2), 4.4, 0.05);
    EXPECT_NEAR(qelpdf::ArcSegmentError(49.5, 49.5, 0, pi / 4), 0.002, 0.0005);
}

TEST(PdfMetaArc, FullCircleIsSixteenCurvesWithinHalfAUnit)
{
    teaDrawArray items;
    ASSERT_TRUE(qelpdf::ArcToBeziers(500, 500, 100, 100, 600, 500, 600, 500, false, TArcKind::Arc, items));
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0].res, tcaRes::caMoveto);
    EXPECT_EQ(curves(items), 16u);
    // The curves close the circle: the last ends where the first began.
    EXPECT_NEAR(items.back().pts[2].X, items[0].pts[0].X, 1e-3);
    EXPECT_NEAR(items.back().pts[2].Y, items[0].pts[0].Y, 1e-3);
    EXPECT_LE(largestDeviation(items, 500, 500, 49.5, 49.5), 0.5);
}

// Ellipses of both coefficient tables (axis ratio below and above 0.25), whole and partial:
// every sampled point of the curves lies within half a unit of the true ellipse.
struct EllipseCase {
    const char* name;
    std::int32_t w, h;
    double startAngle, endAngle;
};

void PrintTo(const EllipseCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfMetaArcAccuracy : public testing::TestWithParam<EllipseCase> {};

TEST_P(PdfMetaArcAccuracy, StaysWithinHalfAUnit)
{
    const EllipseCase& c = GetParam();
    const double rx = (c.w - 1) / 2.0;
    const double ry = (c.h - 1) / 2.0;
    const auto x = [&](double a) { return static_cast<std::int32_t>(std::lround(1000 + 1000 * std::cos(a))); };
    const auto y = [&](double a) { return static_cast<std::int32_t>(std::lround(1000 + 1000 * std::sin(a))); };
    teaDrawArray items;
    ASSERT_TRUE(qelpdf::ArcToBeziers(1000, 1000, c.w, c.h, x(c.startAngle), y(c.startAngle), x(c.endAngle),
                                     y(c.endAngle), false, TArcKind::Arc, items));
    EXPECT_GE(curves(items), 2u);
    EXPECT_LE(largestDeviation(items, 1000, 1000, rx, ry), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Ellipses, PdfMetaArcAccuracy,
    testing::Values(EllipseCase{"LargeCircle", 2001, 2001, 0, 0},
                    EllipseCase{"FlatEllipse", 2001, 201, 0, 0},
                    EllipseCase{"VeryFlatEllipse", 4001, 101, 0, 0},
                    EllipseCase{"TallEllipse", 301, 1201, 0, 0},
                    EllipseCase{"ThreeQuarters", 801, 401, 0.3, 1.2},
                    EllipseCase{"SmallSlice", 1001, 1001, 0.1, 0.2}),
    [](const testing::TestParamInfo<EllipseCase>& info) { return info.param.name; });

// Counterclockwise arcs run from the end point's angle to the start point's, clockwise ones
// from the start's to the end's; in y-down logical units the half circle from (r, 0) to
// (−r, 0) then lies above or below the centre.
TEST(PdfMetaArc, DirectionChoosesTheHalf)
{
    teaDrawArray ccw;
    ASSERT_TRUE(qelpdf::ArcToBeziers(0, 0, 201, 201, 100, 0, -100, 0, false, TArcKind::Arc, ccw));
    EXPECT_NEAR(ccw[0].pts[0].X, -100, 1e-3);
    EXPECT_NEAR(ccw.back().pts[2].X, 100, 1e-3);
    for (const auto& item : ccw)
        EXPECT_LE(item.pts[2].Y, 1e-3);

    teaDrawArray cw;
    ASSERT_TRUE(qelpdf::ArcToBeziers(0, 0, 201, 201, 100, 0, -100, 0, true, TArcKind::Arc, cw));
    EXPECT_NEAR(cw[0].pts[0].X, 100, 1e-3);
    EXPECT_NEAR(cw.back().pts[2].X, -100, 1e-3);
    for (const auto& item : cw)
        EXPECT_GE(item.pts[2].Y, -1e-3);
}

struct KindCase {
    const char* name;
    TArcKind kind;
    bool clockwise;
    std::vector<tcaRes> before;
    std::vector<tcaRes> after;
    // The first point of each step before the curves and of each after them.
    std::vector<qelpdf::TArcPoint> beforePoints;
    std::vector<qelpdf::TArcPoint> afterPoints;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfMetaArcKinds : public testing::TestWithParam<KindCase> {};

// A quarter of the circle of radius 100 around (0, 0): start (100, 0), end (0, 100). Drawn
// counterclockwise the curves run from P1 = (0, 100) to P2 = (100, 0) the long way round;
// clockwise from P1 = (100, 0) to P2 = (0, 100).
TEST_P(PdfMetaArcKinds, StepsAroundTheCurves)
{
    const KindCase& c = GetParam();
    teaDrawArray items;
    ASSERT_TRUE(qelpdf::ArcToBeziers(0, 0, 201, 201, 100, 0, 0, 100, c.clockwise, c.kind, items));
    const std::size_t n = curves(items);
    ASSERT_EQ(items.size(), c.before.size() + n + c.after.size());
    for (std::size_t i = 0; i < c.before.size(); ++i) {
        EXPECT_EQ(items[i].res, c.before[i]) << i;
        EXPECT_NEAR(items[i].pts[0].X, c.beforePoints[i].X, 1e-3) << i;
        EXPECT_NEAR(items[i].pts[0].Y, c.beforePoints[i].Y, 1e-3) << i;
    }
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        const auto& item = items[c.before.size() + n + i];
        EXPECT_EQ(item.res, c.after[i]) << i;
        EXPECT_NEAR(item.pts[0].X, c.afterPoints[i].X, 1e-3) << i;
        EXPECT_NEAR(item.pts[0].Y, c.afterPoints[i].Y, 1e-3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PdfMetaArcKinds,
    testing::Values(
        KindCase{"Arc", TArcKind::Arc, false, {tcaRes::caMoveto}, {}, {{0, 100}}, {}},
        KindCase{"ArcToCounterclockwise", TArcKind::ArcTo, false, {tcaRes::caLine, tcaRes::caMoveto},
                 {tcaRes::caPosition}, {{100, 0}, {0, 100}}, {{0, 100}}},
        KindCase{"ArcToClockwise", TArcKind::ArcTo, true, {tcaRes::caLine, tcaRes::caMoveto}, {tcaRes::caPosition},
                 {{100, 0}, {100, 0}}, {{0, 100}}},
        KindCase{"Pie", TArcKind::Pie, false, {tcaRes::caMoveto, tcaRes::caLine}, {tcaRes::caLine},
                 {{0, 0}, {0, 100}}, {{0, 0}}},
        KindCase{"Chord", TArcKind::Chord, true, {tcaRes::caMoveto}, {tcaRes::caLine}, {{100, 0}}, {{100, 0}}}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(PdfMetaArc, ZeroRadiusDrawsNothing)
{
    teaDrawArray items(3);
    EXPECT_FALSE(qelpdf::ArcToBeziers(10, 10, 1, 50, 0, 0, 5, 5, false, TArcKind::Arc, items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(qelpdf::ArcToBeziers(10, 10, 50, 0, 0, 0, 5, 5, false, TArcKind::Pie, items));
    EXPECT_TRUE(items.empty());
}

} // namespace
