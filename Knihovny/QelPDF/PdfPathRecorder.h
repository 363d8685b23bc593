#pragma once

#include "Knihovny/QelPDF/PdfCanvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qelpdf {

// One path operator in PDF points with its operands, as the canvas takes it.
struct TPdfPathOp {
    enum Kind : std::uint8_t { MoveTo, LineTo, CurveTo, Rectangle, Ellipse, RoundRect, Closepath };
    Kind Op = MoveTo;
    std::array<float, 6> V{};
    bool operator==(const TPdfPathOp&) const = default;
};

// Writes the path operators of a metafile's drawing on the canvas and keeps those written
// while a path bracket is open, so that the bracket's path can be written again as a clip.
class TPdfPathRecorder {
public:
    explicit TPdfPathRecorder(TPdfCanvas& ACanvas);

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    void Rectangle(float x, float y, float width, float height);
    void Ellipse(float x, float y, float width, float height);
    void RoundRect(float x1, float y1, float x2, float y2, float cx, float cy);
    void Closepath();

    // Opens a bracket; the path kept before it is forgotten.
    void Begin();
    // Closes the bracket; its path is kept until it is taken or forgotten.
    void End();
    void Forget();
    // The kept path, forgotten here.
    std::vector<TPdfPathOp> Take();
    // Writes a kept path on the canvas.
    void Replay(const std::vector<TPdfPathOp>& Ops) const;

private:
    void Keep(TPdfPathOp::Kind Op, const std::array<float, 6>& V);

    TPdfCanvas& Canvas;
    bool fOpen = false;
    std::vector<TPdfPathOp> fPath;
};

} // namespace qelpdf
