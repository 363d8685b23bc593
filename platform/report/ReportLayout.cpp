#include "platform/report/ReportLayout.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ExpressionEvaluator.h"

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
    case BandKind::MasterData:
        return 0;
    case BandKind::DetailData:
        return 1;
    case BandKind::SubdetailData:
        return 2;
    default:
        return -1;
    }
}

// The bands of one template page, tied together by their designer places.
struct PagePlan {
    const ReportPage* page = nullptr;
    const ReportBand* title = nullptr;
    const ReportBand* pageHeader = nullptr;
    const ReportBand* pageFooter = nullptr;
    const ReportBand* summary = nullptr;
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
            case BandKind::ReportTitle:
                first(title, band);
                break;
            case BandKind::PageHeader:
                first(pageHeader, band);
                break;
            case BandKind::PageFooter:
                first(pageFooter, band);
                break;
            case BandKind::ReportSummary:
                first(summary, band);
                break;
            case BandKind::Header:
                pendingHeader = band;
                break;
            case BandKind::GroupHeader:
                pendingGroups.push_back(band);
                break;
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
            case BandKind::SubdetailData: {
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
            case BandKind::Child:
                break;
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
    Layouter(const DataLinks& links, DateTime now, int totalPages)
        : evaluator_(links, now), links_(links), totalPages_(totalPages)
    {
    }

    PreparedReport run(const ReportTemplate& report)
    {
        for (const ReportPage& page : report.pages) {
            const PagePlan plan(page, links_);
            plan_ = &plan;
            startSheet(true);
            for (const auto& master : plan.masters)
                printRows(*master);
            if (plan.summary)
                printBand(*plan.summary);
            finishSheet();
        }
        return std::move(result_);
    }

private:
    double mm(double value) const { return value * pageUnitsPerMm; }

    void startSheet(bool firstOfPage)
    {
        const ReportPage& page = *plan_->page;
        result_.pages.push_back({mm(page.paperWidth), mm(page.paperHeight), {}});
        evaluator_.setPage(static_cast<int>(result_.pages.size()), totalPages_);
        y_ = mm(page.topMargin);
        limit_ = mm(page.paperHeight - page.bottomMargin);
        if (plan_->pageFooter && plan_->pageFooter->visible)
            limit_ -= plan_->pageFooter->height;
        if (firstOfPage && plan_->title)
            placeChain(*plan_->title);
        if (plan_->pageHeader)
            placeChain(*plan_->pageHeader);
        bodyTop_ = y_;
    }

    void finishSheet()
    {
        if (plan_->pageFooter) {
            const ReportPage& page = *plan_->page;
            y_ = mm(page.paperHeight - page.bottomMargin) - plan_->pageFooter->height;
            placeChain(*plan_->pageFooter);
        }
    }

    // Places the band and its children at the current position, with no page break.
    void placeChain(const ReportBand& band)
    {
        std::size_t guard = plan_->page->bands.size();
        for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = plan_->child(*b)) {
            if (!b->visible)
                return;
            place(*b);
        }
    }

    // Places the band and its children, each on a new sheet when it does not fit or asks so.
    void printBand(const ReportBand& band)
    {
        std::size_t guard = plan_->page->bands.size();
        for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = plan_->child(*b)) {
            if (!b->visible)
                return;
            if (y_ > bodyTop_ && (b->startNewPage || y_ + b->height > limit_)) {
                finishSheet();
                startSheet(false);
            }
            place(*b);
        }
    }

    std::string conditionValue(const ReportBand& group) const
    {
        std::string_view condition = trimmedBlanks(group.condition);
        if (condition.size() >= 2 && condition.front() == '[' && condition.back() == ']')
            condition = condition.substr(1, condition.size() - 2);
        const std::optional<ExpressionValue> value = evaluator_.evaluate(condition);
        return value ? value->text : std::string(condition);
    }

    void printGroupFooters(const DataBand& data, std::size_t fromLevel)
    {
        const std::size_t levels = data.groupHeaders.size();
        for (std::size_t level = levels; level-- > fromLevel;) {
            const std::size_t index = levels - 1 - level;
            if (index < data.groupFooters.size())
                printBand(*data.groupFooters[index]);
        }
    }

    void printRows(const DataBand& data)
    {
        const ReportBand& band = *data.band;
        if (!band.visible)
            return;
        ClientDataSet* dataSet = data.dataSet;
        int row = 0;
        if (dataSet) {
            dataSet->First();
            if (dataSet->Eof())
                return;
        } else if (band.rowCount <= 0) {
            return;
        }
        if (data.header)
            printBand(*data.header);
        const std::size_t levels = data.groupHeaders.size();
        std::vector<std::string> groupValues(levels);
        std::size_t changedLevel = 0;
        for (;;) {
            for (std::size_t level = changedLevel; level < levels; ++level) {
                groupValues[level] = conditionValue(*data.groupHeaders[level]);
                printBand(*data.groupHeaders[level]);
            }
            printBand(band);
            for (const auto& detail : data.details)
                printRows(*detail);

            bool more = false;
            if (dataSet) {
                dataSet->Next();
                more = !dataSet->Eof();
            } else {
                more = ++row < band.rowCount;
            }
            if (!more) {
                printGroupFooters(data, 0);
                break;
            }
            changedLevel = levels;
            for (std::size_t level = 0; level < levels; ++level) {
                if (conditionValue(*data.groupHeaders[level]) != groupValues[level]) {
                    changedLevel = level;
                    break;
                }
            }
            if (changedLevel < levels) {
                if (dataSet)
                    dataSet->Prior();
                printGroupFooters(data, changedLevel);
                if (dataSet)
                    dataSet->Next();
            }
        }
        if (data.footer)
            printBand(*data.footer);
    }

    void place(const ReportBand& band)
    {
        const double left = mm(plan_->page->leftMargin) + band.left;
        for (const ReportObject& object : band.objects)
            std::visit([&](const auto& o) { add(o, left + o.box.left, y_ + o.box.top); }, object);
        y_ += band.height;
    }

    std::vector<PageItem>& items() { return result_.pages.back().items; }

    void add(const MemoObject& memo, double x, double y)
    {
        const PageRect box{x, y, memo.box.width, memo.box.height};
        if (memo.fill)
            items().push_back(PageShape{box, ShapeKind::Rectangle, memo.fill, 0, {}});
        const std::string text = memoText(memo);
        if (!text.empty()) {
            const PageRect inner{x + memo.gapX, y + memo.gapY, std::max(0.0, memo.box.width - 2 * memo.gapX),
                                 std::max(0.0, memo.box.height - 2 * memo.gapY)};
            items().push_back(TextRun{inner, text, memo.font, memo.hAlign, memo.vAlign, memo.wordWrap});
        }
        const Frame& f = memo.frame;
        const double right = x + memo.box.width;
        const double bottom = y + memo.box.height;
        const auto side = [&](bool shown, PagePoint from, PagePoint to) {
            if (shown)
                items().push_back(PageLine{from, to, f.width, f.color});
        };
        side(f.left, {x, y}, {x, bottom});
        side(f.right, {right, y}, {right, bottom});
        side(f.top, {x, y}, {right, y});
        side(f.bottom, {x, bottom}, {right, bottom});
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
        items().push_back(PageShape{{x, y, shape.box.width, shape.box.height}, shape.shape, shape.fill,
                                    shape.penWidth, shape.penColor});
    }

    void add(const PictureObject& picture, double x, double y)
    {
        items().push_back(PagePicture{{x, y, picture.box.width, picture.box.height}, picture.image,
                                      picture.stretched, picture.keepAspectRatio, picture.center});
    }

    ExpressionEvaluator evaluator_;
    const DataLinks& links_;
    const int totalPages_;
    const PagePlan* plan_ = nullptr;
    PreparedReport result_;
    double y_ = 0;
    double bodyTop_ = 0;
    double limit_ = 0;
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
    const int totalPages = static_cast<int>(Layouter(links, now, 0).run(report).pages.size());
    return Layouter(links, now, totalPages).run(report);
}

} // namespace platform
