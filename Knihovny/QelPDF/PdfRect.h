#pragma once

namespace qelpdf {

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
