#pragma once

#include "platform/printer/Canvas.h"

#include <QRawFont>

class QPainter;

namespace platform {

// Where a font's text goes in its cell, in device units, as GDI places it: the character
// height is the cell height scaled by unitsPerEm / (usWinAscent + usWinDescent), and a given
// average width stretches the glyphs horizontally so that the face's xAvgCharWidth becomes it.
struct CellFont {
    double emHeight = 0;   // character height
    double cellHeight = 0; // usWinAscent + usWinDescent at that height
    double ascent = 0;     // from the cell's top to the baseline
    double advance = 0;    // of every character
    double stretch = 1;    // horizontal scale of the glyphs
};

// The metrics of a TrueType face that GDI places text by, in font units.
struct FaceMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    int averageWidth = 0;
};

// The cell of `font` (its lfHeight not 0) in a face with these metrics.
CellFont cellFont(const LogFont& font, const FaceMetrics& face);

// The installed family that draws a face name: Liberation Mono for "Courier" and
// "Courier New", any other name as it stands.
std::u16string trueTypeFamily(const std::u16string& face);

// A Canvas that paints with a QPainter already begun on its device, whose origin is the
// corner of the clipping rectangle.
class QtCanvas final : public Canvas {
public:
    QtCanvas(QPainter& painter, int logPixelsX, int logPixelsY, Rect clip);

    int logPixelsX() const override { return logPixelsX_; }
    int logPixelsY() const override { return logPixelsY_; }
    Rect clipRect() const override { return clip_; }
    void setFont(const LogFont& font) override;
    void textOut(Point topLeft, const std::string& text) override;
    void moveTo(Point to) override;
    void lineTo(Point to) override;

private:
    QPainter& painter_;
    int logPixelsX_;
    int logPixelsY_;
    Rect clip_;
    QRawFont font_;
    CellFont cell_;
    bool underline_ = false;
    bool strikeOut_ = false;
    Point pen_;
};

} // namespace platform
