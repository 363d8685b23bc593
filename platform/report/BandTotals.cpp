#include "platform/report/BandTotals.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "platform/report/DisplayFormatter.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/ReportValues.h"

namespace platform {

namespace {

std::optional<AggregateCall::Function> aggregateFunction(std::string_view name)
{
    // clang-format off
    static constexpr std::pair<std::string_view, AggregateCall::Function> names[] = {
        {"SUM", AggregateCall::Sum}, {"COUNT", AggregateCall::Count}, {"AVG", AggregateCall::Avg},
        {"MIN", AggregateCall::Min}, {"MAX", AggregateCall::Max}};
    // clang-format on
    for (const auto& [text, function] : names)
        if (equalsIgnoringAsciiCase(name, text))
            return function;
    return std::nullopt;
}

bool isIdentifier(std::string_view text)
{
    if (text.empty() || !(isAsciiLetter(text[0]) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!(isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool isNameCharacter(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<AggregateCall> readAggregateCall(std::string_view name, std::string_view text, std::size_t& pos)
{
    const std::optional<AggregateCall::Function> function = aggregateFunction(name);
    if (!function)
        return std::nullopt;
    std::size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] != '(') {
        if (*function != AggregateCall::Count)
            return std::nullopt;
        return AggregateCall{AggregateCall::Count, {}, {}, false};
    }
    std::vector<std::string_view> arguments;
    std::size_t start = ++i;
    int depth = 0;
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if ((c == ',' || c == ')') && depth == 0) {
            arguments.push_back(trimmedBlanks(text.substr(start, i - start)));
            start = i + 1;
            if (c == ')')
                break;
        }
    }
    if (i >= text.size())
        return std::nullopt;

    AggregateCall call;
    call.function = *function;
    const std::size_t expressions = call.function == AggregateCall::Count ? 0 : 1;
    if (arguments.size() > expressions + 2)
        return std::nullopt;
    if (expressions == 1) {
        if (arguments[0].empty())
            return std::nullopt;
        call.argument = std::string(arguments[0]);
    }
    // An empty band (COUNT() has one empty argument) or a number in its place names none.
    if (arguments.size() > expressions && !arguments[expressions].empty()
        && !wholeNumber(arguments[expressions])) {
        if (!isIdentifier(arguments[expressions]))
            return std::nullopt;
        call.band = std::string(arguments[expressions]);
    }
    // Empty flags are none.
    if (arguments.size() == expressions + 2 && !arguments[expressions + 1].empty()) {
        const std::optional<int> flags = wholeNumber(arguments[expressions + 1]);
        if (!flags)
            return std::nullopt;
        call.running = (*flags & 2) != 0;
    }
    pos = i + 1;
    return call;
}

BandTotals::BandTotals(const ReportTemplate& report)
{
    VariableNames names;
    for (std::size_t i = 0; i < report.variables.size(); ++i)
        names.emplace(asciiLowered(report.variables[i].name), i);
    for (const ReportPage& page : report.pages) {
        for (const ReportBand& band : page.bands)
            collect(band, report.variables, names);
    }
}

void BandTotals::collect(const ReportBand& band, const std::vector<ReportVariable>& variables,
                         const VariableNames& names)
{
    // The expressions still to read: the band's, then those of the variables they name, each once.
    std::vector<std::string_view> unread;
    for (const ReportObject& object : band.objects) {
        const auto* memo = std::get_if<MemoObject>(&object);
        if (memo == nullptr)
            continue;
        for (const std::string_view expression : ExpressionEvaluator::bracketed(memo->text))
            unread.push_back(splitDisplayFormat(expression).expression);
        for (const Highlight& highlight : memo->highlights)
            unread.push_back(highlight.condition);
    }
    unread.push_back(band.filter);
    unread.push_back(band.condition);
    std::vector<bool> read(variables.size());
    const auto readVariable = [&](std::string_view name) {
        const auto variable = names.find(asciiLowered(name));
        if (variable == names.end() || read[variable->second])
            return;
        read[variable->second] = true;
        unread.push_back(variables[variable->second].expression);
    };
    while (!unread.empty()) {
        const std::string_view expression = unread.back();
        unread.pop_back();
        collect(band, expression, readVariable);
    }
}

void BandTotals::collect(const ReportBand& band, std::string_view expression,
                         const std::function<void(std::string_view)>& readVariable)
{
    for (std::size_t i = 0; i < expression.size(); ++i) {
        // A variable whose name has blanks stands in angle brackets.
        if (expression[i] == '<') {
            const std::size_t close = expression.find('>', i + 1);
            if (close != std::string_view::npos)
                readVariable(trimmedBlanks(expression.substr(i + 1, close - i - 1)));
            continue;
        }
        if (!isNameCharacter(expression[i]) || (i > 0 && isNameCharacter(expression[i - 1])))
            continue;
        std::size_t end = i;
        while (end < expression.size() && isNameCharacter(expression[end]))
            ++end;
        std::size_t after = end;
        const std::string_view name = expression.substr(i, end - i);
        if (const std::optional<AggregateCall> call = readAggregateCall(name, expression, after)) {
            if (std::ranges::none_of(totals_, [&](const Total& t) { return t.owner == &band && t.call == *call; }))
                totals_.push_back({&band, *call, {}, 0, {}, {}, false});
        } else {
            readVariable(name);
        }
        i = end - 1;
    }
}

void BandTotals::takeRowsOf(const ReportBand& band, const ReportBand& data)
{
    if (!rowsOf(band, data))
        dataBands_.emplace_back(&band, &data);
}

bool BandTotals::rowsOf(const ReportBand& band, const ReportBand& data) const
{
    return std::ranges::find(dataBands_, std::pair(&band, &data)) != dataBands_.end();
}

void BandTotals::addRow(const ReportBand& band, const ExpressionEvaluator& evaluator)
{
    for (Total& total : totals_) {
        const bool over =
            total.call.band.empty() ? rowsOf(*total.owner, band) : equalsIgnoringAsciiCase(total.call.band, band.name);
        if (!over || total.unknown)
            continue;
        ++total.count;
        if (total.call.function == AggregateCall::Count)
            continue;
        const std::optional<ExpressionValue> value = evaluator.evaluate(total.call.argument);
        if (!value) {
            total.unknown = true;
            continue;
        }
        if (isNull(value->value))
            continue;
        const std::optional<Variant> sum =
            isNull(total.sum) ? value->value : combineValues(total.sum, ValueOperator::Add, value->value);
        const std::optional<int> belowLeast = isNull(total.least) ? -1 : compareValues(value->value, total.least);
        const std::optional<int> aboveMost = isNull(total.most) ? 1 : compareValues(value->value, total.most);
        if (!sum || !belowLeast || !aboveMost) {
            total.unknown = true;
            continue;
        }
        total.sum = *sum;
        if (*belowLeast < 0)
            total.least = value->value;
        if (*aboveMost > 0)
            total.most = value->value;
    }
}

void BandTotals::showing(const ReportBand& band)
{
    showing_.push_back(&band);
}

void BandTotals::printed(const ReportBand& band)
{
    for (Total& total : totals_)
        if (total.owner == &band && !total.call.running)
            total = {total.owner, total.call, {}, 0, {}, {}, false};
    evaluated(band);
}

void BandTotals::evaluated(const ReportBand& band)
{
    if (!showing_.empty() && showing_.back() == &band)
        showing_.pop_back();
}

std::optional<Variant> BandTotals::value(const AggregateCall& call) const
{
    for (const Total& total : totals_) {
        if (showing_.empty() || total.owner != showing_.back() || !(total.call == call))
            continue;
        const bool hasRows = !call.band.empty()
            || std::ranges::any_of(dataBands_, [&](const auto& tie) { return tie.first == total.owner; });
        if (total.unknown || !hasRows)
            return std::nullopt;
        switch (call.function) {
        case AggregateCall::Count: return Variant(total.count);
        case AggregateCall::Sum: return isNull(total.sum) ? Variant(std::int64_t{0}) : total.sum;
        case AggregateCall::Avg:
            if (total.count == 0 || isNull(total.sum))
                return Variant(std::int64_t{0});
            return combineValues(total.sum, ValueOperator::Divide, Variant(total.count));
        case AggregateCall::Min: return total.least;
        case AggregateCall::Max: return total.most;
        }
    }
    return std::nullopt;
}

} // namespace platform
