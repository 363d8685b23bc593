#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportTemplate.h"

namespace platform {

// A barcode symbol measured in modules from its top left corner, without quiet zones: its
// bars and modules as boxes, a MaxiCode's hexagons and bull's eye, and the human-readable
// text of a linear symbol (with the check digits it shows).
class BarcodeSymbol {
public:
    struct Box {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };
    // A hexagon of the diameter about its centre, a corner up (turned 90: a side up).
    struct Hexagon {
        double x = 0;
        double y = 0;
        double diameter = 0;
        bool turned = false;
    };
    // A disc when width is 0, else a ring; in the background colour when marked so.
    struct Circle {
        double x = 0;
        double y = 0;
        double diameter = 0;
        double width = 0;
        bool background = false;
    };

    // The symbol of the data (UTF-8) in the object's symbology with its check digit, error
    // level and size settings; a linear symbol's bars are one module tall. None when the
    // data cannot be encoded so (characters or length the symbology does not take, a wrong
    // check digit, too much data for the size).
    static std::optional<BarcodeSymbol> encode(const BarcodeObject& settings, std::string_view data);

    // Whether the symbology is one of the two-dimensional ones, drawn with square modules.
    static bool twoDimensional(BarcodeType type);

    double width() const { return width_; }
    double height() const { return height_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Hexagon>& hexagons() const { return hexagons_; }
    const std::vector<Circle>& circles() const { return circles_; }
    const std::string& text() const { return text_; }

private:
    double width_ = 0;
    double height_ = 0;
    std::vector<Box> boxes_;
    std::vector<Hexagon> hexagons_;
    std::vector<Circle> circles_;
    std::string text_;
};

} // namespace platform
