#include "platform/dataset/DataPacket.h"

#include <algorithm>
#include <limits>

#include "platform/dataset/DataPacket_p.h"
#include "platform/files/Files.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

constexpr std::string_view kBinaryMagic = "\x96\x19\xE0\xBD";

bool isXmlStart(std::string_view bytes)
{
    if (bytes.starts_with(packet::Utf8Bom))
        bytes.remove_prefix(packet::Utf8Bom.size());
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

bool endsWithXml(const std::string& path)
{
    constexpr std::string_view suffix = ".xml";
    return path.size() >= suffix.size()
        && equalsIgnoringAsciiCase(std::string_view(path).substr(path.size() - suffix.size()), suffix);
}

// The row each row replaces: the original or modified row right before a modified row.
std::vector<std::optional<std::size_t>> linkByOrder(const std::vector<packet::StoredRow>& rows)
{
    std::vector<std::optional<std::size_t>> previous(rows.size());
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const unsigned state = rows[i].state;
        if (state & packet::RowModified)
            previous[i] = current;
        current = state & (packet::RowOriginal | packet::RowModified) ? std::optional(i) : std::nullopt;
    }
    return previous;
}

std::vector<std::optional<std::size_t>> linkByLog(const std::vector<std::uint32_t>& log, std::size_t rows,
                                                  const std::string& name)
{
    if (log.size() % 3 != 0)
        throw packet::damaged(name, "neplatný záznam změn");
    std::vector<std::optional<std::size_t>> previous(rows);
    for (std::size_t i = 0; i < log.size(); i += 3) {
        const std::uint32_t row = log[i];
        const std::uint32_t changed = log[i + 1];
        if (changed == 0)
            continue;
        if (row > rows || changed >= row || previous[row - 1])
            throw packet::damaged(name, "záznam změn odkazuje na neexistující řádek");
        previous[row - 1] = changed - 1;
    }
    return previous;
}

bool holdsKind(FieldType type, const Variant& value)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: return std::holds_alternative<std::string>(value);
    case FieldType::Bytes: return std::holds_alternative<Bytes>(value);
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32:
    case FieldType::AutoInc: return std::holds_alternative<std::int64_t>(value);
    case FieldType::Boolean: return std::holds_alternative<bool>(value);
    case FieldType::Float: return std::holds_alternative<double>(value);
    case FieldType::Currency:
    case FieldType::Bcd: return std::holds_alternative<Currency>(value);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return std::holds_alternative<DateTime>(value);
    }
    return false;
}

void checkField(const FieldDef& field)
{
    bool sound = field.size >= 0 && field.precision >= 0;
    if (field.type == FieldType::String || field.type == FieldType::WideString)
        sound = sound && field.size <= 0xFFFF;
    if (field.type == FieldType::Bcd)
        sound = sound && field.size <= 4 && field.precision <= 64;
    if (!sound)
        throw DataSetError("Sloupec '" + field.name + "' má neplatnou definici");
}

} // namespace

namespace packet {

const FormatSettings& pointSettings()
{
    static const FormatSettings settings = [] {
        FormatSettings s;
        s.decimalSeparator = '.';
        s.timeSeparator = ':';
        return s;
    }();
    return settings;
}

DataSetError damaged(const std::string& name, const std::string& what)
{
    return DataSetError("Soubor " + name + " není platný soubor dat: " + what);
}

std::vector<std::vector<Variant>> resolveRows(std::vector<StoredRow> rows, const std::vector<std::uint32_t>& changeLog,
                                              const std::string& name)
{
    const std::size_t count = rows.size();
    const std::vector<std::optional<std::size_t>> previous =
        changeLog.empty() ? linkByOrder(rows) : linkByLog(changeLog, count, name);

    // Each row's values, its first version (the head of its chain) and whether a later
    // version replaced it.
    std::vector<std::vector<Variant>> values(count);
    std::vector<std::size_t> head(count);
    std::vector<bool> replaced(count);
    std::vector<bool> deleted(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::size_t> before = previous[i];
        if (before) {
            if (replaced[*before])
                throw damaged(name, "řádek " + intToStr(static_cast<std::int64_t>(*before + 1)) + " je změněn dvakrát");
            replaced[*before] = true;
            head[i] = head[*before];
        } else {
            head[i] = i;
        }
        std::vector<Variant>& own = values[i];
        own.reserve(rows[i].values.size());
        for (std::size_t column = 0; column < rows[i].values.size(); ++column) {
            std::optional<Variant>& value = rows[i].values[column];
            if (value)
                own.push_back(std::move(*value));
            else if (before)
                own.push_back(std::move(values[*before][column]));
            else
                throw damaged(name,
                              "řádek " + intToStr(static_cast<std::int64_t>(i + 1))
                                  + " nemá původní řádek pro nezměněné hodnoty");
        }
        if (rows[i].state & RowDeleted)
            deleted[head[i]] = true;
    }

    std::vector<std::optional<std::size_t>> lastOf(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!replaced[i])
            lastOf[head[i]] = i;
    std::vector<std::vector<Variant>> result;
    for (std::size_t first = 0; first < count; ++first)
        if (lastOf[first] && !deleted[first])
            result.push_back(std::move(values[*lastOf[first]]));
    return result;
}

bool integerFits(FieldType type, std::int64_t value)
{
    const auto within = [value](auto low, auto high) {
        return value >= static_cast<std::int64_t>(low) && value <= static_cast<std::int64_t>(high);
    };
    switch (type) {
    case FieldType::Int8:
        return within(std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max());
    case FieldType::Int16:
        return within(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    case FieldType::Int32:
    case FieldType::AutoInc:
        return within(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case FieldType::Int64: return true;
    case FieldType::UInt8: return within(0, std::numeric_limits<std::uint8_t>::max());
    case FieldType::UInt16: return within(0, std::numeric_limits<std::uint16_t>::max());
    case FieldType::UInt32: return within(0, std::numeric_limits<std::uint32_t>::max());
    default: return false;
    }
}

Currency roundToDecimals(Currency value, int decimals)
{
    std::int64_t divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    const std::int64_t rest = value.units() % divisor;
    std::int64_t whole = value.units() / divisor;
    if ((rest < 0 ? -rest : rest) * 2 >= divisor)
        whole += rest < 0 ? -1 : 1;
    return Currency::fromUnits(whole) * divisor;
}

void checkPacket(const DataPacket& packet)
{
    for (const FieldDef& field : packet.fields)
        checkField(field);
    for (std::size_t r = 0; r < packet.rows.size(); ++r) {
        const std::vector<Variant>& row = packet.rows[r];
        const std::string rowNumber = intToStr(static_cast<std::int64_t>(r + 1));
        if (row.size() != packet.fields.size())
            throw DataSetError("Řádek " + rowNumber + " nemá hodnotu pro každý sloupec");
        for (std::size_t c = 0; c < row.size(); ++c) {
            const FieldDef& field = packet.fields[c];
            if (isNull(row[c]))
                continue;
            if (!holdsKind(field.type, row[c]))
                throw DataSetError("Hodnota sloupce '" + field.name + "' v řádku " + rowNumber + " nemá správný typ");
            const std::int64_t* whole = std::get_if<std::int64_t>(&row[c]);
            if (whole && !integerFits(field.type, *whole))
                throw DataSetError("Hodnota " + intToStr(*whole) + " se nevejde do sloupce '" + field.name + "'");
        }
    }
}

} // namespace packet

DataPacket readPacket(std::string_view bytes, const std::string& name)
{
    if (bytes.starts_with(kBinaryMagic))
        return packet::readBinaryPacket(bytes, name);
    if (isXmlStart(bytes))
        return packet::readXmlPacket(bytes, name);
    throw packet::damaged(name, "neznámý formát");
}

DataPacket readPacketFile(const std::string& path)
{
    std::string bytes;
    try {
        bytes = readFile(path);
    } catch (const FileError& error) {
        throw DataSetError(error.what());
    }
    return readPacket(bytes, path);
}

void writePacketFile(const std::string& path, const DataPacket& packet)
{
    atomicWrite(path, endsWithXml(path) ? xmlPacket(packet) : binaryPacket(packet));
}

} // namespace platform
