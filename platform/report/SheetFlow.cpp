#include "platform/report/SheetFlow_p.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/report/BandPlacer_p.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/PagePlan_p.h"

namespace platform {

SheetFlow::SheetFlow(ExpressionEvaluator& evaluator, BandPlacer& placer, int totalPages, std::vector<int> groupStarts)
    : evaluator_(evaluator), placer_(placer), totalPages_(totalPages), knownGroupStarts_(std::move(groupStarts))
{
}

void SheetFlow::moveTo(const Position& to)
{
    if (to.sheet != sheet_) {
        sheet_ = to.sheet;
        setPageNumbers();
    }
    column_ = to.column;
    y_ = to.y;
    bodyTop_ = sheets_[sheet_].bodyTop;
}

void SheetFlow::goToSheet(std::size_t sheet)
{
    sheet_ = sheet;
    setPageNumbers();
}

SheetFlow::Lane SheetFlow::setLane(Lane lane)
{
    return std::exchange(lane_, lane);
}

double SheetFlow::columnWidth() const
{
    const ReportPage& page = *plan_->page;
    if (page.columnWidth > 0)
        return mm(page.columnWidth);
    return mm(page.paperWidth - page.leftMargin - page.rightMargin) / page.columns;
}

double SheetFlow::columnLeft(int column) const
{
    const ReportPage& page = *plan_->page;
    const auto index = static_cast<std::size_t>(column);
    const double offset =
        index < page.columnPositions.size() ? mm(page.columnPositions[index]) : column * columnWidth();
    return mm(page.leftMargin) + offset;
}

double SheetFlow::bandLeft(const ReportBand& band, bool wide) const
{
    return (wide ? mm(plan_->page->leftMargin) : columnLeft(column_) + lane_.shift) + band.left;
}

void SheetFlow::setPageNumbers()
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

double SheetFlow::footerRoom() const
{
    double room = 0;
    for (const ReportBand* band : {plan_->columnFooter, plan_->pageFooter})
        if (band && band->visible)
            room += band->height;
    return room;
}

void SheetFlow::startColumn()
{
    Sheet& sheet = sheets_[sheet_];
    if (column_ >= sheet.columnsStarted) {
        sheet.columnsStarted = column_ + 1;
        y_ = sheet.columnTop;
        if (plan_->columnHeader)
            placer_.placeChain(*plan_->columnHeader, columnLeft(column_));
        sheet.bodyTop = y_;
    }
    y_ = sheet.bodyTop;
    bodyTop_ = y_;
}

void SheetFlow::nextColumn()
{
    if (column_ + 1 < plan_->page->columns) {
        ++column_;
        startColumn();
    } else {
        nextSheet();
    }
}

void SheetFlow::nextSheet()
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

void SheetFlow::belowColumns()
{
    column_ = 0;
    y_ = std::max(y_, sheets_[sheet_].bottom);
}

SheetFlow::Position SheetFlow::startSheet(bool firstOfPage)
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
        placer_.addObject(object, mm(page.leftMargin), mm(page.topMargin));
    if (plan_->overlay && !plan_->overlay->printOnTop)
        placer_.placeOverlay();
    const Position title = position();
    if (firstOfPage && plan_->title)
        placer_.placeChain(*plan_->title, mm(page.leftMargin));
    if (plan_->pageHeader && printsOnThisSheet(*plan_->pageHeader))
        placer_.placeChain(*plan_->pageHeader, mm(page.leftMargin));
    sheets_[sheet_].columnTop = y_;
    startColumn();
    return title;
}

bool SheetFlow::printsOnThisSheet(const ReportBand& band) const
{
    const int sheet = static_cast<int>(sheet_) + 1;
    return (band.printOnFirstPage || sheet > 1) && (band.printOnLastPage || sheet < totalPages_);
}

void SheetFlow::finishSheet()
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
            placer_.placeChain(*plan_->columnFooter, columnLeft(column));
        }
    }
    if (plan_->pageFooter && printsOnThisSheet(*plan_->pageFooter)) {
        y_ = bottom - pageFooter;
        placer_.placeChain(*plan_->pageFooter, mm(page.leftMargin));
    }
    if (page.endlessHeight)
        prepared.height = bottom + mm(page.bottomMargin);
    if (page.endlessWidth)
        prepared.width = std::max(sheets_[sheet_].right, mm(page.leftMargin)) + mm(page.rightMargin);
}

void SheetFlow::breakFlow(const ReportBand& band, bool wide)
{
    if (wide || band.startNewPage)
        nextSheet();
    else
        nextColumn();
}

void SheetFlow::breakBefore(const ReportBand& band, double height, bool wide)
{
    if (!measuring_ && y_ > bodyTop_ && (band.startNewPage || y_ + height > limit_))
        breakFlow(band, wide);
}

void SheetFlow::reached()
{
    Sheet& sheet = sheets_[sheet_];
    sheet.bottom = std::max(sheet.bottom, y_);
}

void SheetFlow::reachedRight(double right)
{
    Sheet& sheet = sheets_[sheet_];
    sheet.right = std::max(sheet.right, right);
}

double SheetFlow::emptySheetRoom() const
{
    double top = mm(plan_->page->topMargin);
    for (const ReportBand* header : {plan_->pageHeader, plan_->columnHeader}) {
        std::size_t guard = plan_->page->bands.size();
        for (const ReportBand* b = header; b != nullptr && b->visible && guard-- > 0; b = plan_->child(*b))
            top += b->height;
    }
    return limit_ - top;
}

SheetFlow::Mark SheetFlow::startMeasuring()
{
    Mark mark{items().size(), y_, sheets_[sheet_], std::exchange(limit_, unlimited)};
    measuring_ = true;
    return mark;
}

double SheetFlow::endMeasuring(const Mark& mark)
{
    measuring_ = false;
    const double height = y_ - mark.top;
    items().erase(items().begin() + static_cast<std::ptrdiff_t>(mark.itemCount), items().end());
    y_ = mark.top;
    sheets_[sheet_] = mark.sheet;
    limit_ = mark.limit;
    return height;
}

} // namespace platform
