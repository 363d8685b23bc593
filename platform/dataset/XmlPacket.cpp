// The XML data packet: DATAPACKET with METADATA (FIELDS, PARAMS) and ROWDATA, one ROW element
// per row and one attribute per column. A column whose name is not an XML name has its ROW
// attribute in `attrname` and its name in `fieldname`. Text memos are written as text, other
// bin.hex values as base64.
#include "platform/dataset/DataPacket.h"

#include <algorithm>
#include <charconv>

#include <nettle/base64.h>

#include "platform/codepage/CodePage.h"
#include "platform/dataset/DataPacket_p.h"
#include "platform/text/Text.h"
#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/xml/XmlDocument.h"

namespace platform {

namespace {

constexpr std::string_view kLcidCzech = "1029";
// The ROW attribute of a row's state in a delta.
constexpr std::string_view kRowStateAttribute = "RowState";

// How each kind of column is written: fieldtype and SUBTYPE.
struct XmlType {
    FieldType type;
    std::string_view fieldType;
    std::string_view subtype;
};

constexpr XmlType kTypes[] = {
    {FieldType::String, "string", ""},     {FieldType::WideString, "string.uni", ""},
    {FieldType::Memo, "bin.hex", "Text"},  {FieldType::WideMemo, "bin.hex", "WideText"},
    {FieldType::Int8, "i1", ""},           {FieldType::Int16, "i2", ""},
    {FieldType::Int32, "i4", ""},          {FieldType::Int64, "i8", ""},
    {FieldType::UInt8, "ui1", ""},         {FieldType::UInt16, "ui2", ""},
    {FieldType::UInt32, "ui4", ""},        {FieldType::AutoInc, "i4", "Autoinc"},
    {FieldType::Boolean, "boolean", ""},   {FieldType::Float, "r8", ""},
    {FieldType::Currency, "r8", "Money"},  {FieldType::Bcd, "fixed", ""},
    {FieldType::Date, "date", ""},         {FieldType::Time, "time", ""},
    {FieldType::DateTime, "dateTime", ""}, {FieldType::Bytes, "bin.hex", "Binary"},
};

constexpr std::string_view kDatePattern = "yyyymmdd";
constexpr std::string_view kTimePattern = "hh:nn:sszzz";
constexpr std::string_view kDateTimePattern = "yyyymmdd'T'hh:nn:sszzz";

bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo
        || type == FieldType::WideMemo || type == FieldType::Bytes;
}

std::string base64(std::string_view data)
{
    std::string text(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(text.data(), data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
    return text;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::string data(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = data.size();
    if (!base64_decode_update(&context, &length, reinterpret_cast<std::uint8_t*>(data.data()), text.size(), text.data())
        || !base64_decode_final(&context))
        return std::nullopt;
    data.resize(length);
    return data;
}

// Whether the XML declaration names an encoding.
bool declaresEncoding(std::string_view bytes)
{
    if (bytes.starts_with(packet::Utf8Bom))
        bytes.remove_prefix(packet::Utf8Bom.size());
    bytes.remove_prefix(std::min(bytes.find_first_not_of(" \t\r\n"), bytes.size()));
    if (!bytes.starts_with("<?xml"))
        return false;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    return declaration.find("encoding") != std::string_view::npos;
}

template <class Number> std::optional<Number> wholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Two or more digits at a place of a text; none when they are not all digits.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count)
{
    if (pos + count > text.size())
        return std::nullopt;
    const std::string_view part = text.substr(pos, count);
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return wholeNumber<int>(part);
}

// "YYYYMMDD" and "HH:MM:SSmmm"; raise ConvertError for a date or time that does not exist.
std::optional<DateTime> dateOf(std::string_view text)
{
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 4, 2), day = digitsAt(text, 6, 2);
    if (text.size() != 8 || !year || !month || !day)
        return std::nullopt;
    return DateTime::encodeDate(*year, *month, *day);
}

std::optional<DateTime> timeOf(std::string_view text)
{
    const auto hour = digitsAt(text, 0, 2), minute = digitsAt(text, 3, 2), second = digitsAt(text, 6, 2),
               ms = digitsAt(text, 8, 3);
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || !hour || !minute || !second || !ms)
        return std::nullopt;
    return DateTime::encodeTime(*hour, *minute, *second, *ms);
}

std::optional<Currency> currencyOf(std::string_view text)
{
    try {
        return Currency::parse(text, packet::pointSettings());
    } catch (const ConvertError&) {
        // A number in exponent form.
        const std::optional<double> value = wholeNumber<double>(text);
        if (!value)
            return std::nullopt;
        return Currency::fromDouble(*value);
    }
}

std::optional<FieldType> typeOf(std::string_view fieldType, std::string_view subtype)
{
    if (equalsIgnoringAsciiCase(fieldType, "bin.hex"))
        return equalsIgnoringAsciiCase(subtype, "Text")    ? FieldType::Memo
            : equalsIgnoringAsciiCase(subtype, "WideText") ? FieldType::WideMemo
                                                           : FieldType::Bytes;
    if (equalsIgnoringAsciiCase(fieldType, "fixedFMT"))
        return FieldType::Bcd;
    for (const XmlType& t : kTypes)
        if (equalsIgnoringAsciiCase(fieldType, t.fieldType) && equalsIgnoringAsciiCase(subtype, t.subtype))
            return t.type;
    for (const XmlType& t : kTypes)
        if (equalsIgnoringAsciiCase(fieldType, t.fieldType) && t.subtype.empty())
            return t.type;
    return std::nullopt;
}

// A column as the packet declares it: its definition and the name of its ROW attribute.
struct Column {
    FieldDef def;
    std::string attribute;
};

class PacketReader {
public:
    explicit PacketReader(const std::string& name) : name_(name) {}

    DataPacket read(std::string_view bytes) const;

private:
    [[noreturn]] void fail(const std::string& what) const { throw packet::damaged(name_, what); }

    Column column(const XmlElement& element) const;
    int number(const XmlElement& element, const std::string& column, std::string_view attribute) const;
    template <class Number>
    std::vector<Number> numbers(const std::optional<XmlElement>& params, std::string_view attribute,
                                const std::string& what) const;
    packet::StoredRow row(const XmlElement& element, const std::vector<Column>& columns, std::size_t index) const;
    std::optional<Variant> value(const FieldDef& field, std::string_view text) const;

    const std::string& name_;
};

DataPacket PacketReader::read(std::string_view bytes) const
{
    // A packet without declared encoding whose bytes are not UTF-8 is in the ANSI code page.
    const std::string text =
        declaresEncoding(bytes) || isValidUtf8(bytes) ? std::string(bytes) : decode(CodePage::Ansi1250, bytes);
    XmlDocument document = [&] {
        try {
            return XmlDocument::parse(text, name_);
        } catch (const XmlError& error) {
            throw DataSetError(error.what());
        }
    }();

    const std::optional<XmlElement> root = document.root();
    if (!root || root->name() != "DATAPACKET")
        fail("chybí element DATAPACKET");
    const std::optional<XmlElement> metadata = root->child("METADATA");
    const std::optional<XmlElement> fieldList = metadata ? metadata->child("FIELDS") : std::nullopt;
    if (!fieldList)
        fail("chybí popis sloupců");

    std::vector<Column> columns;
    for (const XmlElement& element : fieldList->children())
        if (element.name() == "FIELD")
            columns.push_back(column(element));

    std::vector<packet::StoredRow> rows;
    if (const std::optional<XmlElement> rowData = root->child("ROWDATA"))
        for (const XmlElement& element : rowData->children())
            if (element.name() == "ROW")
                rows.push_back(row(element, columns, rows.size()));

    const std::optional<XmlElement> params = metadata->child("PARAMS");
    DataPacket result;
    result.rows = packet::resolveRows(std::move(rows),
                                      numbers<std::uint32_t>(params, "CHANGE_LOG", "neplatný záznam změn"), name_);
    result.defaultOrder = numbers<std::uint16_t>(params, "DEFAULT_ORDER", "neplatná vlastnost DEFAULT_ORDER");
    result.primaryKey = numbers<std::uint16_t>(params, "PRIMARY_KEY", "neplatná vlastnost PRIMARY_KEY");
    result.fields.reserve(columns.size());
    for (Column& c : columns)
        result.fields.push_back(std::move(c.def));
    return result;
}

int PacketReader::number(const XmlElement& element, const std::string& column, std::string_view attribute) const
{
    const std::optional<std::string> text = element.attribute(attribute);
    if (!text)
        return 0;
    const std::optional<int> value = wholeNumber<int>(*text);
    if (!value || *value < 0)
        fail("sloupec '" + column + "' má neplatnou hodnotu " + std::string(attribute));
    return *value;
}

Column PacketReader::column(const XmlElement& element) const
{
    Column column;
    const std::optional<std::string> attribute = element.attribute("attrname");
    if (!attribute)
        fail("sloupec bez názvu");
    column.attribute = *attribute;
    FieldDef& def = column.def;
    def.name = element.attribute("fieldname").value_or(*attribute);
    const std::string fieldType = element.attribute("fieldtype").value_or("");
    const std::optional<FieldType> type = typeOf(fieldType, element.attribute("SUBTYPE").value_or(""));
    if (!type)
        fail("sloupec '" + def.name + "' má nepodporovaný typ '" + fieldType + "'");
    def.type = *type;
    def.required = equalsIgnoringAsciiCase(element.attribute("required").value_or(""), "true");
    if (def.type == FieldType::String || def.type == FieldType::WideString) {
        def.size = number(element, def.name, "WIDTH");
    } else if (def.type == FieldType::Bcd) {
        def.precision = number(element, def.name, "WIDTH");
        def.size = std::min(number(element, def.name, "DECIMALS"), 4);
    }
    return column;
}

// A list of numbers separated by blanks in an attribute of PARAMS.
template <class Number>
std::vector<Number> PacketReader::numbers(const std::optional<XmlElement>& params, std::string_view attribute,
                                          const std::string& what) const
{
    const std::optional<std::string> text = params ? params->attribute(attribute) : std::nullopt;
    std::vector<Number> list;
    if (!text)
        return list;
    std::string_view rest = *text;
    while (true) {
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n"), rest.size()));
        if (rest.empty())
            break;
        const std::size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        const std::optional<Number> entry = wholeNumber<Number>(rest.substr(0, end));
        if (!entry)
            fail(what);
        list.push_back(*entry);
        rest.remove_prefix(end);
    }
    return list;
}

packet::StoredRow PacketReader::row(const XmlElement& element, const std::vector<Column>& columns,
                                    std::size_t index) const
{
    packet::StoredRow stored;
    if (const std::optional<std::string> state = element.attribute(kRowStateAttribute)) {
        const std::optional<unsigned> value = wholeNumber<unsigned>(*state);
        if (!value)
            fail("řádek " + intToStr(static_cast<std::int64_t>(index + 1)) + " má neplatný stav");
        stored.state = *value;
    }
    // A modified row holds only what changed: a missing attribute keeps the original's value,
    // an empty one is NULL.
    const bool modified = (stored.state & packet::RowModified) != 0;
    stored.values.reserve(columns.size());
    for (const Column& column : columns) {
        const FieldDef& field = column.def;
        const std::optional<std::string> text = element.attribute(column.attribute);
        if (!text && modified)
            stored.values.emplace_back(std::nullopt);
        else if (!text)
            stored.values.emplace_back(Variant());
        else if (text->empty() && (modified || !isText(field.type)))
            stored.values.emplace_back(Variant());
        else if (std::optional<Variant> parsed = value(field, *text))
            stored.values.emplace_back(std::move(parsed));
        else
            fail("řádek " + intToStr(static_cast<std::int64_t>(index + 1)) + ": hodnota '" + *text + "' sloupce '"
                 + field.name + "' není platná");
    }
    return stored;
}

std::optional<Variant> PacketReader::value(const FieldDef& field, std::string_view text) const
{
    try {
        switch (field.type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::WideMemo: return Variant(std::string(text));
        case FieldType::Bytes:
            if (std::optional<std::string> data = fromBase64(text))
                return Variant(Bytes{std::move(*data)});
            return std::nullopt;
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::AutoInc:
            if (const std::optional<std::int64_t> whole = wholeNumber<std::int64_t>(text);
                whole && packet::integerFits(field.type, *whole))
                return Variant(*whole);
            return std::nullopt;
        case FieldType::Boolean:
            if (equalsIgnoringAsciiCase(text, "true") || equalsIgnoringAsciiCase(text, "false"))
                return Variant(equalsIgnoringAsciiCase(text, "true"));
            return std::nullopt;
        case FieldType::Float:
            if (const std::optional<double> real = wholeNumber<double>(text))
                return Variant(*real);
            return std::nullopt;
        case FieldType::Currency:
        case FieldType::Bcd:
            if (const std::optional<Currency> money = currencyOf(text))
                return Variant(*money);
            return std::nullopt;
        case FieldType::Date:
            if (const std::optional<DateTime> date = dateOf(text))
                return Variant(*date);
            return std::nullopt;
        case FieldType::Time:
            if (const std::optional<DateTime> time = timeOf(text))
                return Variant(*time);
            return std::nullopt;
        case FieldType::DateTime: {
            // A value at midnight may be the date alone.
            if (text.size() == 8)
                if (const std::optional<DateTime> day = dateOf(text))
                    return Variant(*day);
            const std::optional<DateTime> date =
                text.size() > 8 && text[8] == 'T' ? dateOf(text.substr(0, 8)) : std::nullopt;
            const std::optional<DateTime> time = date ? timeOf(text.substr(9)) : std::nullopt;
            if (time)
                return Variant(DateTime::combine(*date, *time));
            return std::nullopt;
        }
        }
    } catch (const ConvertError&) {
        // A date or time that does not exist, or a number out of the currency's range.
    }
    return std::nullopt;
}

// ---- writing ----

const XmlType& xmlType(FieldType type)
{
    return *std::find_if(std::begin(kTypes), std::end(kTypes), [type](const XmlType& t) { return t.type == type; });
}

std::string text(const FieldDef& field, const Variant& value)
{
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        // ANSI columns hold what code page 1250 holds, as in the binary form.
        return decode(CodePage::Ansi1250, encode(CodePage::Ansi1250, std::get<std::string>(value)).bytes);
    case FieldType::WideString:
    case FieldType::WideMemo: return std::get<std::string>(value);
    case FieldType::Bytes: return base64(std::get<Bytes>(value).data);
    case FieldType::Boolean: return std::get<bool>(value) ? "TRUE" : "FALSE";
    case FieldType::Float: {
        char digits[32];
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, std::get<double>(value)).ptr);
    }
    case FieldType::Currency: return std::get<Currency>(value).toString(packet::pointSettings());
    case FieldType::Bcd:
        return packet::roundToDecimals(std::get<Currency>(value), field.size).toString(packet::pointSettings());
    case FieldType::Date: return std::get<DateTime>(value).format(kDatePattern, packet::pointSettings());
    case FieldType::Time: return std::get<DateTime>(value).format(kTimePattern, packet::pointSettings());
    case FieldType::DateTime: return std::get<DateTime>(value).format(kDateTimePattern, packet::pointSettings());
    default: return intToStr(std::get<std::int64_t>(value));
    }
}

// The ROW attribute of a column: its name with each character that an XML name does not
// allow written as "_", and a "_" after it when it would be the row state's attribute.
std::string attributeName(const std::string& name)
{
    std::string attribute;
    for (const char32_t ch : utf8ToUtf32(name)) {
        const std::string character = utf32ToUtf8(std::u32string_view(&ch, 1));
        attribute += isXmlName(attribute.empty() ? character : "_" + character) ? character : "_";
    }
    if (attribute == kRowStateAttribute)
        attribute += '_';
    return attribute;
}

// The ROW attributes of the columns; raises DataSetError for two columns of one attribute.
std::vector<std::string> attributeNames(const std::vector<FieldDef>& fields)
{
    std::vector<std::string> attributes;
    for (const FieldDef& field : fields) {
        std::string attribute = attributeName(field.name);
        const auto same = std::find(attributes.begin(), attributes.end(), attribute);
        if (same != attributes.end()) {
            const std::string& other = fields[static_cast<std::size_t>(same - attributes.begin())].name;
            if (other == field.name)
                throw DataSetError("Sloupec '" + field.name + "' je v datech dvakrát");
            throw DataSetError("Sloupce '" + other + "' a '" + field.name + "' mají v XML stejný název '" + attribute
                               + "'");
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

std::string numberList(const std::vector<std::uint16_t>& numbers)
{
    std::string text;
    for (std::uint16_t number : numbers)
        text += (text.empty() ? "" : " ") + intToStr(number);
    return text;
}

void writeParams(XmlElement metadata, const DataPacket& packet)
{
    XmlElement params = metadata.appendChild("PARAMS");
    if (!packet.defaultOrder.empty())
        params.setAttribute("DEFAULT_ORDER", numberList(packet.defaultOrder));
    if (!packet.primaryKey.empty())
        params.setAttribute("PRIMARY_KEY", numberList(packet.primaryKey));
    params.setAttribute("LCID", kLcidCzech);
}

void writeField(XmlElement fields, const FieldDef& field, const std::string& attribute)
{
    const XmlType& type = xmlType(field.type);
    XmlElement element = fields.appendChild("FIELD");
    element.setAttribute("attrname", attribute);
    if (attribute != field.name)
        element.setAttribute("fieldname", field.name);
    element.setAttribute("fieldtype", type.fieldType);
    if (field.required)
        element.setAttribute("required", "true");
    if (!type.subtype.empty())
        element.setAttribute("SUBTYPE", type.subtype);
    if (field.type == FieldType::Bcd) {
        element.setAttribute("DECIMALS", intToStr(field.size));
        element.setAttribute("WIDTH", intToStr(field.precision));
    } else if (field.type == FieldType::String || field.type == FieldType::WideString) {
        element.setAttribute("WIDTH", intToStr(field.size));
    }
}

} // namespace

namespace packet {

DataPacket readXmlPacket(std::string_view bytes, const std::string& name)
{
    try {
        return PacketReader(name).read(bytes);
    } catch (const XmlError& error) {
        throw damaged(name, error.what());
    }
}

} // namespace packet

std::string xmlPacket(const DataPacket& packet)
{
    packet::checkPacket(packet);
    const std::vector<std::string> attributes = attributeNames(packet.fields);

    try {
        XmlDocument document("1.0", "UTF-8");
        XmlElement root = document.createRoot("DATAPACKET");
        root.setAttribute("Version", "2.0");
        XmlElement metadata = root.appendChild("METADATA");
        XmlElement fields = metadata.appendChild("FIELDS");
        for (std::size_t c = 0; c < packet.fields.size(); ++c)
            writeField(fields, packet.fields[c], attributes[c]);
        writeParams(metadata, packet);
        XmlElement rowData = root.appendChild("ROWDATA");
        for (const std::vector<Variant>& row : packet.rows) {
            XmlElement element = rowData.appendChild("ROW");
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (isNull(row[c]))
                    continue;
                try {
                    element.setAttribute(attributes[c], text(packet.fields[c], row[c]));
                } catch (const ConvertError&) {
                    throw DataSetError("Hodnotu sloupce '" + packet.fields[c].name + "' nelze zapsat");
                }
            }
        }
        return document.toBytes();
    } catch (const XmlError& error) {
        throw DataSetError(error.what());
    }
}

} // namespace platform
