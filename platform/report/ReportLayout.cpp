#include "platform/report/ReportLayout.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/DataLinks.h"
#include "platform/report/Layouter_p.h"

namespace platform {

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
