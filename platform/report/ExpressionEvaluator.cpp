#include "platform/report/ExpressionEvaluator.h"

#include "platform/text/Text.h"

#include <cmath>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/NumberText.h"
#include "platform/report/DataLinks.h"
#include "platform/report/DisplayFormatter.h"

namespace platform {


namespace {

ExpressionValue whole(int number)
{
    return {Variant(std::int64_t{number}), intToStr(number)};
}

} // namespace

ExpressionEvaluator::ExpressionEvaluator(const DataLinks& links, DateTime now) : links_(links), now_(now)
{
}

void ExpressionEvaluator::setPage(int page, int totalPages)
{
    page_ = page;
    totalPages_ = totalPages;
}

std::optional<ExpressionValue> ExpressionEvaluator::field(std::string_view alias, std::string_view name) const
{
    ClientDataSet* dataSet = links_.find(alias);
    if (dataSet == nullptr)
        return std::nullopt;
    const Field* found = dataSet->FindField(name);
    if (found == nullptr)
        return std::nullopt;
    return ExpressionValue{found->Value(), found->AsString()};
}

std::optional<ExpressionValue> ExpressionEvaluator::evaluate(std::string_view expression) const
{
    expression = trimmedBlanks(expression);
    if (expression.size() >= 2 && expression.front() == '<' && expression.back() == '>')
        expression = trimmedBlanks(expression.substr(1, expression.size() - 2));

    if (equalsIgnoringAsciiCase(expression, "Page") || equalsIgnoringAsciiCase(expression, "Page#"))
        return whole(page_);
    if (equalsIgnoringAsciiCase(expression, "TotalPages") || equalsIgnoringAsciiCase(expression, "TotalPages#"))
        return whole(totalPages_);
    if (equalsIgnoringAsciiCase(expression, "Date")) {
        const DateTime date(std::floor(now_.value()));
        return ExpressionValue{Variant(date), date.dateText()};
    }
    if (equalsIgnoringAsciiCase(expression, "Time")) {
        const DateTime time(now_.value() - std::floor(now_.value()));
        return ExpressionValue{Variant(time), time.timeText()};
    }

    // Alias."Field"
    const std::size_t dot = expression.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view alias = trimmedBlanks(expression.substr(0, dot));
    const std::string_view quoted = trimmedBlanks(expression.substr(dot + 1));
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    const std::string_view name = quoted.substr(1, quoted.size() - 2);
    if (name.find('"') != std::string_view::npos)
        return std::nullopt;
    return field(alias, name);
}

std::string ExpressionEvaluator::show(const ExpressionValue& value, const DisplayFormat& format)
{
    std::optional<std::string> formatted = formatValue(value.value, format);
    return formatted ? std::move(*formatted) : value.text;
}

std::string ExpressionEvaluator::expand(std::string_view text, const DisplayFormat& format) const
{
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('[', i);
        if (open == std::string_view::npos)
            break;
        result.append(text.substr(i, open - i));
        std::size_t close = open + 1;
        int depth = 1;
        char quote = 0;
        for (; close < text.size(); ++close) {
            const char c = text[close];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                break;
            }
        }
        if (close >= text.size()) {
            i = open;
            break;
        }
        const std::optional<ExpressionValue> value = evaluate(text.substr(open + 1, close - open - 1));
        if (value)
            result += show(*value, format);
        else
            result.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    result.append(text.substr(std::min(i, text.size())));
    return result;
}

} // namespace platform
