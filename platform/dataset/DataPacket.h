#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/FieldDef.h"
#include "platform/dataset/Variant.h"

namespace platform {

// The content of a client-dataset file: the columns and the rows the host sees (deleted rows
// left out, changed rows in their last version). Every row holds one value per column.
// `defaultOrder` and `primaryKey` are the table's DEFAULT_ORDER and PRIMARY_KEY, lists of
// column numbers kept as the file holds them; empty when the file has none.
struct DataPacket {
    std::vector<FieldDef> fields;
    std::vector<std::vector<Variant>> rows;
    std::vector<std::uint16_t> defaultOrder{};
    std::vector<std::uint16_t> primaryKey{};

    friend bool operator==(const DataPacket&, const DataPacket&) = default;
};

// Reads a packet in either form, told apart by its first bytes. `name` names the file in
// error messages. Raises DataSetError for a damaged, truncated or unknown packet.
DataPacket readPacket(std::string_view bytes, const std::string& name);

// Reads a packet file. Raises DataSetError when the file cannot be read or is damaged.
DataPacket readPacketFile(const std::string& path);

// The two forms of a packet.
std::string binaryPacket(const DataPacket& packet);
std::string xmlPacket(const DataPacket& packet);

// Writes a packet file atomically: in the XML form when the name ends in ".xml" (any letter
// case), in the binary form otherwise. Raises DataSetError or FileError when it cannot.
void writePacketFile(const std::string& path, const DataPacket& packet);

} // namespace platform
