#pragma once

// Datasets for the report tests.

#include <functional>
#include <string>

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"

namespace report_test {

// Opens the dataset on the packet's rows; `prepare` may add calculated fields before.
inline void openTable(platform::ClientDataSet& dataSet, const platform::DataPacket& packet,
                      const std::function<void(platform::ClientDataSet&)>& prepare = {})
{
    for (const platform::FieldDef& field : packet.fields)
        dataSet.AddFieldDef(field);
    dataSet.CreateFields();
    if (prepare)
        prepare(dataSet);
    dataSet.SetData(packet);
}

// The name of item n of itemsTable.
inline std::string itemName(int n)
{
    return "Položka č. " + std::to_string(n) + " – řeřicha";
}

// Items 1 to `rows`: Cislo (n), Nazev (itemName), Cena (n × 12,5 as currency) and the
// calculated Body (n × n).
inline void itemsTable(platform::ClientDataSet& dataSet, int rows)
{
    using platform::FieldType;
    platform::DataPacket packet{{{"Cislo", FieldType::Int32}, {"Nazev", FieldType::String, 40}, {"Cena", FieldType::Currency}}, {}};
    for (int n = 1; n <= rows; ++n)
        packet.rows.push_back({platform::Variant(std::int64_t{n}), platform::Variant(itemName(n)),
                               platform::Variant(platform::Currency::fromUnits(n * 125000))});
    openTable(dataSet, packet, [](platform::ClientDataSet& d) {
        d.AddCalculatedField("Body", FieldType::Int32);
        d.SetOnCalcFields([](platform::ClientDataSet& row) {
            const std::int32_t n = row.FieldByName("Cislo").AsInteger();
            row.FieldByName("Body").SetAsInteger(n * n);
        });
    });
}

} // namespace report_test
