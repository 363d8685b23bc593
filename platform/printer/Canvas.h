#pragma once

#include "platform/gdi/LogFont.h"

#include <string>

namespace platform {

// A point in device units; y grows downwards.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle in device units: left and top inside, right and bottom just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The drawing surface of a page in device units, as a GDI device context offers it to the
// programs: one current font, text placed by its top-left corner, and a pen position for lines.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Horizontal and vertical resolution: device units per inch (LOGPIXELSX, LOGPIXELSY).
    virtual int logPixelsX() const = 0;
    virtual int logPixelsY() const = 0;

    // The clipping rectangle: the printable area; drawing outside it is lost.
    virtual Rect clipRect() const = 0;

    // Makes the font current for the text that follows. The face, height, width, weight,
    // italic, underline and strike-out count; "Courier" and "Courier New" are drawn with the
    // metric-compatible TrueType face Liberation Mono. Raises PrinterError when the face is not
    // installed as a TrueType face; the font before stays current then.
    virtual void setFont(const LogFont& font) = 0;

    // Draws the UTF-8 text in the current font, black on an opaque white background, with the
    // top-left corner of its cell at `topLeft`. The cell is as high as the font's cell height;
    // every character advances by the font's average width (lfWidth when given: the glyphs are
    // stretched horizontally to it). An empty text draws nothing.
    virtual void textOut(Point topLeft, const std::string& text) = 0;

    // Moves the pen position without drawing.
    virtual void moveTo(Point to) = 0;
    // Draws a solid black line one device unit wide from the pen position to `to`, which then
    // becomes the pen position.
    virtual void lineTo(Point to) = 0;
};

} // namespace platform
