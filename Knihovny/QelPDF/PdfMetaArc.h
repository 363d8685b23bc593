#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qelpdf {

// The figure that an elliptical arc record draws: EMR_ARC, EMR_ARCTO, EMR_PIE, EMR_CHORD.
enum class TArcKind : std::uint8_t {
    Arc = 0,
    ArcTo = 1,
    Pie = 3,
    Chord = 4,
};

// One drawing step of an arc, in logical coordinates: a move, a line or a cubic Bézier curve
// (two control points and the end), or the current position after an arc-to.
enum class tcaRes : std::uint8_t { caMoveto, caLine, caCurve, caPosition };

struct TArcPoint {
    float X = 0;
    float Y = 0;
};

struct teaDrawtype {
    tcaRes res = tcaRes::caMoveto;
    // caCurve uses all three, the other steps only the first.
    std::array<TArcPoint, 3> pts{};
};

using teaDrawArray = std::vector<teaDrawtype>;

// The arc of the ellipse centred on (cx, cy) in a box w × h, from the angle of (x1, y1) to
// that of (x2, y2), counterclockwise unless Clockwise, as cubic Bézier curves after
// L. Maisonobe's error-bounded method (2003): the fewest curves, a power of two from 2 to
// 1024, whose estimated error stays at most half a unit. Equal start and end angles draw the
// whole ellipse. Items get the steps of the kind (arc: move, curves; arc-to: line to the
// start, move, curves, position at the end; pie: move to the centre, line, curves, line
// back to the centre; chord: move, curves, line back to the first point). Gives whether
// anything is drawn; a box of width or height 1 or less (a radius of 0) draws nothing.
bool ArcToBeziers(std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, bool Clockwise, TArcKind Kind, teaDrawArray& Items);

// The estimated distance between the ellipse with radii rx and ry (rx > 0) from parametric
// angle EtaA to EtaB and its cubic Bézier approximation, an upper bound.
double ArcSegmentError(double rx, double ry, double EtaA, double EtaB);

} // namespace qelpdf
