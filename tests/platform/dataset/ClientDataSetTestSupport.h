#pragma once

// Small helpers for the ClientDataSet tests: the error a call raises and a column's texts.

#include <string>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetError.h"

namespace dataset_test {

// The message of the DataSetError that the call raises, or "<no error>".
template <class Call>
std::string dataSetError(Call&& call)
{
    try {
        call();
    } catch (const platform::DataSetError& error) {
        return error.what();
    }
    return "<no error>";
}

// The AsString of a field at every row in view, from the first row to the last.
inline std::vector<std::string> column(platform::ClientDataSet& dataSet, const std::string& field)
{
    std::vector<std::string> texts;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        texts.push_back(dataSet.FieldByName(field).AsString());
    return texts;
}

inline platform::FieldDef def(std::string name, platform::FieldType type, int size = 0)
{
    return {std::move(name), type, size};
}

} // namespace dataset_test
