#include "platform/dataset/Field.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/codepage/CodePage.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/ErrorNote_p.h"
#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"

namespace platform {

namespace {

std::optional<std::pair<std::int64_t, std::int64_t>> integerRange(FieldType type)
{
    const auto range = [](auto low, auto high) {
        return std::optional(std::pair(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
    };
    switch (type) {
    case FieldType::Int8:
        return range(std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max());
    case FieldType::Int16:
        return range(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    case FieldType::Int32:
    case FieldType::AutoInc:
        return range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case FieldType::Int64:
        return range(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    case FieldType::UInt8: return range(0, std::numeric_limits<std::uint8_t>::max());
    case FieldType::UInt16: return range(0, std::numeric_limits<std::uint16_t>::max());
    case FieldType::UInt32: return range(0, std::numeric_limits<std::uint32_t>::max());
    default: return std::nullopt;
    }
}

bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo
        || type == FieldType::WideMemo;
}

bool isDate(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// What a failed conversion into a field of the type is called: "... nelze převést na <this>".
const char* targetName(FieldType type)
{
    if (integerRange(type))
        return "celé číslo";
    switch (type) {
    case FieldType::Boolean: return "logickou hodnotu";
    case FieldType::Float: return "reálné číslo";
    case FieldType::Currency:
    case FieldType::Bcd: return "hodnotu typu měna";
    case FieldType::Date: return "datum";
    case FieldType::Time: return "čas";
    case FieldType::DateTime: return "datum a čas";
    default: return "binární data";
    }
}

std::string dateTimeText(DateTime value)
{
    try {
        return value.dateTimeText();
    } catch (const ConvertError&) {
        return floatToStr(value.value());
    }
}

// The text of a value without regard to the field it comes from.
std::string textOf(const Variant& value)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const Bytes& bytes) const { return bytes.data; }
        std::string operator()(std::int64_t whole) const { return intToStr(whole); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(double number) const { return floatToStr(number); }
        std::string operator()(Currency money) const { return money.toString(); }
        std::string operator()(DateTime date) const { return dateTimeText(date); }
    };
    return std::visit(Visitor{}, value);
}

// Raised by the conversions below; convert turns it into the error naming the value, the
// field and its file.
struct NotConvertible {};

[[noreturn]] void conversionFailed()
{
    throw NotConvertible{};
}

// Text as a String or Memo column holds it: in code page 1250, a String cut to its size.
std::string ansiText(const FieldDef& def, std::string_view text)
{
    std::string bytes = encode(CodePage::Ansi1250, text).bytes;
    if (def.type == FieldType::String && def.size > 0 && bytes.size() > static_cast<std::size_t>(def.size))
        bytes.resize(static_cast<std::size_t>(def.size));
    return decode(CodePage::Ansi1250, bytes);
}

// Text of a WideString column cut to its size in UTF-16 units, never inside a surrogate pair.
std::string wideText(const FieldDef& def, std::string text)
{
    if (def.size <= 0)
        return text;
    std::u16string units = utf8ToUtf16(text);
    if (units.size() <= static_cast<std::size_t>(def.size))
        return text;
    units.resize(static_cast<std::size_t>(def.size));
    if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
        units.pop_back();
    return utf16ToUtf8(units);
}

Variant toText(const FieldDef& def, const Variant& value)
{
    std::string text = textOf(value);
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo: return ansiText(def, text);
    case FieldType::WideString: return wideText(def, std::move(text));
    default: return text;
    }
}

Variant toInteger(const FieldDef& def, const Variant& value, std::pair<std::int64_t, std::int64_t> range)
{
    std::optional<std::int64_t> whole;
    try {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            whole = *number;
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            whole = def.type == FieldType::Int64 || def.type == FieldType::UInt32 ? strToInt64(*text) : strToInt(*text);
        } else {
            std::optional<double> rounded;
            if (const auto* number = std::get_if<double>(&value))
                rounded = std::nearbyint(*number);
            else if (const auto* money = std::get_if<Currency>(&value))
                rounded = std::nearbyint(money->toDouble());
            if (rounded && *rounded >= -0x1p63 && *rounded < 0x1p63)
                whole = static_cast<std::int64_t>(*rounded);
        }
    } catch (const ConvertError&) {
        conversionFailed();
    }
    if (!whole || *whole < range.first || *whole > range.second)
        conversionFailed();
    return *whole;
}

Variant toBoolean(const Variant& value)
{
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* text = std::get_if<std::string>(&value); text && !text->empty()) {
        // clang-format off
        switch (text->front()) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        default: break;
        }
        // clang-format on
    }
    conversionFailed();
}

Variant toFloat(const Variant& value)
{
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*whole);
    if (const auto* money = std::get_if<Currency>(&value))
        return money->toDouble();
    if (const auto* date = std::get_if<DateTime>(&value))
        return date->value();
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        conversionFailed();
    try {
        return strToFloat(*text);
    } catch (const ConvertError&) {
        conversionFailed();
    }
}

Variant toCurrency(const Variant& value)
{
    try {
        if (const auto* money = std::get_if<Currency>(&value))
            return *money;
        if (const auto* number = std::get_if<double>(&value))
            return Currency::fromDouble(*number);
        if (const auto* whole = std::get_if<std::int64_t>(&value))
            return Currency::fromInt(*whole);
        if (const auto* text = std::get_if<std::string>(&value))
            return Currency::parse(*text);
    } catch (const ConvertError&) {
        conversionFailed();
    }
    conversionFailed();
}

Variant toDateTime(const FieldDef& def, const Variant& value)
{
    std::optional<DateTime> date;
    try {
        if (const auto* held = std::get_if<DateTime>(&value))
            date = *held;
        else if (const auto* number = std::get_if<double>(&value))
            date = DateTime(*number);
        else if (const auto* whole = std::get_if<std::int64_t>(&value))
            date = DateTime(static_cast<double>(*whole));
        else if (const auto* text = std::get_if<std::string>(&value))
            date = DateTime::parse(*text);
        // Only a value of years 1 to 9999 has a text.
        if (date)
            date->date();
    } catch (const ConvertError&) {
        date.reset();
    }
    if (!date)
        conversionFailed();
    // The day and the time of day as their texts show them (to the millisecond).
    if (def.type == FieldType::Date) {
        const DateParts day = date->date();
        return DateTime::encodeDate(day.year, day.month, day.day);
    }
    if (def.type == FieldType::Time) {
        const TimeParts time = date->time();
        return DateTime::encodeTime(time.hour, time.minute, time.second, time.millisecond);
    }
    return *date;
}

Variant toBytes(const Variant& value)
{
    if (const auto* bytes = std::get_if<Bytes>(&value))
        return *bytes;
    if (const auto* text = std::get_if<std::string>(&value))
        return Bytes{*text};
    conversionFailed();
}

} // namespace

Field::Field(ClientDataSet& dataSet, FieldDef def, bool calculated, int index, int slot)
    : dataSet_(&dataSet), def_(std::move(def)), calculated_(calculated), index_(index), slot_(slot)
{
}

Variant Field::convert(const FieldDef& def, const Variant& value, const std::string& fileName)
{
    if (isNull(value))
        return value;
    if (isText(def.type))
        return toText(def, value);
    if (const auto* text = std::get_if<std::string>(&value); text && text->empty() && def.type != FieldType::Bytes)
        return std::monostate{};
    try {
        if (const auto range = integerRange(def.type))
            return toInteger(def, value, *range);
        if (isDate(def.type))
            return toDateTime(def, value);
        switch (def.type) {
        case FieldType::Boolean: return toBoolean(value);
        case FieldType::Float: return toFloat(value);
        case FieldType::Currency:
        case FieldType::Bcd: return toCurrency(value);
        default: return toBytes(value);
        }
    } catch (const NotConvertible&) {
        throw DataSetError("Hodnotu '" + textOf(value) + "' pole '" + def.name + "' nelze převést na "
                           + targetName(def.type) + fileNote(fileName));
    }
}

bool Field::IsNull() const
{
    return isNull(Value());
}

Variant Field::Value() const
{
    return dataSet_->fieldValue(*this);
}

std::string Field::AsString() const
{
    const Variant value = Value();
    if (const auto* date = std::get_if<DateTime>(&value)) {
        if (def_.type == FieldType::Date)
            return date->dateText();
        if (def_.type == FieldType::Time)
            return date->timeText();
    }
    if (const auto* money = std::get_if<Currency>(&value); money && def_.type == FieldType::Currency)
        return floatToStr(money->toDouble());
    return textOf(value);
}

std::int32_t Field::AsInteger() const
{
    const Variant value = convert({def_.name, FieldType::Int32}, Value(), dataSet_->FileName());
    return isNull(value) ? 0 : static_cast<std::int32_t>(std::get<std::int64_t>(value));
}

std::int64_t Field::AsLargeInt() const
{
    const Variant value = convert({def_.name, FieldType::Int64}, Value(), dataSet_->FileName());
    return isNull(value) ? 0 : std::get<std::int64_t>(value);
}

bool Field::AsBoolean() const
{
    const Variant value = convert({def_.name, FieldType::Boolean}, Value(), dataSet_->FileName());
    return !isNull(value) && std::get<bool>(value);
}

Currency Field::AsCurrency() const
{
    const Variant value = convert({def_.name, FieldType::Currency}, Value(), dataSet_->FileName());
    return isNull(value) ? Currency() : std::get<Currency>(value);
}

DateTime Field::AsDateTime() const
{
    const Variant value = convert({def_.name, FieldType::DateTime}, Value(), dataSet_->FileName());
    return isNull(value) ? DateTime() : std::get<DateTime>(value);
}

double Field::AsFloat() const
{
    const Variant value = convert({def_.name, FieldType::Float}, Value(), dataSet_->FileName());
    return isNull(value) ? 0.0 : std::get<double>(value);
}

void Field::AddTo(Currency& sum) const
{
    const Currency value = AsCurrency();
    try {
        sum += value;
    } catch (const ConvertError& error) {
        const std::string& fileName = dataSet_->FileName();
        throw ConvertError(std::string(error.what()) + " (pole '" + def_.name + "'"
                           + (fileName.empty() ? "" : ", soubor " + fileName) + ")");
    }
}

void Field::SetValue(const Variant& value)
{
    dataSet_->setFieldValue(*this, value);
}

void Field::SetAsString(std::string_view text)
{
    SetValue(std::string(text));
}

void Field::SetAsInteger(std::int32_t value)
{
    SetValue(std::int64_t{value});
}

void Field::SetAsLargeInt(std::int64_t value)
{
    SetValue(value);
}

void Field::SetAsBoolean(bool value)
{
    SetValue(value);
}

void Field::SetAsCurrency(Currency value)
{
    SetValue(value);
}

void Field::SetAsDateTime(DateTime value)
{
    SetValue(value);
}

void Field::SetAsFloat(double value)
{
    SetValue(value);
}

void Field::Clear()
{
    SetValue(std::monostate{});
}

} // namespace platform
