#pragma once

#include <string>

#include "platform/dataset/ClientDataSet.h"

namespace forms {

// Appends calculated columns to a closed dataset, after its stored fields; the dataset's
// OnCalcFields handler fills them. The dataset is not owned.
class TProceduryDataSet {
public:
    explicit TProceduryDataSet(platform::ClientDataSet& DataSet);

    // A calculated text column of `Delka` characters; longer values are cut to that length.
    // Each of the three raises DataSetError while the dataset is open and for a name that one
    // of its fields has already; the column is then not added.
    void PridejSloupecString(const std::string& NazevSloupce, int Delka);
    // A calculated 32-bit whole-number column.
    void PridejSloupecInteger(const std::string& NazevSloupce);
    // A calculated date column.
    void PridejSloupecDatum(const std::string& NazevSloupce);

private:
    platform::ClientDataSet& FDataSet;
};

} // namespace forms
