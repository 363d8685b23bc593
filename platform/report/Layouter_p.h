#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/DateTime.h"
#include "platform/report/BandPlacer_p.h"
#include "platform/report/BandStretcher_p.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/PagePlan_p.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/SheetFlow_p.h"

namespace platform {

class DataLinks;

// Lays a template out once (layoutReport): the pages of the template one after another, the
// data bands over their rows with their headers, footers, groups and details, kept blocks and
// subreports, down the sheets and columns of a SheetFlow.
class Layouter {
public:
    // `groupStarts`: the sheets (from 1) on which groups that number their pages anew start.
    Layouter(const DataLinks& links, DateTime now, int totalPages, std::vector<int> groupStarts = {});

    // The sheets (from 1) on which the groups that number their pages anew started, in order.
    std::vector<int> groupStarts() const;

    PreparedReport run(const ReportTemplate& report);

private:
    // Where the rows of a data band have got to: the row of a band without a dataset, the line
    // number, the column and the row of the dataset printed last.
    struct RowState {
        int row = 0;
        int line = 0;
        int column = 0;
        Bookmark printed;
    };

    // Aggregates that name no data band: a footer's and a group footer's are over their data
    // band's rows, the report summary's over the rows of the page's master data bands.
    void takeRows(const PagePlan& plan);
    // Puts the datasets of the data bands and their details on their first rows, masters before
    // their details, for the bands printed before them.
    void firstRows(const std::vector<std::unique_ptr<DataBand>>& bands);
    // Whether the band spans the page rather than going into the columns: the page's own title
    // and summary, with their children.
    bool pageWide(const ReportBand& band) const;
    // Places the band and its children, each in the next column or on a new sheet when it does
    // not fit, on a new sheet when it asks so; its subreports print at their places in it.
    void printBand(const ReportBand& band);
    // The text of the group's condition at the current row; its aggregates read the group
    // header's totals.
    std::string conditionValue(const ReportBand& group) const;
    // Whether the data band prints the current row: its filter holds (conditionHolds) or cannot
    // be evaluated. The filter's aggregates read the data band's totals.
    bool passes(const ReportBand& band) const;
    // Moves on to the nearest row that the band's filter lets print.
    void skipFiltered(const ReportBand& band, ClientDataSet& dataSet);
    // Prints a row of the data band; with columns the rows go side by side, a new line of them
    // when `column` comes round to 0.
    void printRow(const ReportBand& band, int& column);
    void printRows(const DataBand& data);
    // Prints the groups of the level one after another, each with the groups within it, or the
    // rows below the innermost group, until the rows end or the condition of a group further out
    // changes its value; whether rows remain.
    bool printGroups(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows);
    // Whether the condition of a group outside the level has a new value at the current row.
    bool groupChanged(const DataBand& data, const std::vector<std::string>& values, std::size_t level) const;
    // Prints one group of the level from the current row: its header, what is within it and its
    // footer, with the group's last row current; whether rows remain.
    bool printGroup(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows);
    // Prints the current row with its details and moves on to the next row; whether there is one.
    bool printDataRow(const DataBand& data, RowState& rows);
    void setLine(int line);
    // Prints a block that the designer keeps on one sheet: when it does not fit the rest of the
    // sheet but fits an empty one, it starts a new sheet.
    template <typename Print> bool printKept(const DataBand& data, RowState& rows, const Print& print);
    // The height of a block laid out with no page breaks; the block is taken away again and the
    // rows, totals and line numbers are as before it.
    template <typename Print> double measure(const DataBand& data, RowState& rows, const Print& print);
    // Prints the bands of the pages that the band's subreport objects name, each from its
    // object's place in the band placed at `at`, as wide as the object: side by side, each
    // going on to further columns and sheets as it needs. What follows goes on below the
    // longest of them and the band.
    void printSubreports(const ReportBand& band, bool wide, const SheetFlow::Position& at);
    void printSubreport(const ReportPage& page);

    ExpressionEvaluator evaluator_;
    SheetFlow flow_;
    BandPlacer placer_;
    BandStretcher stretcher_;
    const DataLinks& links_;
    const ReportTemplate* report_ = nullptr;
    // The page whose bands are printed (a subreport's, or that of the sheets).
    const PagePlan* bands_ = nullptr;
    std::vector<const ReportPage*> openSubreports_;
    // The group header that numbers its pages anew, until it is printed.
    const ReportBand* resetting_ = nullptr;
    std::vector<int> groupStarts_;
    // The top of the current line of a band's columns.
    double rowTop_ = 0;
    // The line number of the rows printed last.
    int line_ = 0;
};

} // namespace platform
