// The binary packet: a 24-byte header, the column descriptors with their properties, the
// dataset properties, then the rows, all numbers little-endian.
#include "platform/dataset/DataPacket.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/binary/ByteCursor.h"
#include "platform/codepage/CodePage.h"
#include "platform/dataset/DataPacket_p.h"
#include "platform/text/Text.h"
#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0xBDE01996;
constexpr std::uint32_t kHeaderSize = 24;
constexpr std::uint16_t kMajorVersion = 2;

// Properties flags of the header.
constexpr std::uint32_t kMetadataIncluded = 1;
constexpr std::uint32_t kMetadataLength = 2;

// The type word: a type code in the low six bits and two flags.
constexpr std::uint16_t kCodeMask = 0x3F;
constexpr std::uint16_t kVariable = 0x40;
constexpr std::uint16_t kArray = 0x80;
enum Code : std::uint16_t {
    SignedCode = 1,
    UnsignedCode = 2,
    BooleanCode = 3,
    DoubleCode = 4,
    BcdCode = 5,
    DateCode = 6,
    TimeCode = 7,
    TimeStampCode = 8,
    AnsiCode = 9,
    Utf16Code = 10,
    BytesCode = 11,
};

constexpr std::uint16_t kRequired = 4;

// The smallest descriptor of a column (name length, size, type, attributes, property count),
// of a property (name length, size, type) and of a row (its state).
constexpr std::uint64_t kMinColumn = 9;
constexpr std::uint64_t kMinProperty = 5;
constexpr std::uint64_t kMinRow = 1;

// Dates count days from 0001-01-01 as day 1; 1899-12-30, day 0 of DateTime, is day 693594.
constexpr std::int64_t kEpochDay = 693'594;
constexpr std::int64_t kLastDay = 3'652'059; // 9999-12-31
constexpr std::int64_t kMsPerDay = 86'400'000;

// The TBcd record: precision, sign (0x80) and places (low six bits), then 32 bytes of digits,
// two to a byte, high nibble first.
constexpr std::size_t kBcdSize = 34;
constexpr std::uint8_t kBcdNegative = 0x80;
constexpr std::uint8_t kBcdPlaces = 0x3F;

constexpr int kLcidCzech = 1029;

std::string hex(unsigned value)
{
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    const std::string digits = asciiUppered(std::string_view(text, static_cast<std::size_t>(end - text)));
    return "0x" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

std::string number(std::uint64_t value)
{
    return intToStr(static_cast<std::int64_t>(value));
}

// ---- reading ----

struct Property {
    std::string name;
    std::uint16_t size = 0;
    std::uint16_t type = 0;
    std::string_view value;
};

// A column as stored: its definition, the width of a fixed value or of a length prefix.
struct Column {
    FieldDef def;
    std::uint16_t size = 0;
    bool variable = false;
};

const Property* find(const std::vector<Property>& properties, std::string_view name)
{
    const auto it =
        std::find_if(properties.begin(), properties.end(), [name](const Property& p) { return p.name == name; });
    return it == properties.end() ? nullptr : &*it;
}

class PacketReader {
public:
    PacketReader(std::string_view bytes, const std::string& name) : in_(bytes), name_(name) {}

    DataPacket read();

private:
    [[noreturn]] void fail(const std::string& what) const { throw packet::damaged(name_, what); }
    // Raises when a read of `what` passed the end.
    void need(const std::string& what) const
    {
        if (in_.failed())
            fail(what + " přesahuje konec souboru");
    }

    Property property();
    std::vector<Property> properties();
    Column column(std::size_t index);
    FieldDef definition(const std::string& name, std::uint16_t size, std::uint16_t type,
                        const std::vector<Property>& properties) const;
    int numberProperty(const std::string& column, const std::vector<Property>& properties, std::string_view name) const;
    std::vector<std::uint32_t> changeLog(const std::vector<Property>& properties) const;
    std::vector<std::uint16_t> columnNumbers(const std::vector<Property>& properties, std::string_view name) const;
    packet::StoredRow row(const std::vector<Column>& columns, std::size_t index);
    Variant value(const Column& column, std::string_view data) const;
    Currency bcd(const std::string& column, std::string_view data) const;

    LittleEndianCursor in_;
    const std::string& name_;
};

DataPacket PacketReader::read()
{
    const std::uint32_t magic = in_.u32();
    const std::uint16_t major = in_.u16();
    in_.u16(); // minor version
    const std::uint32_t headerSize = in_.u32();
    const std::uint16_t columnCount = in_.u16();
    const std::uint32_t rowCount = in_.u32();
    const std::uint32_t flags = in_.u32();
    const std::uint16_t firstRow = in_.u16();
    need("hlavička");
    if (magic != kMagic)
        fail("chybná značka souboru");
    if (major != 1 && major != 2)
        fail("nepodporovaná verze " + number(major));
    if (headerSize != kHeaderSize)
        fail("chybná délka hlavičky");
    if (!(flags & kMetadataIncluded))
        fail("chybí popis sloupců");

    if (!in_.fits(columnCount, kMinColumn))
        fail("počet sloupců přesahuje velikost souboru");
    std::vector<Column> columns;
    columns.reserve(columnCount);
    for (std::size_t i = 0; i < columnCount; ++i)
        columns.push_back(column(i));
    const std::vector<Property> datasetProperties = properties();
    need("popis dat");
    const std::vector<std::uint32_t> log = changeLog(datasetProperties);
    if ((flags & kMetadataLength) && in_.offset() != firstRow)
        fail("začátek řádků " + number(firstRow) + " neodpovídá konci popisu " + number(in_.offset()));

    const std::uint64_t bitmapSize = (columnCount + 3) / 4;
    if (!in_.fits(rowCount, kMinRow + bitmapSize))
        fail("počet řádků přesahuje velikost souboru");
    std::vector<packet::StoredRow> rows;
    rows.reserve(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i)
        rows.push_back(row(columns, i));
    if (in_.remaining() != 0)
        fail("za posledním řádkem následují další data");

    DataPacket result;
    result.fields.reserve(columns.size());
    for (Column& c : columns)
        result.fields.push_back(std::move(c.def));
    result.rows = packet::resolveRows(std::move(rows), log, name_);
    result.defaultOrder = columnNumbers(datasetProperties, "DEFAULT_ORDER");
    result.primaryKey = columnNumbers(datasetProperties, "PRIMARY_KEY");
    return result;
}

Property PacketReader::property()
{
    Property p;
    p.name = decode(CodePage::Ansi1250, in_.bytes(in_.u8()));
    p.size = in_.u16();
    p.type = in_.u16();
    if (p.type & kArray) {
        const std::uint32_t count = in_.u32();
        if (in_.fits(count, p.size))
            p.value = in_.bytes(std::uint64_t{count} * p.size);
    } else if (p.type & kVariable) {
        if (p.size != 1 && p.size != 2 && p.size != 4 && !in_.failed())
            fail("vlastnost " + p.name + " má neplatnou délku");
        p.value = in_.bytes(in_.unsignedOf(p.size));
    } else {
        p.value = in_.bytes(p.size);
    }
    return p;
}

std::vector<Property> PacketReader::properties()
{
    const std::uint16_t count = in_.u16();
    std::vector<Property> result;
    if (!in_.fits(count, kMinProperty))
        return result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(property());
    return result;
}

Column PacketReader::column(std::size_t index)
{
    const std::string name = decode(CodePage::Ansi1250, in_.bytes(in_.u8()));
    const std::uint16_t size = in_.u16();
    const std::uint16_t type = in_.u16();
    const std::uint16_t attributes = in_.u16();
    const std::vector<Property> props = properties();
    need("popis sloupce " + number(index + 1));
    Column c;
    c.def = definition(name, size, type, props);
    c.def.required = (attributes & kRequired) != 0;
    c.size = size;
    c.variable = (type & kVariable) != 0;
    return c;
}

int PacketReader::numberProperty(const std::string& column, const std::vector<Property>& props,
                                 std::string_view name) const
{
    const Property* p = find(props, name);
    if (!p)
        return 0;
    LittleEndianCursor value(p->value);
    const std::uint64_t number = value.unsignedOf(p->size);
    const std::uint16_t code = p->type & kCodeMask;
    if (value.failed() || (p->type & (kArray | kVariable)) || (code != SignedCode && code != UnsignedCode)
        || number > 0x7FFF'FFFF)
        fail("sloupec '" + column + "' má neplatnou vlastnost " + std::string(name));
    return static_cast<int>(number);
}

FieldDef PacketReader::definition(const std::string& name, std::uint16_t size, std::uint16_t type,
                                  const std::vector<Property>& props) const
{
    const Property* subtypeProperty = find(props, "SUBTYPE");
    const std::string_view subtypeBytes = subtypeProperty ? subtypeProperty->value : std::string_view();
    const std::string_view subtype = subtypeBytes.substr(0, subtypeBytes.find('\0'));
    const bool variable = (type & kVariable) != 0;
    const bool prefixed = variable && (size == 1 || size == 2 || size == 4);

    FieldDef def;
    def.name = name;
    bool known = !(type & kArray);
    switch (type & kCodeMask) {
    case SignedCode:
        known = known && !variable && (size == 1 || size == 2 || size == 4 || size == 8);
        def.type = size == 1 ? FieldType::Int8
            : size == 2      ? FieldType::Int16
            : size == 4      ? (equalsIgnoringAsciiCase(subtype, "Autoinc") ? FieldType::AutoInc : FieldType::Int32)
                             : FieldType::Int64;
        break;
    case UnsignedCode:
        known = known && !variable && (size == 1 || size == 2 || size == 4);
        def.type = size == 1 ? FieldType::UInt8 : size == 2 ? FieldType::UInt16 : FieldType::UInt32;
        break;
    case BooleanCode:
        known = known && !variable && size == 2;
        def.type = FieldType::Boolean;
        break;
    case DoubleCode:
        known = known && !variable && size == 8;
        def.type = equalsIgnoringAsciiCase(subtype, "Money") ? FieldType::Currency : FieldType::Float;
        break;
    case BcdCode:
        known = known && !variable && size >= 2;
        def.type = FieldType::Bcd;
        def.precision = numberProperty(name, props, "WIDTH");
        def.size = std::min(numberProperty(name, props, "DECIMALS"), 4);
        break;
    case DateCode:
        known = known && !variable && size == 4;
        def.type = FieldType::Date;
        break;
    case TimeCode:
        known = known && !variable && size == 4;
        def.type = FieldType::Time;
        break;
    case TimeStampCode:
        known = known && !variable && size == 8;
        def.type = FieldType::DateTime;
        break;
    case AnsiCode:
        known = known && prefixed;
        def.type = FieldType::String;
        def.size = numberProperty(name, props, "WIDTH");
        break;
    case Utf16Code:
        known = known && prefixed;
        def.type = FieldType::WideString;
        def.size = numberProperty(name, props, "WIDTH");
        break;
    case BytesCode:
        known = known && prefixed;
        def.type = equalsIgnoringAsciiCase(subtype, "Text") ? FieldType::Memo
            : equalsIgnoringAsciiCase(subtype, "WideText")  ? FieldType::WideMemo
                                                            : FieldType::Bytes;
        break;
    default: known = false; break;
    }
    if (!known)
        fail("sloupec '" + name + "' má nepodporovaný typ " + hex(type) + " o délce " + number(size));
    return def;
}

std::vector<std::uint32_t> PacketReader::changeLog(const std::vector<Property>& props) const
{
    const Property* p = find(props, "CHANGE_LOG");
    if (!p)
        return {};
    const std::uint16_t code = p->type & kCodeMask;
    if (!(p->type & kArray) || p->size != 4 || (code != SignedCode && code != UnsignedCode))
        fail("neplatný záznam změn");
    LittleEndianCursor entries(p->value);
    std::vector<std::uint32_t> log;
    log.reserve(p->value.size() / 4);
    while (entries.remaining() != 0)
        log.push_back(entries.u32());
    return log;
}

// A list of column numbers: an array of 16-bit integers.
std::vector<std::uint16_t> PacketReader::columnNumbers(const std::vector<Property>& props, std::string_view name) const
{
    const Property* p = find(props, name);
    if (!p)
        return {};
    const std::uint16_t code = p->type & kCodeMask;
    if (!(p->type & kArray) || p->size != 2 || (code != SignedCode && code != UnsignedCode))
        fail("neplatná vlastnost " + std::string(name));
    LittleEndianCursor entries(p->value);
    std::vector<std::uint16_t> numbers;
    numbers.reserve(p->value.size() / 2);
    while (entries.remaining() != 0)
        numbers.push_back(entries.u16());
    return numbers;
}

packet::StoredRow PacketReader::row(const std::vector<Column>& columns, std::size_t index)
{
    const std::string where = "řádek " + number(index + 1);
    packet::StoredRow stored;
    stored.state = in_.u8();
    const std::string_view status = in_.bytes((columns.size() + 3) / 4);
    need(where);
    stored.values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        switch ((static_cast<unsigned char>(status[i / 4]) >> (2 * (i % 4))) & 3) {
        case 0: {
            const std::string_view data = in_.bytes(column.variable ? in_.unsignedOf(column.size) : column.size);
            need(where + ", sloupec '" + column.def.name + "'");
            stored.values.emplace_back(value(column, data));
            break;
        }
        case 1: stored.values.emplace_back(Variant()); break;
        case 2: stored.values.emplace_back(std::nullopt); break;
        default: fail(where + ": neplatný stav hodnoty sloupce '" + column.def.name + "'");
        }
    }
    return stored;
}

Variant PacketReader::value(const Column& column, std::string_view data) const
{
    const std::string& name = column.def.name;
    LittleEndianCursor number(data);
    switch (column.def.type) {
    case FieldType::String:
    case FieldType::Memo: return decode(CodePage::Ansi1250, data);
    case FieldType::WideString:
    case FieldType::WideMemo: return utf16BytesToUtf8(data, false);
    case FieldType::Bytes: return Bytes{std::string(data)};
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::AutoInc: return number.signedOf(column.size);
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32: return static_cast<std::int64_t>(number.unsignedOf(column.size));
    case FieldType::Boolean: return number.u16() != 0;
    case FieldType::Float: return number.f64();
    case FieldType::Currency: try { return Currency::fromDouble(number.f64());
        } catch (const ConvertError&) {
            fail("hodnota sloupce '" + name + "' je mimo rozsah měny");
        }
    case FieldType::Bcd: return bcd(name, data);
    case FieldType::Date: {
        const std::int64_t day = number.signedOf(4);
        if (day < 1 || day > kLastDay)
            fail("neplatné datum ve sloupci '" + name + "'");
        return DateTime(static_cast<double>(day - kEpochDay));
    }
    case FieldType::Time: {
        const std::uint32_t ms = number.u32();
        if (ms >= kMsPerDay)
            fail("neplatný čas ve sloupci '" + name + "'");
        return DateTime(static_cast<double>(ms) / kMsPerDay);
    }
    case FieldType::DateTime: {
        const double stamp = number.f64();
        if (!(stamp >= kMsPerDay && stamp < static_cast<double>((kLastDay + 1) * kMsPerDay)))
            fail("neplatné datum a čas ve sloupci '" + name + "'");
        const std::int64_t ms = std::min<std::int64_t>(std::llround(stamp), (kLastDay + 1) * kMsPerDay - 1);
        return DateTime::combine(DateTime(static_cast<double>(ms / kMsPerDay - kEpochDay)),
                                 DateTime(static_cast<double>(ms % kMsPerDay) / kMsPerDay));
    }
    }
    fail("sloupec '" + name + "' má nepodporovaný typ");
}

Currency PacketReader::bcd(const std::string& column, std::string_view data) const
{
    LittleEndianCursor in(data);
    const unsigned precision = in.u8();
    const std::uint8_t signAndPlaces = in.u8();
    const unsigned places = signAndPlaces & kBcdPlaces;
    const std::string_view digits = in.bytes((precision + 1) / 2);
    if (in.failed() || precision > 64 || places > precision)
        fail("neplatná hodnota BCD ve sloupci '" + column + "'");
    if (precision == 0)
        return Currency();
    std::string text = signAndPlaces & kBcdNegative ? "-" : "";
    for (unsigned k = 0; k < precision; ++k) {
        if (k == precision - places)
            text += '.';
        const auto pair = static_cast<unsigned char>(digits[k / 2]);
        const unsigned digit = k % 2 == 0 ? pair >> 4 : pair & 0x0F;
        if (digit > 9)
            fail("neplatná hodnota BCD ve sloupci '" + column + "'");
        text += static_cast<char>('0' + digit);
    }
    try {
        return Currency::parse(text, packet::pointSettings());
    } catch (const ConvertError&) {
        fail("hodnota BCD ve sloupci '" + column + "' je mimo rozsah");
    }
}

// ---- writing ----

void put(std::string& out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void putDouble(std::string& out, double value)
{
    put(out, std::bit_cast<std::uint64_t>(value), 8);
}

void putName(std::string& out, const std::string& name)
{
    const std::string bytes = encode(CodePage::Ansi1250, name).bytes;
    if (bytes.size() > 0xFF)
        throw DataSetError("Název '" + name + "' je příliš dlouhý");
    put(out, bytes.size(), 1);
    out += bytes;
}

// A fixed property: name, size, type, value bytes.
void putProperty(std::string& out, const std::string& name, std::uint16_t type, std::string_view value)
{
    putName(out, name);
    put(out, value.size(), 2);
    put(out, type, 2);
    out += value;
}

void putNumberProperty(std::string& out, const std::string& name, std::uint16_t type, std::uint64_t value,
                       std::size_t width)
{
    std::string bytes;
    put(bytes, value, width);
    putProperty(out, name, type, bytes);
}

// An array of 16-bit numbers: name, element size, type, count, the elements.
void putNumbersProperty(std::string& out, const std::string& name, const std::vector<std::uint16_t>& numbers)
{
    putName(out, name);
    put(out, 2, 2);
    put(out, kArray | UnsignedCode, 2);
    put(out, numbers.size(), 4);
    for (std::uint16_t number : numbers)
        put(out, number, 2);
}

// SUBTYPE as a zero-terminated text.
void putSubtype(std::string& out, std::string_view subtype)
{
    putProperty(out, "SUBTYPE", AnsiCode, std::string(subtype) + '\0');
}

std::string utf16Bytes(const std::string& text)
{
    std::string bytes;
    for (char16_t unit : utf8ToUtf16(text))
        put(bytes, unit, 2);
    return bytes;
}

// The stored bytes of a text or blob value.
std::string variableBytes(FieldType type, const Variant& value)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: return encode(CodePage::Ansi1250, std::get<std::string>(value)).bytes;
    case FieldType::WideString:
    case FieldType::WideMemo: return utf16Bytes(std::get<std::string>(value));
    default: return std::get<Bytes>(value).data;
    }
}

bool isVariable(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo
        || type == FieldType::WideMemo || type == FieldType::Bytes;
}

// The width of a variable column's length prefix: the smallest that holds the declared
// width and every value.
std::uint16_t prefixWidth(const DataPacket& packet, std::size_t column)
{
    const FieldDef& field = packet.fields[column];
    if (field.type != FieldType::String && field.type != FieldType::WideString)
        return 4;
    std::uint64_t longest = static_cast<std::uint64_t>(field.size) * (field.type == FieldType::WideString ? 2 : 1);
    for (const std::vector<Variant>& row : packet.rows)
        if (!isNull(row[column]))
            longest = std::max<std::uint64_t>(longest, variableBytes(field.type, row[column]).size());
    return longest <= 0xFF ? 1 : longest <= 0xFFFF ? 2 : 4;
}

// The size and type words of a column.
std::pair<std::uint16_t, std::uint16_t> layout(const DataPacket& packet, std::size_t column)
{
    switch (packet.fields[column].type) {
    case FieldType::String: return {prefixWidth(packet, column), kVariable | AnsiCode};
    case FieldType::WideString: return {prefixWidth(packet, column), kVariable | Utf16Code};
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Bytes: return {4, kVariable | BytesCode};
    case FieldType::Int8: return {1, SignedCode};
    case FieldType::Int16: return {2, SignedCode};
    case FieldType::Int32:
    case FieldType::AutoInc: return {4, SignedCode};
    case FieldType::Int64: return {8, SignedCode};
    case FieldType::UInt8: return {1, UnsignedCode};
    case FieldType::UInt16: return {2, UnsignedCode};
    case FieldType::UInt32: return {4, UnsignedCode};
    case FieldType::Boolean: return {2, BooleanCode};
    case FieldType::Float:
    case FieldType::Currency: return {8, DoubleCode};
    case FieldType::Bcd: return {kBcdSize, BcdCode};
    case FieldType::Date: return {4, DateCode};
    case FieldType::Time: return {4, TimeCode};
    case FieldType::DateTime: return {8, TimeStampCode};
    }
    return {0, 0};
}

void putProperties(std::string& out, const FieldDef& field)
{
    std::string props;
    int count = 1;
    switch (field.type) {
    case FieldType::String:
    case FieldType::WideString: putNumberProperty(props, "WIDTH", UnsignedCode, field.size, 2); break;
    case FieldType::Memo: putSubtype(props, "Text"); break;
    case FieldType::WideMemo: putSubtype(props, "WideText"); break;
    case FieldType::Bytes: putSubtype(props, "Binary"); break;
    case FieldType::AutoInc: putSubtype(props, "Autoinc"); break;
    case FieldType::Currency: putSubtype(props, "Money"); break;
    case FieldType::Bcd:
        putNumberProperty(props, "WIDTH", UnsignedCode, field.precision, 2);
        putNumberProperty(props, "DECIMALS", UnsignedCode, field.size, 2);
        count = 2;
        break;
    default: count = 0; break;
    }
    put(out, count, 2);
    out += props;
}

// The dataset properties: DEFAULT_ORDER and PRIMARY_KEY when the packet has them, LCID.
void putDatasetProperties(std::string& out, const DataPacket& packet)
{
    put(out, 1 + !packet.defaultOrder.empty() + !packet.primaryKey.empty(), 2);
    if (!packet.defaultOrder.empty())
        putNumbersProperty(out, "DEFAULT_ORDER", packet.defaultOrder);
    if (!packet.primaryKey.empty())
        putNumbersProperty(out, "PRIMARY_KEY", packet.primaryKey);
    putNumberProperty(out, "LCID", SignedCode, kLcidCzech, 4);
}

std::string bcdBytes(Currency value, const FieldDef& field)
{
    const int places = field.size;
    const std::int64_t units = packet::roundToDecimals(value, places).units();
    const bool negative = units < 0;
    std::uint64_t scaled = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    for (int i = places; i < 4; ++i)
        scaled /= 10;
    char text[24];
    std::string digits(text, std::to_chars(text, text + sizeof text, scaled).ptr);
    const std::size_t precision = std::max<std::size_t>(
        {digits.size(), static_cast<std::size_t>(field.precision), static_cast<std::size_t>(places) + 1});
    digits.insert(0, precision - digits.size(), '0');

    std::string record(kBcdSize, '\0');
    record[0] = static_cast<char>(precision);
    record[1] = static_cast<char>((negative && scaled != 0 ? kBcdNegative : 0) | places);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const unsigned digit = static_cast<unsigned>(digits[k] - '0');
        record[2 + k / 2] =
            static_cast<char>(static_cast<unsigned char>(record[2 + k / 2]) | (k % 2 == 0 ? digit << 4 : digit));
    }
    return record;
}

// Days from 0001-01-01 (day 1) and milliseconds since midnight of a date-time value.
std::int64_t dayNumber(DateTime value)
{
    const DateParts d = value.date();
    return static_cast<std::int64_t>(DateTime::encodeDate(d.year, d.month, d.day).value()) + kEpochDay;
}

std::int64_t msOfDay(DateTime value)
{
    const TimeParts t = value.time();
    return ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} + t.millisecond;
}

void putValue(std::string& out, const FieldDef& field, std::uint16_t size, const Variant& value)
{
    if (isVariable(field.type)) {
        const std::string bytes = variableBytes(field.type, value);
        if (bytes.size() > 0xFFFF'FFFF)
            throw DataSetError("Hodnota sloupce '" + field.name + "' je příliš dlouhá");
        put(out, bytes.size(), size);
        out += bytes;
        return;
    }
    try {
        switch (field.type) {
        case FieldType::Boolean: put(out, std::get<bool>(value) ? 1 : 0, 2); break;
        case FieldType::Float: putDouble(out, std::get<double>(value)); break;
        case FieldType::Currency: putDouble(out, std::get<Currency>(value).toDouble()); break;
        case FieldType::Bcd: out += bcdBytes(std::get<Currency>(value), field); break;
        case FieldType::Date: put(out, static_cast<std::uint64_t>(dayNumber(std::get<DateTime>(value))), 4); break;
        case FieldType::Time: put(out, static_cast<std::uint64_t>(msOfDay(std::get<DateTime>(value))), 4); break;
        case FieldType::DateTime: {
            const DateTime stamp = std::get<DateTime>(value);
            putDouble(out, static_cast<double>(dayNumber(stamp) * kMsPerDay + msOfDay(stamp)));
            break;
        }
        default: put(out, static_cast<std::uint64_t>(std::get<std::int64_t>(value)), size); break;
        }
    } catch (const ConvertError&) {
        throw DataSetError("Hodnotu sloupce '" + field.name + "' nelze zapsat");
    }
}

} // namespace

namespace packet {

DataPacket readBinaryPacket(std::string_view bytes, const std::string& name)
{
    return PacketReader(bytes, name).read();
}

} // namespace packet

std::string binaryPacket(const DataPacket& packet)
{
    packet::checkPacket(packet);
    if (packet.fields.size() > 0xFFFF || packet.rows.size() > 0xFFFF'FFFF)
        throw DataSetError("Data mají příliš mnoho sloupců nebo řádků");

    std::string out;
    out.resize(kHeaderSize);
    std::vector<std::uint16_t> sizes;
    for (std::size_t c = 0; c < packet.fields.size(); ++c) {
        const FieldDef& field = packet.fields[c];
        const auto [size, type] = layout(packet, c);
        sizes.push_back(size);
        putName(out, field.name);
        put(out, size, 2);
        put(out, type, 2);
        put(out, field.required ? kRequired : 0, 2);
        putProperties(out, field);
    }
    putDatasetProperties(out, packet);

    // The offset of the first row is written only while it fits its 16 bits.
    const std::size_t firstRow = out.size();
    std::string header;
    put(header, kMagic, 4);
    put(header, kMajorVersion, 2);
    put(header, 0, 2);
    put(header, kHeaderSize, 4);
    put(header, packet.fields.size(), 2);
    put(header, packet.rows.size(), 4);
    put(header, firstRow <= 0xFFFF ? kMetadataIncluded | kMetadataLength : kMetadataIncluded, 4);
    put(header, firstRow <= 0xFFFF ? firstRow : 0, 2);
    out.replace(0, kHeaderSize, header);

    const std::size_t statusSize = (packet.fields.size() + 3) / 4;
    for (const std::vector<Variant>& row : packet.rows) {
        put(out, 0, 1);
        std::string status(statusSize, '\0');
        for (std::size_t c = 0; c < row.size(); ++c)
            if (isNull(row[c]))
                status[c / 4] = static_cast<char>(static_cast<unsigned char>(status[c / 4]) | 1u << (2 * (c % 4)));
        out += status;
        for (std::size_t c = 0; c < row.size(); ++c)
            if (!isNull(row[c]))
                putValue(out, packet.fields[c], sizes[c], row[c]);
    }
    return out;
}

} // namespace platform
