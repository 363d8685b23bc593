#include "platform/report/Report.h"

#include <algorithm>
#include <ctime>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview_p.h"
#include "platform/report/TemplateLoader.h"

namespace platform {

namespace {

DateTime localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime::combine(DateTime::encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                             DateTime::encodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)));
}

} // namespace

void Report::addDataSet(const std::string& alias, ClientDataSet* dataSet)
{
    links_.add(alias, dataSet);
}

void Report::loadFromFile(const std::string& path)
{
    template_ = loadTemplate(path);
}

PreparedReport Report::prepare() const
{
    return layoutReport(template_, links_, localNow());
}

void Report::showPreview() const
{
    checkPreviewPossible();
    showReportPreview(prepare(), title_);
}

void Report::design() const
{
}

} // namespace platform
