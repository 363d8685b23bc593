#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/ReportTemplate.h"

namespace platform {

// Prepared pages hold everything in page units: pixels at 96 dpi (1/96 inch), measured from
// the paper's top left corner.
inline constexpr double pageUnitsPerMm = 96.0 / 25.4;

struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const PageRect&, const PageRect&) = default;
};

struct PagePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// Text set in its box: broken into lines as textLines breaks it (paragraphs at "\n", lines also
// at U+2028 and, with word wrap, at the box's width); aligned in the box, a justified line but
// the last of a paragraph reaching from edge to edge, and clipped to it. Text turned a quarter
// or half is set in the box turned with it about its centre; at any other angle its lines,
// broken only at "\n", are aligned among themselves and turned about the box's centre as a
// block centred there.
struct TextRun {
    PageRect box;
    std::string text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    // The text is HTML of the tags b, i, u, sub, sup, font color and br, with entities.
    bool html = false;
    // Degrees counter-clockwise, from 0 to 359.
    int rotation = 0;
    // Pixels between one line's descent and the next line's ascent; none: the font's own
    // spacing.
    std::optional<double> lineSpacing = std::nullopt;
};

struct PageLine {
    PagePoint from;
    PagePoint to;
    double width = 1;
    Color color;
    LineStyle style = LineStyle::Solid;
};

// A filled and/or outlined shape in its box (a rectangle for a memo's fill).
struct PageShape {
    PageRect box;
    ShapeKind shape = ShapeKind::Rectangle;
    std::optional<Color> fill;
    // No outline when the width is 0.
    double penWidth = 0;
    Color penColor;
    // Drawn over the fill, within the shape, from the box's top left corner.
    Hatch hatch;
};

struct PagePicture {
    PageRect box;
    // The bytes of an image file, shared by the prints of the same bytes in a prepared report.
    std::shared_ptr<const std::string> image;
    bool stretched = true;
    bool keepAspectRatio = true;
    bool center = false;
};

// A box filled from `begin` to `end`: across it (left to right), down it, or from both edges
// to its middle.
struct PageGradient {
    PageRect box;
    Color begin;
    Color end;
    bool vertical = false;
    bool toMiddle = false;
};

// A circle of a barcode: a disc when its line has no width, else a ring.
struct PageCircle {
    PagePoint centre;
    double diameter = 0;
    double width = 0;
    // Drawn in the barcode's background rather than its colour.
    bool background = false;
};

// The bars and modules of a barcode as filled boxes, and the hexagons and circles of a
// MaxiCode, in the colour.
struct PageBarcode {
    std::vector<PageRect> bars;
    // The corners of each hexagon, in order.
    std::vector<std::vector<PagePoint>> hexagons;
    std::vector<PageCircle> circles;
    Color color;
    Color background = Color::fromBgr(0xFFFFFF);
};

// The mark of a check box in its box, in the colour; Empty draws nothing.
enum class CheckMark { Empty, Cross, Check, LineCross, Plus, Minus };

struct PageCheckMark {
    PageRect box;
    CheckMark mark = CheckMark::Empty;
    Color color;
};

using PageItem = std::variant<TextRun, PageLine, PageShape, PagePicture, PageGradient, PageBarcode, PageCheckMark>;

// One sheet: its paper size and its items in drawing order.
struct PreparedPage {
    double width = 0;
    double height = 0;
    std::vector<PageItem> items;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
};

} // namespace platform
