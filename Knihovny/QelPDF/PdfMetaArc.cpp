#include "Knihovny/QelPDF/PdfMetaArc.h"

#include <cmath>
#include <numbers>

namespace qelpdf {

namespace {

using Coefficients = std::array<std::array<double, 4>, 8>;

// The cubic error coefficients of Maisonobe's paper for b/a below 0.25 and for 0.25 to 1:
// four rows for the error's constant part, four for its part that grows with the angle.
constexpr Coefficients lowRatio{{
    {3.85268, -21.229, -0.330434, 0.0127842},
    {-1.61486, 0.706564, 0.225945, 0.263682},
    {-0.910164, 0.388383, 0.00551445, 0.00671814},
    {-0.630184, 0.192402, 0.0098871, 0.0102527},
    {-0.162211, 9.94329, 0.13723, 0.0124084},
    {-0.253135, 0.00187735, 0.0230286, 0.01264},
    {-0.0695069, -0.0437594, 0.0120636, 0.0163087},
    {-0.0328856, -0.00926032, -0.00173573, 0.00527385},
}};

constexpr Coefficients highRatio{{
    {0.0899116, -19.2349, -4.11711, 0.183362},
    {0.138148, -1.45804, 1.32044, 1.38474},
    {0.230903, -0.450262, 0.219963, 0.414038},
    {0.0590565, -0.101062, 0.0430592, 0.0204699},
    {0.0164649, 9.89394, 0.0919496, 0.00760802},
    {0.0191603, -0.0322058, 0.0134667, -0.0825018},
    {0.0156192, -0.017535, 0.00326508, -0.228157},
    {-0.0236752, 0.0405821, -0.0173086, 0.176187},
}};

// The safety factor that turns the best estimate into an upper bound.
constexpr std::array<double, 4> safety{0.001, 4.98, 0.207, 0.0067};

constexpr double maximumError = 0.5;
constexpr int maximumCurves = 1024;

double rational(double x, const std::array<double, 4>& c)
{
    return (x * (x * c[0] + c[1]) + c[2]) / (x + c[3]);
}

struct Ellipse {
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;

    TArcPoint at(double eta) const { return point(cx + rx * std::cos(eta), cy + ry * std::sin(eta)); }
    static TArcPoint point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
};

teaDrawtype step(tcaRes res, TArcPoint p)
{
    teaDrawtype item;
    item.res = res;
    item.pts[0] = p;
    return item;
}

// The number of curves: twice the first n of 1, 2, 4, ... whose n segments all pass, n being
// tested only when a segment spans at most a quarter turn; 1024 when none up to 512 passes.
int curveCount(const Ellipse& e, double eta1, double eta2)
{
    int n = 1;
    bool passed = false;
    while (!passed && n < maximumCurves) {
        const double dEta = (eta2 - eta1) / n;
        if (dEta <= std::numbers::pi / 2) {
            passed = true;
            for (int k = 0; k < n && passed; ++k) {
                const double a = eta1 + k * dEta;
                passed = ArcSegmentError(e.rx, e.ry, a, a + dEta) <= maximumError;
            }
        }
        n *= 2;
    }
    return n;
}

} // namespace

double ArcSegmentError(double rx, double ry, double EtaA, double EtaB)
{
    const double eta = (EtaA + EtaB) / 2;
    const double x = ry / rx;
    const Coefficients& c = x < 0.25 ? lowRatio : highRatio;
    const double cos2 = std::cos(2 * eta);
    const double cos4 = std::cos(4 * eta);
    const double cos6 = std::cos(6 * eta);
    const double e0 =
        rational(x, c[0]) + rational(x, c[1]) * cos2 + rational(x, c[2]) * cos4 + rational(x, c[3]) * cos6;
    const double e1 =
        rational(x, c[4]) + rational(x, c[5]) * cos2 + rational(x, c[6]) * cos4 + rational(x, c[7]) * cos6;
    return rational(x, safety) * rx * std::exp(e0 + e1 * (EtaB - EtaA));
}

bool ArcToBeziers(std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, bool Clockwise, TArcKind Kind, teaDrawArray& Items)
{
    Items.clear();
    const Ellipse e{double(cx), double(cy), (double(w) - 1) / 2, (double(h) - 1) / 2};
    if (!(e.rx > 0) || !(e.ry > 0))
        return false;

    const double start = std::atan2(double(y1) - cy, double(x1) - cx);
    const double end = std::atan2(double(y2) - cy, double(x2) - cx);
    const double lambda1 = Clockwise ? start : end;
    const double lambda2 = Clockwise ? end : start;
    const double eta1 = std::atan2(std::sin(lambda1) / e.ry, std::cos(lambda1) / e.rx);
    double eta2 = std::atan2(std::sin(lambda2) / e.ry, std::cos(lambda2) / e.rx);
    constexpr double turn = 2 * std::numbers::pi;
    eta2 -= turn * std::floor((eta2 - eta1) / turn);
    if (std::fabs(eta2 - eta1) < 1e-12)
        eta2 += turn;
    const TArcPoint p1 = e.at(eta1);
    const TArcPoint p2 = e.at(eta2);
    const TArcPoint centre = Ellipse::point(cx, cy);

    const int n = curveCount(e, eta1, eta2);
    const double dEta = (eta2 - eta1) / n;
    const double t = std::tan(dEta / 2);
    const double alpha = std::sin(dEta) * (std::sqrt(4 + 3 * t * t) - 1) / 3;

    Items.reserve(n + 3);
    switch (Kind) {
    case TArcKind::Arc:
    case TArcKind::Chord: Items.push_back(step(tcaRes::caMoveto, p1)); break;
    case TArcKind::ArcTo:
        Items.push_back(step(tcaRes::caLine, Clockwise ? p1 : p2));
        Items.push_back(step(tcaRes::caMoveto, p1));
        break;
    case TArcKind::Pie:
        Items.push_back(step(tcaRes::caMoveto, centre));
        Items.push_back(step(tcaRes::caLine, p1));
        break;
    }
    double etaA = eta1;
    for (int k = 1; k <= n; ++k) {
        const double etaB = eta1 + k * dEta;
        const double ax = e.cx + e.rx * std::cos(etaA);
        const double ay = e.cy + e.ry * std::sin(etaA);
        const double bx = e.cx + e.rx * std::cos(etaB);
        const double by = e.cy + e.ry * std::sin(etaB);
        teaDrawtype curve;
        curve.res = tcaRes::caCurve;
        curve.pts[0] = Ellipse::point(ax - alpha * e.rx * std::sin(etaA), ay + alpha * e.ry * std::cos(etaA));
        curve.pts[1] = Ellipse::point(bx + alpha * e.rx * std::sin(etaB), by - alpha * e.ry * std::cos(etaB));
        curve.pts[2] = Ellipse::point(bx, by);
        Items.push_back(curve);
        etaA = etaB;
    }
    switch (Kind) {
    case TArcKind::Arc: break;
    case TArcKind::ArcTo: Items.push_back(step(tcaRes::caPosition, Clockwise ? p2 : p1)); break;
    case TArcKind::Pie: Items.push_back(step(tcaRes::caLine, centre)); break;
    case TArcKind::Chord: Items.push_back(step(tcaRes::caLine, p1)); break;
    }
    return Items.size() > 1;
}

} // namespace qelpdf
