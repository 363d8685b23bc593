#include "platform/dataset/DataSource.h"

#include <algorithm>

#include "platform/dataset/ClientDataSet.h"

namespace platform {

DataSource::DataSource(ClientDataSet* dataSet) : dataSet_(dataSet)
{
    if (dataSet_)
        dataSet_->sources_.push_back(this);
}

DataSource::~DataSource()
{
    if (dataSet_)
        std::erase(dataSet_->sources_, this);
    for (ClientDataSet* detail : details_)
        detail->masterSource_ = nullptr;
}

void DataSource::SetDataSet(ClientDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        std::erase(dataSet_->sources_, this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->sources_.push_back(this);
    const std::vector<ClientDataSet*> details = details_;
    for (ClientDataSet* detail : details)
        if (detail->Active())
            detail->refresh();
}

} // namespace platform
