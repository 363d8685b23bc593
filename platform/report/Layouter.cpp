#include "platform/report/Layouter_p.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "platform/report/BandTotals.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ReportValues.h"
#include "platform/text/Text.h"

namespace platform {

Layouter::Layouter(const DataLinks& links, DateTime now, int totalPages, std::vector<int> groupStarts)
    : evaluator_(links, now), flow_(evaluator_, placer_, totalPages, std::move(groupStarts)),
      placer_(evaluator_, flow_), stretcher_(evaluator_, flow_, placer_), links_(links)
{
}

std::vector<int> Layouter::groupStarts() const
{
    std::vector<int> result = groupStarts_;
    std::ranges::sort(result);
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

PreparedReport Layouter::run(const ReportTemplate& report)
{
    report_ = &report;
    BandTotals totals(report);
    placer_.setTotals(&totals);
    evaluator_.setTotals(&totals);
    evaluator_.setVariables(report.variables);
    evaluator_.setObjects(report);
    for (const ReportPage& page : report.pages) {
        if (page.subreport)
            continue;
        const PagePlan plan(page, links_);
        takeRows(plan);
        flow_.setPlan(plan);
        bands_ = &plan;
        firstRows(plan.masters);
        const std::size_t firstSheet = flow_.sheetCount();
        const SheetFlow::Position title = flow_.startSheet(true);
        // The title's subreports print at their places in it; what they hold goes on below the
        // headers.
        if (plan.title && plan.title->visible)
            printSubreports(*plan.title, true, title);
        for (const auto& master : plan.masters)
            printRows(*master);
        if (plan.summary) {
            flow_.belowColumns();
            printBand(*plan.summary);
        }
        flow_.finishSheet();
        if (plan.overlay && plan.overlay->printOnTop)
            for (std::size_t sheet = firstSheet; sheet < flow_.sheetCount(); ++sheet) {
                flow_.goToSheet(sheet);
                placer_.placeOverlay();
            }
    }
    return flow_.takeResult();
}

void Layouter::firstRows(const std::vector<std::unique_ptr<DataBand>>& bands)
{
    for (const auto& data : bands) {
        if (data->dataSet && data->dataSet->Active())
            data->dataSet->First();
        firstRows(data->details);
    }
}

bool Layouter::pageWide(const ReportBand& band) const
{
    return bands_ == &flow_.plan() && (band.kind == BandKind::ReportTitle || band.kind == BandKind::ReportSummary);
}

void Layouter::takeRows(const PagePlan& plan)
{
    const auto tie = [&](const auto& self, const DataBand& data) -> void {
        if (data.footer)
            placer_.totals().takeRowsOf(*data.footer, *data.band);
        for (const ReportBand* footer : data.groupFooters)
            placer_.totals().takeRowsOf(*footer, *data.band);
        for (const auto& detail : data.details)
            self(self, *detail);
    };
    for (const auto& master : plan.masters) {
        tie(tie, *master);
        if (plan.summary)
            placer_.totals().takeRowsOf(*plan.summary, *master->band);
    }
}

void Layouter::printBand(const ReportBand& band)
{
    const bool wide = pageWide(band);
    std::size_t guard = bands_->page->bands.size();
    for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = bands_->child(*b)) {
        if (!b->visible)
            return;
        SheetFlow::Position at;
        if (b->stretched) {
            at = stretcher_.printStretched(*b, wide);
        } else {
            flow_.breakBefore(*b, b->height, wide);
            at = flow_.position();
            placer_.place(*b, flow_.bandLeft(*b, wide));
        }
        if (b == resetting_) {
            groupStarts_.push_back(static_cast<int>(at.sheet) + 1);
            resetting_ = nullptr;
        }
        printSubreports(*b, wide, at);
    }
}

std::string Layouter::conditionValue(const ReportBand& group) const
{
    std::string_view condition = trimmedBlanks(group.condition);
    if (condition.size() >= 2 && condition.front() == '[' && condition.back() == ']')
        condition = condition.substr(1, condition.size() - 2);
    placer_.totals().showing(group);
    const std::optional<ExpressionValue> value = evaluator_.evaluate(condition);
    placer_.totals().evaluated(group);
    return value ? value->text : std::string(condition);
}

bool Layouter::passes(const ReportBand& band) const
{
    if (trimmedBlanks(band.filter).empty())
        return true;
    placer_.totals().showing(band);
    const std::optional<ExpressionValue> value = evaluator_.evaluate(band.filter);
    placer_.totals().evaluated(band);
    return !value || conditionHolds(value->value);
}

void Layouter::skipFiltered(const ReportBand& band, ClientDataSet& dataSet)
{
    while (!dataSet.Eof() && !passes(band))
        dataSet.Next();
}

void Layouter::printRow(const ReportBand& band, int& column)
{
    if (band.columns <= 1) {
        printBand(band);
        return;
    }
    if (!band.visible)
        return;
    if (column == 0) {
        flow_.breakBefore(band, band.height, false);
        rowTop_ = flow_.y();
    }
    flow_.setY(rowTop_);
    const double width = band.columnWidth > 0 ? band.columnWidth : flow_.flowWidth() / band.columns;
    placer_.place(band, flow_.bandLeft(band, false) + column * (width + band.columnGap));
    column = (column + 1) % band.columns;
}

void Layouter::printRows(const DataBand& data)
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

bool Layouter::printGroups(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows)
{
    const bool innermost = level == data.groupHeaders.size();
    const ReportBand& keeper = innermost ? *data.band : *data.groupHeaders[level];
    for (;;) {
        const auto print = [&] { return innermost ? printDataRow(data, rows) : printGroup(data, level, values, rows); };
        const bool more = keeper.keepTogether ? printKept(data, rows, print) : print();
        if (!more || groupChanged(data, values, level))
            return more;
    }
}

bool Layouter::groupChanged(const DataBand& data, const std::vector<std::string>& values, std::size_t level) const
{
    for (std::size_t outer = 0; outer < level; ++outer)
        if (conditionValue(*data.groupHeaders[outer]) != values[outer])
            return true;
    return false;
}

bool Layouter::printGroup(const DataBand& data, std::size_t level, std::vector<std::string>& values, RowState& rows)
{
    const ReportBand& header = *data.groupHeaders[level];
    values[level] = conditionValue(header);
    if (header.resetPageNumbers && !flow_.measuring())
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

bool Layouter::printDataRow(const DataBand& data, RowState& rows)
{
    const ReportBand& band = *data.band;
    setLine(++rows.line);
    placer_.totals().addRow(band, evaluator_);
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

void Layouter::setLine(int line)
{
    line_ = line;
    evaluator_.setLine(line);
}

template <typename Print> bool Layouter::printKept(const DataBand& data, RowState& rows, const Print& print)
{
    if (!flow_.measuring() && flow_.y() > flow_.bodyTop()) {
        const double height = measure(data, rows, print);
        if (flow_.y() + height > flow_.limit() && height <= flow_.emptySheetRoom())
            flow_.nextColumn();
    }
    return print();
}

template <typename Print> double Layouter::measure(const DataBand& data, RowState& rows, const Print& print)
{
    const BandTotals totals = placer_.totals();
    const RowState state = rows;
    const int line = line_;
    const std::optional<Bookmark> row = data.dataSet ? std::optional(data.dataSet->GetBookmark()) : std::nullopt;
    const double rowTop = rowTop_;
    const SheetFlow::Mark mark = flow_.startMeasuring();
    print();
    const double height = flow_.endMeasuring(mark);
    rowTop_ = rowTop;
    placer_.totals() = totals;
    rows = state;
    setLine(line);
    if (row)
        data.dataSet->GotoBookmark(*row);
    return height;
}

void Layouter::printSubreports(const ReportBand& band, bool wide, const SheetFlow::Position& at)
{
    SheetFlow::Position end = flow_.position();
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
        flow_.moveTo({at.sheet, at.column, at.y + subreport->box.top});
        const double left = flow_.bandLeft(band, wide) + subreport->box.left - flow_.columnLeft(at.column);
        const SheetFlow::Lane lane = flow_.setLane({left, subreport->box.width});
        printSubreport(*page);
        flow_.setLane(lane);
        end = std::max(end, flow_.position());
    }
    flow_.moveTo(end);
}

void Layouter::printSubreport(const ReportPage& page)
{
    const PagePlan plan(page, links_);
    takeRows(plan);
    openSubreports_.push_back(&page);
    const PagePlan* outer = std::exchange(bands_, &plan);
    firstRows(plan.masters);
    if (plan.title)
        printBand(*plan.title);
    for (const auto& master : plan.masters)
        printRows(*master);
    if (plan.summary)
        printBand(*plan.summary);
    bands_ = outer;
    openSubreports_.pop_back();
}
} // namespace platform
