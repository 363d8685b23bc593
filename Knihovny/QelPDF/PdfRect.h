#pragma once

#include <cstdint>

namespace qelpdf {

// Integer shapes of metafile records, in logical units.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

struct TSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// A rectangle in PDF points by its edges, y growing upwards.
struct TPdfRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// A rectangle in PDF points by its corner and extent, y growing upwards.
struct TPdfBox {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

} // namespace qelpdf
