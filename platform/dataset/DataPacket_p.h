#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/format/FormatSettings.h"

namespace platform::packet {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Numbers of the packets: "." as the decimal separator, ":" between the parts of a time.
const FormatSettings& pointSettings();

// Row states of a packet; they combine (5 is an inserted row's original).
inline constexpr unsigned RowOriginal = 1;
inline constexpr unsigned RowDeleted = 2;
inline constexpr unsigned RowModified = 8;

// One row as the packet stores it: its state and a value per column, none where a modified
// row leaves the column as its original has it.
struct StoredRow {
    unsigned state = 0;
    std::vector<std::optional<Variant>> values;
};

// The error for a damaged packet: "Soubor <name> není platný soubor dat: <what>".
DataSetError damaged(const std::string& name, const std::string& what);

// The rows the host sees: deleted rows left out, each changed row in its last version at the
// place of its first. A modified row replaces the row the change log names, or without a
// change log the original (or modified) row right before it. The change log is a list of
// triples (row, row it changes or 0, state), rows counted from 1 in stored order. Raises
// `damaged` for a link that does not fit the rows.
std::vector<std::vector<Variant>> resolveRows(std::vector<StoredRow> rows, const std::vector<std::uint32_t>& changeLog,
                                              const std::string& name);

// Whether a whole number fits an integer column of that kind.
bool integerFits(FieldType type, std::int64_t value);

// A Bcd value rounded to the column's decimals, halves away from zero. Raises ConvertError
// when the result overflows.
Currency roundToDecimals(Currency value, int decimals);

// Checks a packet before it is written: sound column definitions, one value per column in
// every row, each of its column's kind and range. Raises DataSetError naming what is wrong.
void checkPacket(const DataPacket& packet);

// The two forms; `name` names the file in errors.
DataPacket readBinaryPacket(std::string_view bytes, const std::string& name);
DataPacket readXmlPacket(std::string_view bytes, const std::string& name);

} // namespace platform::packet
