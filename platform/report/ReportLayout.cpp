#include "platform/report/ReportLayout.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/BandTotals.h"
#include "platform/report/BarcodeView_p.h"
#include "platform/report/CheckBoxView_p.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/MemoHighlight.h"
#include "platform/report/MemoHtml.h"
#include "platform/report/ReportValues.h"
#include "platform/report/TemplateLoader.h"
#include "platform/report/TextLines.h"

namespace platform {

namespace {

// A data band with the bands tied to it.
struct DataBand {
    const ReportBand* band = nullptr;
    ClientDataSet* dataSet = nullptr;
    const ReportBand* header = nullptr;
    const ReportBand* footer = nullptr;
    // Outermost first.
    std::vector<const ReportBand*> groupHeaders;
    // Innermost first.
    std::vector<const ReportBand*> groupFooters;
    std::vector<std::unique_ptr<DataBand>> details;
};

int dataLevel(BandKind kind)
{
    switch (kind) {
    case BandKind::MasterData: return 0;
    case BandKind::DetailData: return 1;
    case BandKind::SubdetailData: return 2;
    case BandKind::DataBand4: return 3;
    case BandKind::DataBand5: return 4;
    case BandKind::DataBand6: return 5;
    default: return -1;
    }
}

// The bands of one template page, tied together by their designer places.
struct PagePlan {
    const ReportPage* page = nullptr;
    const ReportBand* title = nullptr;
    const ReportBand* pageHeader = nullptr;
    const ReportBand* pageFooter = nullptr;
    const ReportBand* summary = nullptr;
    const ReportBand* columnHeader = nullptr;
    const ReportBand* columnFooter = nullptr;
    const ReportBand* overlay = nullptr;
    std::vector<std::unique_ptr<DataBand>> masters;

    PagePlan(const ReportPage& source, const DataLinks& links) : page(&source)
    {
        std::vector<const ReportBand*> bands;
        for (const ReportBand& band : source.bands)
            bands.push_back(&band);
        std::ranges::stable_sort(bands, {}, &ReportBand::top);

        // Every data band in designer order, to tie footers to the nearest one above.
        std::vector<DataBand*> placed;
        const ReportBand* pendingHeader = nullptr;
        std::vector<const ReportBand*> pendingGroups;
        const auto first = [](const ReportBand*& slot, const ReportBand* band) {
            if (slot == nullptr)
                slot = band;
        };
        for (const ReportBand* band : bands) {
            switch (band->kind) {
            case BandKind::ReportTitle: first(title, band); break;
            case BandKind::PageHeader: first(pageHeader, band); break;
            case BandKind::PageFooter: first(pageFooter, band); break;
            case BandKind::ReportSummary: first(summary, band); break;
            case BandKind::ColumnHeader: first(columnHeader, band); break;
            case BandKind::ColumnFooter: first(columnFooter, band); break;
            case BandKind::Overlay: first(overlay, band); break;
            case BandKind::Header: pendingHeader = band; break;
            case BandKind::GroupHeader: pendingGroups.push_back(band); break;
            case BandKind::Footer: {
                const auto it = std::find_if(placed.rbegin(), placed.rend(), [](DataBand* d) { return !d->footer; });
                if (it != placed.rend())
                    (*it)->footer = band;
                break;
            }
            case BandKind::GroupFooter: {
                const auto it = std::find_if(placed.rbegin(), placed.rend(), [](DataBand* d) {
                    return d->groupFooters.size() < d->groupHeaders.size();
                });
                if (it != placed.rend())
                    (*it)->groupFooters.push_back(band);
                break;
            }
            case BandKind::MasterData:
            case BandKind::DetailData:
            case BandKind::SubdetailData:
            case BandKind::DataBand4:
            case BandKind::DataBand5:
            case BandKind::DataBand6: {
                auto data = std::make_unique<DataBand>();
                data->band = band;
                data->dataSet = band->dataSetName.empty() ? nullptr : links.find(band->dataSetName);
                data->header = std::exchange(pendingHeader, nullptr);
                data->groupHeaders = std::exchange(pendingGroups, {});
                DataBand* raw = data.get();
                if (attach(std::move(data), dataLevel(band->kind)))
                    placed.push_back(raw);
                break;
            }
            case BandKind::Child: break;
            }
        }
    }

    // Puts a data band under the last band of the level above; false when there is none.
    bool attach(std::unique_ptr<DataBand> data, int level)
    {
        std::vector<std::unique_ptr<DataBand>>* list = &masters;
        for (int i = 0; i < level; ++i) {
            if (list->empty())
                return false;
            list = &list->back()->details;
        }
        list->push_back(std::move(data));
        return true;
    }

    const ReportBand* child(const ReportBand& band) const
    {
        if (band.child.empty())
            return nullptr;
        for (const ReportBand& candidate : page->bands)
            if (candidate.kind == BandKind::Child && equalsIgnoringAsciiCase(candidate.name, band.child))
                return &candidate;
        return nullptr;
    }
};

class Layouter {
public:
    // `groupStarts`: the sheets (from 1) on which groups that number their pages anew start.
    Layouter(const DataLinks& links, DateTime now, int totalPages, std::vector<int> groupStarts = {})
        : evaluator_(links, now), links_(links), totalPages_(totalPages), knownGroupStarts_(std::move(groupStarts))
    {
    }

    // The sheets (from 1) on which the groups that number their pages anew started, in order.
    std::vector<int> groupStarts() const
    {
        std::vector<int> result = groupStarts_;
        std::ranges::sort(result);
        result.erase(std::unique(result.begin(), result.end()), result.end());
        return result;
    }

    PreparedReport run(const ReportTemplate& report)
    {
        report_ = &report;
        BandTotals totals(report);
        totals_ = &totals;
        evaluator_.setTotals(&totals);
        evaluator_.setVariables(report.variables);
        for (const ReportPage& page : report.pages) {
            if (page.subreport)
                continue;
            const PagePlan plan(page, links_);
            takeRows(plan);
            plan_ = &plan;
            bands_ = &plan;
            const std::size_t firstSheet = result_.pages.size();
            startSheet(true);
            for (const auto& master : plan.masters)
                printRows(*master);
            if (plan.summary) {
                belowColumns();
                printBand(*plan.summary);
            }
            finishSheet();
            if (plan.overlay && plan.overlay->printOnTop)
                for (std::size_t sheet = firstSheet; sheet < result_.pages.size(); ++sheet) {
                    sheet_ = sheet;
                    setPageNumbers();
                    placeOverlay();
                }
        }
        return std::move(result_);
    }

private:
    // Further than any sheet reaches.
    static constexpr double unlimited = 1e9;

    double mm(double value) const { return value * pageUnitsPerMm; }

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

    Position position() const { return {sheet_, column_, y_}; }

    // Goes back or on to a place on a sheet laid out already.
    void moveTo(const Position& to)
    {
        if (to.sheet != sheet_) {
            sheet_ = to.sheet;
            setPageNumbers();
        }
        column_ = to.column;
        y_ = to.y;
        bodyTop_ = sheets_[sheet_].bodyTop;
    }

    // The width of a column of the page's columns.
    double columnWidth() const
    {
        const ReportPage& page = *plan_->page;
        if (page.columnWidth > 0)
            return mm(page.columnWidth);
        return mm(page.paperWidth - page.leftMargin - page.rightMargin) / page.columns;
    }

    double columnLeft(int column) const
    {
        const ReportPage& page = *plan_->page;
        const auto index = static_cast<std::size_t>(column);
        const double offset =
            index < page.columnPositions.size() ? mm(page.columnPositions[index]) : column * columnWidth();
        return mm(page.leftMargin) + offset;
    }

    // The width that the bands printed now have: a subreport's or a column's.
    double flowWidth() const { return width_ > 0 ? width_ : columnWidth(); }

    // Whether the band spans the page rather than going into the columns: the page's own title
    // and summary, with their children.
    bool pageWide(const ReportBand& band) const
    {
        return bands_ == plan_ && (band.kind == BandKind::ReportTitle || band.kind == BandKind::ReportSummary);
    }

    // Where the band's objects are placed from across the sheet.
    double bandLeft(const ReportBand& band, bool wide) const
    {
        return (wide ? mm(plan_->page->leftMargin) : columnLeft(column_) + shift_) + band.left;
    }

    // The page numbers of the current sheet, Page# and TotalPages# counting the sheets of the
    // group that numbers its pages anew from a sheet up to this one.
    void setPageNumbers()
    {
        const int sheet = static_cast<int>(sheet_) + 1;
        evaluator_.setPage(sheet, totalPages_);
        const auto next = std::ranges::upper_bound(knownGroupStarts_, sheet);
        if (next == knownGroupStarts_.begin())
            return;
        const int first = *std::prev(next);
        const int last = next == knownGroupStarts_.end() ? totalPages_ : *next - 1;
        evaluator_.setPageInGroup(sheet - first + 1, totalPages_ > 0 ? last - first + 1 : 0);
    }

    // The height kept at the bottom of every sheet for the column footer and the page footer.
    double footerRoom() const
    {
        double room = 0;
        for (const ReportBand* band : {plan_->columnFooter, plan_->pageFooter})
            if (band && band->visible)
                room += band->height;
        return room;
    }

    // Starts the current column of the current sheet: its column header when the column has not
    // been started yet.
    void startColumn()
    {
        Sheet& sheet = sheets_[sheet_];
        if (column_ >= sheet.columnsStarted) {
            sheet.columnsStarted = column_ + 1;
            y_ = sheet.columnTop;
            if (plan_->columnHeader)
                placeChain(*plan_->columnHeader, columnLeft(column_));
            sheet.bodyTop = y_;
        }
        y_ = sheet.bodyTop;
        bodyTop_ = y_;
    }

    // Goes on at the top of the next column, or of the next sheet after the last column.
    void nextColumn()
    {
        if (column_ + 1 < plan_->page->columns) {
            ++column_;
            startColumn();
        } else {
            nextSheet();
        }
    }

    // Goes on at the top of the next sheet's first column: one laid out already (while side by
    // side subreports print) or a new one.
    void nextSheet()
    {
        if (sheet_ + 1 < result_.pages.size()) {
            ++sheet_;
            setPageNumbers();
            column_ = 0;
            startColumn();
            return;
        }
        finishSheet();
        startSheet(false);
    }

    // Goes on below everything that the columns of the current sheet hold, across the page.
    void belowColumns()
    {
        column_ = 0;
        y_ = std::max(y_, sheets_[sheet_].bottom);
    }

    // The bands of the overlay at the top margin of the current sheet.
    void placeOverlay()
    {
        const ReportBand& overlay = *plan_->overlay;
        if (!overlay.visible)
            return;
        const ReportPage& page = *plan_->page;
        totals_->showing(overlay);
        for (const ReportObject& object : overlay.objects)
            addObject(object, mm(page.leftMargin) + overlay.left, mm(page.topMargin));
        totals_->printed(overlay);
    }

    // Starts a new sheet: the objects on the page and the overlay beneath, the title on the
    // page's first sheet, the page header and the first column.

    // Aggregates that name no data band: a footer's and a group footer's are over their data
    // band's rows, the report summary's over the rows of the page's master data bands.
    void takeRows(const PagePlan& plan)
    {
        const auto tie = [&](const auto& self, const DataBand& data) -> void {
            if (data.footer)
                totals_->takeRowsOf(*data.footer, *data.band);
            for (const ReportBand* footer : data.groupFooters)
                totals_->takeRowsOf(*footer, *data.band);
            for (const auto& detail : data.details)
                self(self, *detail);
        };
        for (const auto& master : plan.masters) {
            tie(tie, *master);
            if (plan.summary)
                totals_->takeRowsOf(*plan.summary, *master->band);
        }
    }

    void startSheet(bool firstOfPage)
    {
        const ReportPage& page = *plan_->page;
        result_.pages.push_back({mm(page.paperWidth), mm(page.paperHeight), {}});
        sheet_ = result_.pages.size() - 1;
        sheets_.resize(result_.pages.size());
        column_ = 0;
        setPageNumbers();
        y_ = mm(page.topMargin);
        limit_ = page.endlessHeight ? unlimited : mm(page.paperHeight - page.bottomMargin) - footerRoom();
        for (const ReportObject& object : page.objects)
            addObject(object, mm(page.leftMargin), mm(page.topMargin));
        if (plan_->overlay && !plan_->overlay->printOnTop)
            placeOverlay();
        const Position title = position();
        if (firstOfPage && plan_->title)
            placeChain(*plan_->title, mm(page.leftMargin));
        if (plan_->pageHeader && printsOnThisSheet(*plan_->pageHeader))
            placeChain(*plan_->pageHeader, mm(page.leftMargin));
        sheets_[sheet_].columnTop = y_;
        startColumn();
        // The title's subreports print at their places in it; what they hold goes on below the
        // headers.
        if (firstOfPage && plan_->title && plan_->title->visible)
            printSubreports(*plan_->title, true, title);
    }

    // Page headers and footers may leave out the report's first or last sheet; the last one is
    // known once the pages are counted.
    bool printsOnThisSheet(const ReportBand& band) const
    {
        const int sheet = static_cast<int>(sheet_) + 1;
        return (band.printOnFirstPage || sheet > 1) && (band.printOnLastPage || sheet < totalPages_);
    }

    // Ends the last sheet: the column footer below each column started on it and the page
    // footer, at the bottom margin or, on an endless page, right below what the sheet holds;
    // an endless page's sheet then ends there, or right of what it holds.
    void finishSheet()
    {
        const ReportPage& page = *plan_->page;
        PreparedPage& prepared = result_.pages[sheet_];
        const Sheet& sheet = sheets_[sheet_];
        const double bottom = page.endlessHeight ? std::max(sheet.bottom, sheet.bodyTop) + footerRoom()
                                                 : mm(page.paperHeight - page.bottomMargin);
        const double pageFooter = plan_->pageFooter && plan_->pageFooter->visible ? plan_->pageFooter->height : 0;
        if (plan_->columnFooter && plan_->columnFooter->visible) {
            for (int column = 0; column < sheet.columnsStarted; ++column) {
                y_ = bottom - pageFooter - plan_->columnFooter->height;
                placeChain(*plan_->columnFooter, columnLeft(column));
            }
        }
        if (plan_->pageFooter && printsOnThisSheet(*plan_->pageFooter)) {
            y_ = bottom - pageFooter;
            placeChain(*plan_->pageFooter, mm(page.leftMargin));
        }
        if (page.endlessHeight)
            prepared.height = bottom + mm(page.bottomMargin);
        if (page.endlessWidth)
            prepared.width = std::max(sheets_[sheet_].right, mm(page.leftMargin)) + mm(page.rightMargin);
    }

    // Places the band and its children at the current position from `left`, with no page break.
    void placeChain(const ReportBand& band, double left)
    {
        std::size_t guard = plan_->page->bands.size();
        for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = plan_->child(*b)) {
            if (!b->visible)
                return;
            place(*b, left + b->left);
        }
    }

    // Places the band and its children, each in the next column or on a new sheet when it does
    // not fit, on a new sheet when it asks so; its subreports print at their places in it.
    void printBand(const ReportBand& band)
    {
        const bool wide = pageWide(band);
        std::size_t guard = bands_->page->bands.size();
        for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = bands_->child(*b)) {
            if (!b->visible)
                return;
            Position at;
            if (b->stretched) {
                at = printStretched(*b, wide);
            } else {
                breakBefore(*b, b->height, wide);
                at = position();
                place(*b, bandLeft(*b, wide));
            }
            if (b == resetting_) {
                groupStarts_.push_back(static_cast<int>(at.sheet) + 1);
                resetting_ = nullptr;
            }
            printSubreports(*b, wide, at);
        }
    }

    // Goes on in the next column, or on the next sheet for a band across the page or one that
    // asks so.
    void breakFlow(const ReportBand& band, bool wide)
    {
        if (wide || band.startNewPage)
            nextSheet();
        else
            nextColumn();
    }

    // Goes on in the next column or sheet before a band of the height that does not fit or asks
    // for a new sheet, unless nothing is in the column below its headers yet or a kept block
    // is measured.
    void breakBefore(const ReportBand& band, double height, bool wide)
    {
        if (!measuring_ && y_ > bodyTop_ && (band.startNewPage || y_ + height > limit_))
            breakFlow(band, wide);
    }

    // A memo of a stretched band that grows with its text, set in lines.
    struct GrowingMemo {
        const MemoObject* memo = nullptr;
        std::vector<TextLine> lines;
        double lineHeight = 0;
        std::size_t printed = 0;

        double height(std::size_t count) const { return count * lineHeight + 2 * memo->gapY; }
    };

    // The next lines of a growing memo on one sheet, in a box of the height from the top.
    struct MemoPiece {
        GrowingMemo* growing = nullptr;
        std::size_t count = 0;
        double top = 0;
        double height = 0;
    };

    // Prints a stretched band: each of its memos that stretches takes the height of its text,
    // and the band grows to the tallest; then the memos, shapes and lines (but horizontal ones)
    // that stretch to the band's height take the band's final height. A band that does not fit
    // goes to a new sheet; one that does not fit on a sheet of its own breaks there, its memos
    // going on with their further lines at the top of the next sheets, where those that
    // stretch to the band's height reach the bottom of the band's part. Returns where the band
    // starts.
    Position printStretched(const ReportBand& band, bool wide)
    {
        totals_->showing(band);
        std::vector<GrowingMemo> growing;
        double height = band.height;
        for (const ReportObject& object : band.objects) {
            const auto* memo = std::get_if<MemoObject>(&object);
            if (memo == nullptr || memo->stretchMode == StretchMode::None)
                continue;
            GrowingMemo g{memo,
                          textLines(memoText(*memo), memo->font, memo->box.width - 2 * memo->gapX, memo->wordWrap),
                          lineHeight(memo->font, memo->lineSpacing)};
            height = std::max(height, memo->box.top + g.height(g.lines.size()));
            growing.push_back(std::move(g));
        }
        breakBefore(band, std::min(height, limit_ - bodyTop_), wide);
        const Position start = position();
        const double bandTop = y_;
        for (bool firstSheet = true;; firstSheet = false) {
            const double left = bandLeft(band, wide);
            std::vector<MemoPiece> pieces;
            double bottom = firstSheet ? bandTop + height : y_;
            bool done = true;
            for (GrowingMemo& g : growing) {
                const std::size_t remaining = g.lines.size() - g.printed;
                if (remaining == 0 && !firstSheet)
                    continue;
                const double top = firstSheet ? bandTop + g.memo->box.top : y_;
                const double room = limit_ - top - 2 * g.memo->gapY;
                std::size_t fit = room > 0 ? static_cast<std::size_t>(std::floor(room / g.lineHeight + 1e-9)) : 0;
                if (fit == 0 && top <= bodyTop_)
                    fit = 1;
                const std::size_t count = std::min(fit, remaining);
                const bool last = count == remaining;
                double pieceHeight = g.height(count);
                if (last && firstSheet)
                    pieceHeight = std::max(pieceHeight, g.memo->box.height);
                if (count > 0 || last)
                    pieces.push_back({&g, count, top, pieceHeight});
                done = done && last;
            }
            // The band's part on a sheet it breaks across ends at the sheet's bottom.
            if (!done)
                bottom = std::min(bottom, limit_);
            for (const MemoPiece& piece : pieces)
                bottom = std::max(bottom, piece.top + piece.height);
            if (firstSheet) {
                for (const ReportObject& object : band.objects) {
                    const auto* memo = std::get_if<MemoObject>(&object);
                    if (!std::ranges::any_of(growing, [&](const GrowingMemo& g) { return g.memo == memo; }))
                        addObject(reachingDown(object, bottom - bandTop), left, bandTop);
                }
            }
            for (const MemoPiece& piece : pieces) {
                const bool toBottom = piece.growing->memo->stretchMode == StretchMode::MaxHeight;
                addPiece(*piece.growing, piece.count, left + piece.growing->memo->box.left, piece.top,
                         toBottom ? std::max(piece.height, bottom - piece.top) : piece.height);
            }
            if (done) {
                y_ = bottom;
                reached();
                totals_->printed(band);
                return start;
            }
            breakFlow(band, wide);
        }
    }

    // The object of a stretched band reaching the height from the band's top when it stretches
    // to the band's height: a shape, or a line that is not horizontal.
    static ReportObject reachingDown(const ReportObject& object, double height)
    {
        ReportObject result = object;
        const auto stretch = [height](auto& o) {
            if (o.stretchMode == StretchMode::MaxHeight)
                o.box.height = std::max(o.box.height, height - o.box.top);
        };
        if (auto* shape = std::get_if<ShapeObject>(&result))
            stretch(*shape);
        else if (auto* line = std::get_if<LineObject>(&result);
                 line && line->box.height > 0 && (line->diagonal || line->box.height > std::abs(line->box.width)))
            stretch(*line);
        return result;
    }

    // The next `count` lines of the memo in a box of the height, as they were broken: a line
    // that does not end its paragraph ends with a line separator, so that it is justified as
    // in the whole memo.
    void addPiece(GrowingMemo& g, std::size_t count, double x, double y, double height)
    {
        std::string text;
        for (std::size_t i = g.printed; i < g.printed + count; ++i) {
            const TextLine& line = g.lines[i];
            text += line.text;
            if (!line.paragraphEnd)
                text += "\u2028";
            else if (i + 1 < g.printed + count)
                text += '\n';
        }
        g.printed += count;
        MemoObject piece = *g.memo;
        piece.box.height = height;
        piece.wordWrap = false;
        addMemo(highlighted(piece, evaluator_), x, y, text);
    }

    // The text of the group's condition at the current row; its aggregates read the group
    // header's totals.
    std::string conditionValue(const ReportBand& group) const
    {
        std::string_view condition = trimmedBlanks(group.condition);
        if (condition.size() >= 2 && condition.front() == '[' && condition.back() == ']')
            condition = condition.substr(1, condition.size() - 2);
        totals_->showing(group);
        const std::optional<ExpressionValue> value = evaluator_.evaluate(condition);
        totals_->evaluated(group);
        return value ? value->text : std::string(condition);
    }

    // Whether the data band prints the current row: its filter holds (conditionHolds) or cannot
    // be evaluated. The filter's aggregates read the data band's totals.
    bool passes(const ReportBand& band) const
    {
        if (trimmedBlanks(band.filter).empty())
            return true;
        totals_->showing(band);
        const std::optional<ExpressionValue> value = evaluator_.evaluate(band.filter);
        totals_->evaluated(band);
        return !value || conditionHolds(value->value);
    }

    // Moves on to the nearest row that the band's filter lets print.
    void skipFiltered(const ReportBand& band, ClientDataSet& dataSet)
    {
        while (!dataSet.Eof() && !passes(band))
            dataSet.Next();
    }

    // Prints a row of the data band; with columns the rows go side by side, a new line of them
    // when `column` comes round to 0.
    void printRow(const ReportBand& band, int& column)
    {
        if (band.columns <= 1) {
            printBand(band);
            return;
        }
        if (!band.visible)
            return;
        if (column == 0) {
            breakBefore(band, band.height, false);
            rowTop_ = y_;
        }
        y_ = rowTop_;
        const double width = band.columnWidth > 0 ? band.columnWidth : flowWidth() / band.columns;
        place(band, bandLeft(band, false) + column * (width + band.columnGap));
        column = (column + 1) % band.columns;
    }

    // Where the rows of a data band have got to: the row of a band without a dataset, the line
    // number, the column and the row of the dataset printed last.
    struct RowState {
        int row = 0;
        int line = 0;
        int column = 0;
        Bookmark printed;
    };

    void printRows(const DataBand& data)
    {
        const ReportBand& band = *data.band;
        if (!band.visible)
            return;
        if (data.dataSet) {
            data.dataSet->First();
            skipFiltered(band, *data.dataSet);
            if (data.dataSet->Eof())
                return;
        } else if (band.rowCount <= 0) {
            return;
        }
        if (data.header)
            printBand(*data.header);
        RowState rows;
        std::vector<std::string> groupValues(data.groupHeaders.size());
        printGroups(data, 0, groupValues, rows);
        if (data.footer)
            printBand(*data.footer);
    }

    // Prints the groups of the level one after another, each with the groups within it, or the
    // rows below the innermost group, until the rows end or the condition of a group further out
    // changes its value; whether rows remain.
    bool printGroups(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows)
    {
        const bool innermost = level == data.groupHeaders.size();
        const ReportBand& keeper = innermost ? *data.band : *data.groupHeaders[level];
        for (;;) {
            const auto print = [&] {
                return innermost ? printDataRow(data, rows) : printGroup(data, level, values, rows);
            };
            const bool more = keeper.keepTogether ? printKept(data, rows, print) : print();
            if (!more || groupChanged(data, values, level))
                return more;
        }
    }

    // Whether the condition of a group outside the level has a new value at the current row.
    bool groupChanged(const DataBand& data, const std::vector<std::string>& values, std::size_t level) const
    {
        for (std::size_t outer = 0; outer < level; ++outer)
            if (conditionValue(*data.groupHeaders[outer]) != values[outer])
                return true;
        return false;
    }

    // Prints one group of the level from the current row: its header, what is within it and its
    // footer, with the group's last row current; whether rows remain.
    bool printGroup(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows)
    {
        const ReportBand& header = *data.groupHeaders[level];
        values[level] = conditionValue(header);
        if (header.resetPageNumbers && !measuring_)
            resetting_ = &header;
        printBand(header);
        rows.column = 0;
        const bool more = printGroups(data, level + 1, values, rows);
        const std::size_t footer = data.groupHeaders.size() - 1 - level;
        if (footer >= data.groupFooters.size())
            return more;
        if (!data.dataSet) {
            printBand(*data.groupFooters[footer]);
            return more;
        }
        // The group's last row is the one printed last: rows after it that the filter leaves
        // out are passed over, and the filter read again might not let it through now.
        const Bookmark next = data.dataSet->GetBookmark();
        data.dataSet->GotoBookmark(rows.printed);
        printBand(*data.groupFooters[footer]);
        if (more)
            data.dataSet->GotoBookmark(next);
        return more;
    }

    // Prints the current row with its details and moves on to the next row; whether there is one.
    bool printDataRow(const DataBand& data, RowState& rows)
    {
        const ReportBand& band = *data.band;
        setLine(++rows.line);
        totals_->addRow(band, evaluator_);
        printRow(band, rows.column);
        for (const auto& detail : data.details) {
            printRows(*detail);
            rows.column = 0;
        }
        setLine(rows.line);
        if (!data.dataSet)
            return ++rows.row < band.rowCount;
        rows.printed = data.dataSet->GetBookmark();
        data.dataSet->Next();
        skipFiltered(band, *data.dataSet);
        return !data.dataSet->Eof();
    }

    void setLine(int line)
    {
        line_ = line;
        evaluator_.setLine(line);
    }

    // Prints a block that the designer keeps on one sheet: when it does not fit the rest of the
    // sheet but fits an empty one, it starts a new sheet.
    template <typename Print> bool printKept(const DataBand& data, RowState& rows, const Print& print)
    {
        if (!measuring_ && y_ > bodyTop_) {
            const double height = measure(data, rows, print);
            if (y_ + height > limit_ && height <= emptySheetRoom())
                nextColumn();
        }
        return print();
    }

    // The height of a block laid out with no page breaks; the block is taken away again and the
    // rows, totals and line numbers are as before it.
    template <typename Print> double measure(const DataBand& data, RowState& rows, const Print& print)
    {
        const BandTotals totals = *totals_;
        const RowState state = rows;
        const int line = line_;
        const std::optional<Bookmark> row = data.dataSet ? std::optional(data.dataSet->GetBookmark()) : std::nullopt;
        const std::size_t itemCount = items().size();
        const double top = y_;
        const double rowTop = rowTop_;
        const Sheet sheet = sheets_[sheet_];
        const double limit = std::exchange(limit_, unlimited);
        measuring_ = true;
        print();
        measuring_ = false;
        const double height = y_ - top;
        items().erase(items().begin() + static_cast<std::ptrdiff_t>(itemCount), items().end());
        y_ = top;
        rowTop_ = rowTop;
        sheets_[sheet_] = sheet;
        limit_ = limit;
        *totals_ = totals;
        rows = state;
        setLine(line);
        if (row)
            data.dataSet->GotoBookmark(*row);
        return height;
    }

    // The height that the bands have in a column of a sheet but the first: between the page
    // header with the column header and the footers.
    double emptySheetRoom() const
    {
        double top = mm(plan_->page->topMargin);
        for (const ReportBand* header : {plan_->pageHeader, plan_->columnHeader}) {
            std::size_t guard = plan_->page->bands.size();
            for (const ReportBand* b = header; b != nullptr && b->visible && guard-- > 0; b = plan_->child(*b))
                top += b->height;
        }
        return limit_ - top;
    }

    // Places the band's objects at the current position from `left`.
    void place(const ReportBand& band, double left)
    {
        totals_->showing(band);
        for (const ReportObject& object : band.objects)
            addObject(object, left, y_);
        totals_->printed(band);
        y_ += band.height;
        reached();
    }

    // The sheet holds something down to the current position.
    void reached()
    {
        Sheet& sheet = sheets_[sheet_];
        sheet.bottom = std::max(sheet.bottom, y_);
    }

    // The sheet holds something up to the right edge.
    void reachedRight(double right)
    {
        Sheet& sheet = sheets_[sheet_];
        sheet.right = std::max(sheet.right, right);
    }

    // Adds the object placed from the origin.
    void addObject(const ReportObject& object, double left, double top)
    {
        std::visit(
            [&](const auto& o) {
                add(o, left + o.box.left, top + o.box.top);
                if constexpr (!std::is_same_v<std::decay_t<decltype(o)>, MemoObject>)
                    reachedRight(left + std::max(o.box.left, o.box.left + o.box.width));
            },
            object);
    }

    std::vector<PageItem>& items() { return result_.pages[sheet_].items; }

    void add(const MemoObject& memo, double x, double y)
    {
        MemoObject shown = highlighted(memo, evaluator_);
        const std::string text = memoText(memo);
        if (memo.autoWidth)
            x = fitToText(shown, text, x);
        addMemo(shown, x, y, text);
    }

    // Makes the memo as wide as its text, its left edge, right edge or centre staying where the
    // memo is aligned; the memo's new left edge.
    static double fitToText(MemoObject& memo, const std::string& text, double x)
    {
        const double width = textWidth(text, memo.font) + 2 * memo.gapX;
        const double grown = width - memo.box.width;
        memo.box.width = width;
        memo.wordWrap = false;
        if (memo.hAlign == HAlign::Right)
            return x - grown;
        if (memo.hAlign == HAlign::Center)
            return x - grown / 2;
        return x;
    }

    void addMemo(const MemoObject& memo, double x, double y, const std::string& text)
    {
        reachedRight(x + memo.box.width);
        const PageRect box = addShadow(memo.frame, {x, y, memo.box.width, memo.box.height});
        if (memo.fill || memo.hatch.style != HatchStyle::None)
            items().push_back(PageShape{box, ShapeKind::Rectangle, memo.fill, 0, {}, memo.hatch});
        if (!text.empty()) {
            // Turned a quarter, the text runs along the box's height.
            const bool across = memo.rotation == 90 || memo.rotation == 270;
            const double gapX = across ? memo.gapY : memo.gapX;
            const double gapY = across ? memo.gapX : memo.gapY;
            const PageRect inner{box.left + gapX, box.top + gapY, std::max(0.0, box.width - 2 * gapX),
                                 std::max(0.0, box.height - 2 * gapY)};
            items().push_back(TextRun{inner, memo.allowHtml ? memoHtml(text) : text, memo.font, memo.hAlign,
                                      memo.vAlign, memo.wordWrap, memo.allowHtml, memo.rotation, memo.lineSpacing});
        }
        addFrame(memo.frame, box);
    }

    // Adds the frame's shadow in the strips at the right and the bottom of the object's box;
    // returns the box left for the object itself.
    PageRect addShadow(const Frame& frame, const PageRect& box)
    {
        if (!frame.dropShadow || frame.shadowWidth <= 0)
            return box;
        const double w = frame.shadowWidth;
        const PageRect object{box.left, box.top, std::max(0.0, box.width - w), std::max(0.0, box.height - w)};
        const double right = object.left + object.width;
        const double bottom = object.top + object.height;
        const auto strip = [&](PageRect rect) {
            items().push_back(PageShape{rect, ShapeKind::Rectangle, frame.shadowColor, 0, {}, {}});
        };
        strip({right, object.top + w, std::min(w, box.width), object.height});
        strip({object.left + w, bottom, std::max(0.0, object.width - w), std::min(w, box.height)});
        return object;
    }

    // Adds the sides of the frame around the box, each in its own colour, style and width
    // where it has them.
    void addFrame(const Frame& f, const PageRect& box)
    {
        const double x = box.left;
        const double y = box.top;
        const double right = x + box.width;
        const double bottom = y + box.height;
        const auto side = [&](bool shown, const FrameLine& line, PagePoint from, PagePoint to) {
            if (shown)
                items().push_back(PageLine{from, to, line.width.value_or(f.width), line.color.value_or(f.color),
                                           line.style.value_or(f.style)});
        };
        side(f.left, f.leftLine, {x, y}, {x, bottom});
        side(f.right, f.rightLine, {right, y}, {right, bottom});
        side(f.top, f.topLine, {x, y}, {right, y});
        side(f.bottom, f.bottomLine, {x, bottom}, {right, bottom});
    }

    std::string memoText(const MemoObject& memo) const
    {
        if (!memo.dataSetName.empty() && !memo.dataField.empty()) {
            if (const std::optional<ExpressionValue> value = evaluator_.field(memo.dataSetName, memo.dataField))
                return ExpressionEvaluator::show(*value, memo.displayFormat);
        }
        return memo.allowExpressions ? evaluator_.expand(memo.text, memo.displayFormat) : memo.text;
    }

    void add(const LineObject& line, double x, double y)
    {
        const double w = line.box.width;
        const double h = line.box.height;
        PagePoint to{x + w, y + h};
        if (!line.diagonal) {
            if (std::abs(w) >= std::abs(h))
                to.y = y;
            else
                to.x = x;
        }
        items().push_back(PageLine{{x, y}, to, line.width, line.color});
    }

    void add(const ShapeObject& shape, double x, double y)
    {
        items().push_back(PageShape{{x, y, shape.box.width, shape.box.height},
                                    shape.shape,
                                    shape.fill,
                                    shape.penWidth,
                                    shape.penColor,
                                    shape.hatch});
    }

    void add(const PictureObject& picture, double x, double y)
    {
        std::string image = picture.image;
        if (!picture.dataSetName.empty() && !picture.dataField.empty()) {
            const std::optional<ExpressionValue> value = evaluator_.field(picture.dataSetName, picture.dataField);
            const Bytes* bytes = value ? std::get_if<Bytes>(&value->value) : nullptr;
            const std::optional<std::string> graphic = bytes ? graphicImage(bytes->data) : std::nullopt;
            // A column without a picture leaves only the frame.
            image = graphic.value_or(std::string());
        }
        const PageRect box = addShadow(picture.frame, {x, y, picture.box.width, picture.box.height});
        if (!image.empty())
            items().push_back(
                PagePicture{box, std::move(image), picture.stretched, picture.keepAspectRatio, picture.center});
        addFrame(picture.frame, box);
    }

    void add(const GradientObject& gradient, double x, double y)
    {
        const PageRect box{x, y, gradient.box.width, gradient.box.height};
        if (gradient.style == GradientStyle::Plain) {
            items().push_back(PageShape{box, ShapeKind::Rectangle, gradient.begin, 0, {}, {}});
            return;
        }
        const bool vertical =
            gradient.style == GradientStyle::Vertical || gradient.style == GradientStyle::VerticalCenter;
        const bool toMiddle =
            gradient.style == GradientStyle::HorizontalCenter || gradient.style == GradientStyle::VerticalCenter;
        items().push_back(PageGradient{box, gradient.begin, gradient.end, vertical, toMiddle});
    }

    // Its page's bands print at its place (printSubreports).
    void add(const SubreportObject&, double, double) {}

    void add(const BarcodeObject& barcode, double x, double y)
    {
        const PageRect box{x, y, barcode.box.width, barcode.box.height};
        std::ranges::move(barcodeItems(barcode, evaluator_, box), std::back_inserter(items()));
        addFrame(barcode.frame, box);
    }

    void add(const CheckBoxObject& checkBox, double x, double y)
    {
        const PageRect box{x, y, checkBox.box.width, checkBox.box.height};
        std::ranges::move(checkBoxItems(checkBox, evaluator_, box), std::back_inserter(items()));
        addFrame(checkBox.frame, box);
    }

    // Prints the bands of the pages that the band's subreport objects name, each from its
    // object's place in the band placed at `at`, as wide as the object: side by side, each
    // going on to further columns and sheets as it needs. What follows goes on below the
    // longest of them and the band.
    void printSubreports(const ReportBand& band, bool wide, const Position& at)
    {
        Position end = position();
        for (const ReportObject& object : band.objects) {
            const auto* subreport = std::get_if<SubreportObject>(&object);
            if (subreport == nullptr)
                continue;
            const auto page = std::ranges::find_if(report_->pages, [&](const ReportPage& p) {
                return p.subreport && equalsIgnoringAsciiCase(p.name, subreport->page);
            });
            // A page printed already further up does not print within itself.
            if (page == report_->pages.end() || std::ranges::find(openSubreports_, &*page) != openSubreports_.end())
                continue;
            moveTo({at.sheet, at.column, at.y + subreport->box.top});
            const double left = bandLeft(band, wide) + subreport->box.left - columnLeft(at.column);
            const double shift = std::exchange(shift_, left);
            const double width = std::exchange(width_, subreport->box.width);
            printSubreport(*page);
            shift_ = shift;
            width_ = width;
            end = std::max(end, position());
        }
        moveTo(end);
    }

    void printSubreport(const ReportPage& page)
    {
        const PagePlan plan(page, links_);
        takeRows(plan);
        openSubreports_.push_back(&page);
        const PagePlan* outer = std::exchange(bands_, &plan);
        if (plan.title)
            printBand(*plan.title);
        for (const auto& master : plan.masters)
            printRows(*master);
        if (plan.summary)
            printBand(*plan.summary);
        bands_ = outer;
        openSubreports_.pop_back();
    }

    ExpressionEvaluator evaluator_;
    BandTotals* totals_ = nullptr;
    const DataLinks& links_;
    const int totalPages_;
    const ReportTemplate* report_ = nullptr;
    // The page whose sheets are laid out, and the page whose bands are printed (a subreport's).
    const PagePlan* plan_ = nullptr;
    const PagePlan* bands_ = nullptr;
    std::vector<const ReportPage*> openSubreports_;
    PreparedReport result_;
    std::vector<Sheet> sheets_;
    std::size_t sheet_ = 0;
    int column_ = 0;
    // A subreport's bands: how far right of the column they start and how wide they are (0:
    // the column's width).
    double shift_ = 0;
    double width_ = 0;
    // The group header that numbers its pages anew, until it is printed.
    const ReportBand* resetting_ = nullptr;
    std::vector<int> groupStarts_;
    const std::vector<int> knownGroupStarts_;
    double y_ = 0;
    // The top of the current line of a band's columns.
    double rowTop_ = 0;
    double bodyTop_ = 0;
    double limit_ = 0;
    // The line number of the rows printed last.
    int line_ = 0;
    // A kept block is laid out to be measured: no page breaks.
    bool measuring_ = false;
};

} // namespace

namespace {

// Puts each dataset back on the row it was on, in the order of binding: a master before its
// details, whose rows follow it.
class CurrentRows {
public:
    explicit CurrentRows(const DataLinks& links)
    {
        for (ClientDataSet* dataSet : links.dataSets())
            if (dataSet->Active())
                rows_.emplace_back(dataSet, dataSet->GetBookmark());
    }
    ~CurrentRows()
    {
        for (const auto& [dataSet, row] : rows_) {
            if (row == Bookmark{} || !dataSet->Active())
                continue;
            try {
                dataSet->GotoBookmark(row);
            } catch (const std::exception&) {
                // A detail bound before its master: its row is in view again only once the
                // master is back, and it then stands on the master's first row.
            }
        }
    }
    CurrentRows(const CurrentRows&) = delete;
    CurrentRows& operator=(const CurrentRows&) = delete;

private:
    std::vector<std::pair<ClientDataSet*, Bookmark>> rows_;
};

} // namespace

PreparedReport layoutReport(const ReportTemplate& report, const DataLinks& links, DateTime now)
{
    const CurrentRows currentRows(links);
    Layouter counting(links, now, 0);
    const int totalPages = static_cast<int>(counting.run(report).pages.size());
    return Layouter(links, now, totalPages, counting.groupStarts()).run(report);
}

} // namespace platform
