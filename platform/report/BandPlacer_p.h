#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class BandTotals;
class ExpressionEvaluator;
class SheetFlow;

// Places bands and their objects on the current sheet of the SheetFlow as prepared items:
// memos with their evaluated texts, highlights, fills, frames and shadows, lines, shapes,
// pictures and gradients.
class BandPlacer {
public:
    BandPlacer(ExpressionEvaluator& evaluator, SheetFlow& flow) : evaluator_(evaluator), flow_(flow) {}

    // The totals that the bands' aggregates read, kept as the bands are placed.
    void setTotals(BandTotals* totals) { totals_ = totals; }
    BandTotals& totals() const { return *totals_; }

    // Places the band's objects at the current position from `left`.
    void place(const ReportBand& band, double left);
    // Places the band and its children at the current position from `left`, with no page break.
    void placeChain(const ReportBand& band, double left);
    // The bands of the overlay at the top margin of the current sheet.
    void placeOverlay();
    // Adds the object placed from the origin.
    void addObject(const ReportObject& object, double left, double top);
    // Adds the memo at the place with the text.
    void addMemo(const MemoObject& memo, double x, double y, const std::string& text);
    std::string memoText(const MemoObject& memo) const;

private:
    void add(const MemoObject& memo, double x, double y);
    void add(const LineObject& line, double x, double y);
    void add(const ShapeObject& shape, double x, double y);
    void add(const PictureObject& picture, double x, double y);
    void add(const GradientObject& gradient, double x, double y);
    void add(const BarcodeObject& barcode, double x, double y);
    void add(const CheckBoxObject& checkBox, double x, double y);
    // Its page's bands print at its place (Layouter::printSubreports).
    void add(const SubreportObject&, double, double) {}

    // Makes the memo as wide as its text, its left edge, right edge or centre staying where the
    // memo is aligned; the memo's new left edge.
    static double fitToText(MemoObject& memo, const std::string& text, double x);
    // Adds the frame's shadow in the strips at the right and the bottom of the object's box;
    // returns the box left for the object itself.
    PageRect addShadow(const Frame& frame, const PageRect& box);
    // Adds the sides of the frame around the box, each in its own colour, style and width
    // where it has them.
    void addFrame(const Frame& f, const PageRect& box);

    // The picture's bytes, one copy for every print of the same bytes.
    std::shared_ptr<const std::string> sharedPicture(std::string_view bytes);

    ExpressionEvaluator& evaluator_;
    SheetFlow& flow_;
    BandTotals* totals_ = nullptr;
    // Keyed by the bytes they hold.
    std::unordered_map<std::string_view, std::shared_ptr<const std::string>> pictures_;
};

} // namespace platform
