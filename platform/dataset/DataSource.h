#pragma once

#include <vector>

namespace platform {

class ClientDataSet;

// The link between a master dataset and the detail datasets whose master source it is
// (ClientDataSet::SetMasterSource). When the source or its dataset is destroyed, the details
// drop the link and keep the rows they show until they next refresh; no pointer dangles.
class DataSource {
public:
    explicit DataSource(ClientDataSet* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    ClientDataSet* DataSet() const { return dataSet_; }
    // Points the source at another dataset (or none); the open details follow it at once.
    void SetDataSet(ClientDataSet* dataSet);

private:
    friend class ClientDataSet;

    ClientDataSet* dataSet_ = nullptr;
    std::vector<ClientDataSet*> details_;
};

} // namespace platform
