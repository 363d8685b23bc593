#include "platform/report/PagePlan_p.h"

#include <algorithm>
#include <utility>

#include "platform/report/DataLinks.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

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

} // namespace

PagePlan::PagePlan(const ReportPage& source, const DataLinks& links) : page(&source)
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
            const auto it = std::find_if(placed.rbegin(), placed.rend(),
                                         [](DataBand* d) { return d->groupFooters.size() < d->groupHeaders.size(); });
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

bool PagePlan::attach(std::unique_ptr<DataBand> data, int level)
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

const ReportBand* PagePlan::child(const ReportBand& band) const
{
    if (band.child.empty())
        return nullptr;
    for (const ReportBand& candidate : page->bands)
        if (candidate.kind == BandKind::Child && equalsIgnoringAsciiCase(candidate.name, band.child))
            return &candidate;
    return nullptr;
}

} // namespace platform
