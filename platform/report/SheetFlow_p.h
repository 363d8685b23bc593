#pragma once

#include <compare>
#include <cstddef>
#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class BandPlacer;
class ExpressionEvaluator;
struct PagePlan;

// The sheets and columns that the bands of a template page go down: where the bands go on,
// how wide and from where across, where a sheet or column ends, and the page numbers of the
// current sheet. The bands at the edges of sheets and columns (title, page and column headers
// and footers, overlay) are placed through the BandPlacer.
class SheetFlow {
public:
    // Further than any sheet reaches.
    static constexpr double unlimited = 1e9;

    // Where the bands go on: a sheet (an index of the prepared pages), a column of the page's
    // columns and a height from the paper's top.
    struct Position {
        std::size_t sheet = 0;
        int column = 0;
        double y = 0;

        friend auto operator<=>(const Position&, const Position&) = default;
    };

    // What a sheet of the page being laid out holds so far: where its columns start (below the
    // page header) and where their bands start (below the column header), how many columns
    // have been started, and how far down and right anything reaches.
    struct Sheet {
        double columnTop = 0;
        double bodyTop = 0;
        int columnsStarted = 0;
        double bottom = 0;
        double right = 0;
    };

    // A subreport's bands: how far right of the column they start and how wide they are (0:
    // the column's width).
    struct Lane {
        double shift = 0;
        double width = 0;
    };

    // What measuring a block leaves to be put back.
    struct Mark {
        std::size_t itemCount = 0;
        double top = 0;
        Sheet sheet;
        double limit = 0;
    };

    // `groupStarts`: the sheets (from 1) on which groups that number their pages anew start.
    SheetFlow(ExpressionEvaluator& evaluator, BandPlacer& placer, int totalPages, std::vector<int> groupStarts);

    // The page whose sheets are laid out from now.
    void setPlan(const PagePlan& plan) { plan_ = &plan; }
    const PagePlan& plan() const { return *plan_; }

    PreparedReport takeResult() { return std::move(result_); }
    std::size_t sheetCount() const { return result_.pages.size(); }
    // The items of the current sheet.
    std::vector<PageItem>& items() { return result_.pages[sheet_].items; }

    Position position() const { return {sheet_, column_, y_}; }
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    double bodyTop() const { return bodyTop_; }
    double limit() const { return limit_; }
    bool measuring() const { return measuring_; }

    // Goes back or on to a place on a sheet laid out already.
    void moveTo(const Position& to);
    // Makes the sheet current for what prints on top of its bands.
    void goToSheet(std::size_t sheet);

    Lane setLane(Lane lane);

    // The width that the bands printed now have: a subreport's or a column's.
    double flowWidth() const { return lane_.width > 0 ? lane_.width : columnWidth(); }
    double columnLeft(int column) const;
    // Where the band's objects are placed from across the sheet.
    double bandLeft(const ReportBand& band, bool wide) const;

    // Starts a new sheet: the objects on the page and the overlay beneath, the title on the
    // page's first sheet, the page header and the first column. Returns where the title is
    // placed.
    Position startSheet(bool firstOfPage);
    // Ends the last sheet: the column footer below each column started on it and the page
    // footer, at the bottom margin or, on an endless page, right below what the sheet holds;
    // an endless page's sheet then ends there, or right of what it holds.
    void finishSheet();
    // Goes on below everything that the columns of the current sheet hold, across the page.
    void belowColumns();

    // Goes on in the next column, or on the next sheet for a band across the page or one that
    // asks so.
    void breakFlow(const ReportBand& band, bool wide);
    // Goes on in the next column or sheet before a band of the height that does not fit or asks
    // for a new sheet, unless nothing is in the column below its headers yet or a kept block
    // is measured.
    void breakBefore(const ReportBand& band, double height, bool wide);
    // Goes on at the top of the next column, or of the next sheet after the last column.
    void nextColumn();

    // The sheet holds something down to the current position.
    void reached();
    // The sheet holds something up to the right edge.
    void reachedRight(double right);

    // The height that the bands have in a column of a sheet but the first: between the page
    // header with the column header and the footers.
    double emptySheetRoom() const;

    // From now the bands are laid out with no page breaks, to be measured.
    Mark startMeasuring();
    // Takes away what was laid out since the mark and goes back there; how far down it reached.
    double endMeasuring(const Mark& mark);

private:
    double mm(double value) const { return value * pageUnitsPerMm; }

    // The width of a column of the page's columns.
    double columnWidth() const;
    // The page numbers of the current sheet, Page and TotalPages counting the sheets of the
    // group that numbers its pages anew from a sheet up to this one.
    void setPageNumbers();
    // The height kept at the bottom of every sheet for the column footer and the page footer.
    double footerRoom() const;
    // Starts the current column of the current sheet: its column header when the column has not
    // been started yet.
    void startColumn();
    // Goes on at the top of the next sheet's first column: one laid out already (while side by
    // side subreports print) or a new one.
    void nextSheet();
    // Page headers and footers may leave out the report's first or last sheet; the last one is
    // known once the pages are counted.
    bool printsOnThisSheet(const ReportBand& band) const;

    ExpressionEvaluator& evaluator_;
    BandPlacer& placer_;
    const int totalPages_;
    const std::vector<int> knownGroupStarts_;
    const PagePlan* plan_ = nullptr;
    PreparedReport result_;
    std::vector<Sheet> sheets_;
    std::size_t sheet_ = 0;
    int column_ = 0;
    Lane lane_;
    double y_ = 0;
    double bodyTop_ = 0;
    double limit_ = 0;
    // A kept block is laid out to be measured: no page breaks.
    bool measuring_ = false;
};

} // namespace platform
