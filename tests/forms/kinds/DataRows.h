#pragma once

// The rows of a data file made in a test, each by its columns' names.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/FieldDef.h"

namespace kinds_test {

// A row: the value of each column by name; a column the row does not name is null.
using Row = std::map<std::string, platform::Variant>;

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

} // namespace kinds_test
