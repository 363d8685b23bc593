#pragma once

// The rows of a data file made in a test, each by its columns' names.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/FieldDef.h"

namespace kinds_test {

// A row: the value of each column by name; a column the row does not name is null.
using Row = std::map<std::string, platform::Variant>;
// A row of texts, likewise.
using TextRow = std::map<std::string, std::string>;

// The packet of the columns and the rows, in order.
inline platform::DataPacket packet(const std::vector<platform::FieldDef>& fields, const std::vector<Row>& rows)
{
    platform::DataPacket data{fields, {}};
    for (const Row& row : rows) {
        std::vector<platform::Variant> values;
        for (const platform::FieldDef& field : fields) {
            const auto value = row.find(field.name);
            values.push_back(value != row.end() ? value->second : platform::Variant{});
        }
        data.rows.push_back(std::move(values));
    }
    return data;
}

// The packet of the columns and the rows of texts, in order.
inline platform::DataPacket textPacket(const std::vector<platform::FieldDef>& fields, const std::vector<TextRow>& rows)
{
    std::vector<Row> values;
    for (const TextRow& row : rows)
        values.emplace_back(row.begin(), row.end());
    return packet(fields, values);
}

// A text column of `size` characters for each name, in order.
template <class Names> std::vector<platform::FieldDef> textColumns(const Names& names, int size)
{
    std::vector<platform::FieldDef> fields;
    for (const auto& name : names)
        fields.push_back({std::string(name), platform::FieldType::String, size});
    return fields;
}

// Appends a row holding the texts (the other columns empty); it is the current row after.
inline void appendRow(platform::ClientDataSet& dataSet, const TextRow& row)
{
    dataSet.Append();
    for (const auto& [column, value] : row)
        dataSet.FieldByName(column).SetAsString(value);
    dataSet.Post();
}

// Opens the dataset on the columns with a row for each entry, each value set as text, the
// first row current.
inline void openRows(platform::ClientDataSet& dataSet, const std::vector<platform::FieldDef>& fields,
                     const std::vector<TextRow>& rows)
{
    for (const platform::FieldDef& field : fields)
        dataSet.AddFieldDef(field);
    dataSet.CreateDataSet();
    for (const TextRow& row : rows)
        appendRow(dataSet, row);
    dataSet.First();
}

// Opens the dataset empty on the columns and the calculated columns that `add` appends and
// `compute` fills.
inline void openCalculated(platform::ClientDataSet& dataSet, const std::vector<platform::FieldDef>& fields,
                           const std::function<void(forms::TProceduryDataSet&)>& add,
                           const std::function<void(platform::ClientDataSet&)>& compute)
{
    for (const platform::FieldDef& field : fields)
        dataSet.AddFieldDef(field);
    dataSet.CreateFields();
    forms::TProceduryDataSet sloupce(dataSet);
    add(sloupce);
    dataSet.SetOnCalcFields(compute);
    dataSet.CreateDataSet();
}

} // namespace kinds_test
