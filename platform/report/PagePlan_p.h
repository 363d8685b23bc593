#pragma once

#include <memory>
#include <vector>

#include "platform/report/ReportTemplate.h"

namespace platform {

class ClientDataSet;
class DataLinks;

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

    PagePlan(const ReportPage& source, const DataLinks& links);

    // The child band that the band names; none when it names none or no such band is on the page.
    const ReportBand* child(const ReportBand& band) const;

private:
    // Puts a data band under the last band of the level above; false when there is none.
    bool attach(std::unique_ptr<DataBand> data, int level);
};

} // namespace platform
