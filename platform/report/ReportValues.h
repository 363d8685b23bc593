#pragma once

#include <optional>
#include <string>

#include "platform/dataset/Variant.h"

namespace platform {

// Arithmetic and comparison of the values of report expressions, as variants of the designer
// treat them: whole numbers stay whole while they fit, currency stays exact under + and - and
// under * by a whole number, any double makes the result a double, a date moved by a number
// stays a date; a text that reads as a number counts as that number beside a number, and two
// texts are joined by +. NULL makes any result NULL. None when the operation does not apply
// to the values (a text that is not a number, division by zero, a boolean).
enum class ValueOperator { Add, Subtract, Multiply, Divide, IntegerDivide, Modulo };
std::optional<Variant> combineValues(const Variant& left, ValueOperator op, const Variant& right);

// The values' order: negative, 0 or positive; numbers (and dates) by size, texts by their
// bytes, booleans False before True. NULL equals NULL and is below everything else. None when
// the values cannot be compared (a text that is not a number against a number).
std::optional<int> compareValues(const Variant& left, const Variant& right);

// Whether the value of a condition holds: a boolean as it is, a number (whole, real or currency)
// when it is not zero, a text when it reads "True" (in any case); NULL, dates and other texts
// do not hold.
bool conditionHolds(const Variant& value);

// The value as a number; none for NULL, booleans and texts that are not numbers.
std::optional<double> numberOf(const Variant& value);

// The value as a date and time: a date, a day number or a date text (DateTime::parse); none
// for anything else.
std::optional<DateTime> dateOf(const Variant& value);

// The text a value prints as: numbers in the regional settings ("1234,5"), dates as short
// date with the time when it has one, booleans "True" / "False", NULL empty.
std::string valueText(const Variant& value);

} // namespace platform
