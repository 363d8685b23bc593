#include "platform/report/ReportValues.h"

#include <cmath>

#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

// A value taken as a number, keeping the kind that decides the kind of a result.
struct Number {
    enum Kind { Whole, Money, Real, Date } kind = Real;
    std::int64_t whole = 0;
    Currency money;
    double real = 0;

    double asDouble() const
    {
        switch (kind) {
        case Whole: return static_cast<double>(whole);
        case Money: return money.toDouble();
        default: return real;
        }
    }
};

std::optional<Number> toNumber(const Variant& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return Number{Number::Whole, *whole, {}, 0};
    if (const auto* real = std::get_if<double>(&value))
        return Number{Number::Real, 0, {}, *real};
    if (const auto* money = std::get_if<Currency>(&value))
        return Number{Number::Money, 0, *money, 0};
    if (const auto* date = std::get_if<DateTime>(&value))
        return Number{Number::Date, 0, {}, date->value()};
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            return Number{Number::Real, 0, {}, strToFloat(*text)};
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool isCurrencyOperand(const Number& n)
{
    return n.kind == Number::Money || n.kind == Number::Whole;
}

std::optional<Variant> wholeResult(std::int64_t a, ValueOperator op, std::int64_t b)
{
    std::int64_t result = 0;
    bool overflow = false;
    switch (op) {
    case ValueOperator::Add: overflow = __builtin_add_overflow(a, b, &result); break;
    case ValueOperator::Subtract: overflow = __builtin_sub_overflow(a, b, &result); break;
    case ValueOperator::Multiply: overflow = __builtin_mul_overflow(a, b, &result); break;
    default: return std::nullopt;
    }
    if (overflow)
        return std::nullopt;
    return Variant(result);
}

std::optional<Variant> moneyResult(const Number& a, ValueOperator op, const Number& b)
{
    const auto money = [](const Number& n) { return n.kind == Number::Money ? n.money : Currency::fromInt(n.whole); };
    try {
        switch (op) {
        case ValueOperator::Add: return Variant(money(a) + money(b));
        case ValueOperator::Subtract: return Variant(money(a) - money(b));
        case ValueOperator::Multiply:
            if (a.kind == Number::Whole)
                return Variant(b.money * a.whole);
            if (b.kind == Number::Whole)
                return Variant(a.money * b.whole);
            return std::nullopt;
        default: return std::nullopt;
        }
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

std::optional<Variant> realResult(double a, ValueOperator op, double b)
{
    switch (op) {
    case ValueOperator::Add: return Variant(a + b);
    case ValueOperator::Subtract: return Variant(a - b);
    case ValueOperator::Multiply: return Variant(a * b);
    case ValueOperator::Divide:
        if (b == 0)
            return std::nullopt;
        return Variant(a / b);
    default: return std::nullopt;
    }
}

} // namespace

std::optional<Variant> combineValues(const Variant& left, ValueOperator op, const Variant& right)
{
    if (isNull(left) || isNull(right))
        return Variant();
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText && rightText) {
        if (op == ValueOperator::Add)
            return Variant(*leftText + *rightText);
        return std::nullopt;
    }
    const std::optional<Number> a = toNumber(left);
    const std::optional<Number> b = toNumber(right);
    if (!a || !b)
        return std::nullopt;

    if (op == ValueOperator::IntegerDivide || op == ValueOperator::Modulo) {
        if (a->kind != Number::Whole || b->kind != Number::Whole || b->whole == 0
            || (a->whole == INT64_MIN && b->whole == -1))
            return std::nullopt;
        return Variant(op == ValueOperator::IntegerDivide ? a->whole / b->whole : a->whole % b->whole);
    }
    if (op == ValueOperator::Divide)
        return realResult(a->asDouble(), op, b->asDouble());

    const bool leftDate = a->kind == Number::Date;
    const bool rightDate = b->kind == Number::Date;
    if (leftDate || rightDate) {
        const std::optional<Variant> sum = realResult(a->asDouble(), op, b->asDouble());
        const bool movedDate = (op == ValueOperator::Add && leftDate != rightDate)
            || (op == ValueOperator::Subtract && leftDate && !rightDate);
        if (sum && movedDate)
            return Variant(DateTime(std::get<double>(*sum)));
        return sum;
    }
    if (a->kind == Number::Whole && b->kind == Number::Whole) {
        if (std::optional<Variant> whole = wholeResult(a->whole, op, b->whole))
            return whole;
        return realResult(a->asDouble(), op, b->asDouble());
    }
    if ((a->kind == Number::Money || b->kind == Number::Money) && isCurrencyOperand(*a) && isCurrencyOperand(*b)) {
        if (std::optional<Variant> money = moneyResult(*a, op, *b))
            return money;
    }
    return realResult(a->asDouble(), op, b->asDouble());
}

std::optional<int> compareValues(const Variant& left, const Variant& right)
{
    const bool leftNull = isNull(left);
    const bool rightNull = isNull(right);
    if (leftNull || rightNull)
        return static_cast<int>(rightNull) - static_cast<int>(leftNull);
    const auto order = [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText && rightText)
        return leftText->compare(*rightText) < 0 ? -1 : (*leftText == *rightText ? 0 : 1);
    const auto* leftBool = std::get_if<bool>(&left);
    const auto* rightBool = std::get_if<bool>(&right);
    if (leftBool || rightBool) {
        if (!leftBool || !rightBool)
            return std::nullopt;
        return order(*leftBool, *rightBool);
    }
    const auto* leftMoney = std::get_if<Currency>(&left);
    const auto* rightMoney = std::get_if<Currency>(&right);
    if (leftMoney && rightMoney)
        return order(*leftMoney, *rightMoney);
    const auto* leftWhole = std::get_if<std::int64_t>(&left);
    const auto* rightWhole = std::get_if<std::int64_t>(&right);
    if (leftWhole && rightWhole)
        return order(*leftWhole, *rightWhole);
    const std::optional<Number> a = toNumber(left);
    const std::optional<Number> b = toNumber(right);
    if (!a || !b)
        return std::nullopt;
    return order(a->asDouble(), b->asDouble());
}

bool conditionHolds(const Variant& value)
{
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return *whole != 0;
    if (const auto* real = std::get_if<double>(&value))
        return *real != 0;
    if (const auto* money = std::get_if<Currency>(&value))
        return !money->isZero();
    if (const auto* text = std::get_if<std::string>(&value))
        return equalsIgnoringAsciiCase(trimmedBlanks(*text), "True");
    return false;
}

std::optional<double> numberOf(const Variant& value)
{
    if (std::holds_alternative<bool>(value))
        return std::nullopt;
    const std::optional<Number> n = toNumber(value);
    return n ? std::optional<double>(n->asDouble()) : std::nullopt;
}

std::optional<DateTime> dateOf(const Variant& value)
{
    if (const auto* date = std::get_if<DateTime>(&value))
        return *date;
    if (const auto* number = std::get_if<double>(&value))
        return DateTime(*number);
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return DateTime(static_cast<double>(*whole));
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            return DateTime::parse(*text);
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string valueText(const Variant& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return intToStr(*whole);
    if (const auto* real = std::get_if<double>(&value))
        return floatToStr(*real);
    if (const auto* money = std::get_if<Currency>(&value))
        return money->toString();
    if (const auto* date = std::get_if<DateTime>(&value)) {
        try {
            return date->dateTimeText();
        } catch (const ConvertError&) {
            return floatToStr(date->value());
        }
    }
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    if (const auto* bytes = std::get_if<Bytes>(&value))
        return bytes->data;
    return {};
}

} // namespace platform
