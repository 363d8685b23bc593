#include "platform/report/ExpressionEvaluator.h"

#include "platform/text/Text.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/report/BandTotals.h"
#include "platform/report/DataLinks.h"
#include "platform/report/DisplayFormatter.h"
#include "platform/report/ReportValues.h"
#include "platform/report/StandardFunctions.h"

namespace platform {

namespace {

// The expression is not written in the notation the evaluator reads.
struct Unreadable {};
// The expression is nested deeper than the evaluator reads, or makes more text than it keeps:
// refused as a whole.
struct Refused {};

constexpr int deepestNesting = 128;
// The bytes of the texts that one evaluation may make by joining and by functions.
constexpr std::size_t mostTextBytes = 16 << 20;
// A variable whose expression names itself, directly or not, has no value.
constexpr int deepestVariable = 16;

using Result = std::optional<ExpressionValue>;

ExpressionValue computed(Variant value)
{
    std::string text = valueText(value);
    return {std::move(value), std::move(text)};
}

ExpressionValue whole(std::int64_t number)
{
    return computed(Variant(number));
}

bool isNameStart(char c)
{
    return isAsciiLetter(c) || c == '_';
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

std::optional<std::int64_t> wholeOf(const Variant& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    const std::optional<double> number = numberOf(value);
    if (!number || std::abs(*number) >= 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(std::nearbyint(*number));
}

// Round of the designer: to the nearest whole number, halves to even.
std::optional<std::int64_t> roundHalfEven(const Variant& value)
{
    if (const auto* money = std::get_if<Currency>(&value)) {
        const std::int64_t units = money->units();
        std::int64_t quotient = units / Currency::Scale;
        const std::int64_t remainder = units % Currency::Scale;
        const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
        const int direction = units < 0 ? -1 : 1;
        if (twice > Currency::Scale || (twice == Currency::Scale && quotient % 2 != 0))
            quotient += direction;
        return quotient;
    }
    return wholeOf(value);
}

std::string trimmedControls(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string upperCase(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

std::string lowerCase(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

// Pos(part, text): where the part first begins in the text, by characters from 1; 0 when it
// does not, or is empty.
std::int64_t positionOf(const std::string& part, const std::string& text)
{
    const std::size_t at = part.empty() ? std::string::npos : text.find(part);
    if (at == std::string::npos)
        return 0;
    return static_cast<std::int64_t>(utf8Length(std::string_view(text).substr(0, at))) + 1;
}

// A conversion that raises ConvertError for what it cannot convert; none then.
template <class Convert> Result converted(Convert convert)
{
    try {
        return computed(Variant(convert()));
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

// Copy(text, index, count) by characters, from 1; an index below 1 counts as 1.
std::string copyOf(const std::string& text, std::int64_t index, std::int64_t count)
{
    if (count <= 0)
        return {};
    const std::string_view rest = utf8Skip(text, static_cast<std::size_t>(std::max<std::int64_t>(index, 1) - 1));
    const std::size_t length = utf8Length(rest);
    if (static_cast<std::uint64_t>(count) >= length)
        return std::string(rest);
    const std::string_view after = utf8Skip(rest, static_cast<std::size_t>(count));
    return std::string(rest.substr(0, rest.size() - after.size()));
}

} // namespace

struct ExpressionEvaluator::Evaluation {
    // By variable and depth.
    std::unordered_map<std::size_t, std::optional<ExpressionValue>> variables;
    int nesting = 0;
    std::size_t textBytes = 0;
};

// Reads one expression and evaluates it as it goes.
class ExpressionParser {
public:
    ExpressionParser(const ExpressionEvaluator& evaluator, std::string_view text, const Variant* value,
                     ExpressionEvaluator::Evaluation& evaluation, int depth)
        : e_(evaluator), text_(text), value_(value), evaluation_(evaluation), depth_(depth)
    {
    }

    // The value of the whole text; raises Unreadable.
    Result all()
    {
        Result result = expression();
        skipBlanks();
        if (pos_ != text_.size())
            throw Unreadable();
        return result;
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size()
               && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool take(std::string_view symbol)
    {
        skipBlanks();
        if (text_.substr(pos_, symbol.size()) != symbol)
            return false;
        pos_ += symbol.size();
        return true;
    }

    // A word operator ("div", "and") not followed by more of a name.
    bool takeWord(std::string_view word)
    {
        skipBlanks();
        if (pos_ + word.size() > text_.size() || !equalsIgnoringAsciiCase(text_.substr(pos_, word.size()), word))
            return false;
        if (pos_ + word.size() < text_.size() && isNameCharacter(text_[pos_ + word.size()]))
            return false;
        pos_ += word.size();
        return true;
    }

    void expect(std::string_view symbol)
    {
        if (!take(symbol))
            throw Unreadable();
    }

    Result expression()
    {
        Result left = simple();
        static constexpr std::string_view relations[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const std::string_view relation : relations) {
            if (!take(relation))
                continue;
            const Result right = simple();
            if (!left || !right)
                return std::nullopt;
            const std::optional<int> order = compareValues(left->value, right->value);
            if (!order) {
                const bool equal = relation == "=";
                if (equal || relation == "<>")
                    return computed(Variant(!equal));
                return std::nullopt;
            }
            const int o = *order;
            const bool holds = relation == "=" ? o == 0
                : relation == "<>"             ? o != 0
                : relation == "<"              ? o < 0
                : relation == ">"              ? o > 0
                : relation == "<="             ? o <= 0
                                               : o >= 0;
            return computed(Variant(holds));
        }
        return left;
    }

    Result simple()
    {
        Result left = term();
        for (;;) {
            if (take("+"))
                left = arithmetic(left, ValueOperator::Add, term());
            else if (take("-"))
                left = arithmetic(left, ValueOperator::Subtract, term());
            else if (takeWord("or"))
                left = logical(left, term(), [](auto a, auto b) { return a | b; });
            else if (takeWord("xor"))
                left = logical(left, term(), [](auto a, auto b) { return a ^ b; });
            else
                return left;
        }
    }

    Result term()
    {
        Result left = factor();
        for (;;) {
            if (take("*"))
                left = arithmetic(left, ValueOperator::Multiply, factor());
            else if (take("/"))
                left = arithmetic(left, ValueOperator::Divide, factor());
            else if (takeWord("div"))
                left = arithmetic(left, ValueOperator::IntegerDivide, factor());
            else if (takeWord("mod"))
                left = arithmetic(left, ValueOperator::Modulo, factor());
            else if (takeWord("and"))
                left = logical(left, factor(), [](auto a, auto b) { return a & b; });
            else
                return left;
        }
    }

    Result arithmetic(const Result& left, ValueOperator op, const Result& right)
    {
        if (!left || !right)
            return std::nullopt;
        const std::optional<Variant> value = combineValues(left->value, op, right->value);
        return value ? made(computed(*value)) : std::nullopt;
    }

    // Booleans, or whole numbers bit by bit.
    template <class Op> static Result logical(const Result& left, const Result& right, Op op)
    {
        if (!left || !right)
            return std::nullopt;
        const auto* a = std::get_if<bool>(&left->value);
        const auto* b = std::get_if<bool>(&right->value);
        if (a && b)
            return computed(Variant(static_cast<bool>(op(*a, *b))));
        const auto* x = std::get_if<std::int64_t>(&left->value);
        const auto* y = std::get_if<std::int64_t>(&right->value);
        if (x && y)
            return whole(op(*x, *y));
        return std::nullopt;
    }

    // One level deeper for as long as it lives; raises Refused past the deepest.
    class Nested {
    public:
        explicit Nested(int& nesting) : nesting_(nesting)
        {
            if (nesting_ >= deepestNesting)
                throw Refused();
            ++nesting_;
        }
        ~Nested() { --nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        int& nesting_;
    };

    Result factor()
    {
        const Nested nested(evaluation_.nesting);
        return operand();
    }

    // A value that joining or a function made, its text counted among those the evaluation made.
    Result made(Result value)
    {
        if (value && (evaluation_.textBytes += value->text.size()) > mostTextBytes)
            throw Refused();
        return value;
    }

    Result operand()
    {
        skipBlanks();
        if (pos_ >= text_.size())
            throw Unreadable();
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            Result inner = expression();
            expect(")");
            return inner;
        }
        if (c == '-' || c == '+') {
            ++pos_;
            Result operand = factor();
            if (!operand || c == '+')
                return operand;
            return arithmetic(whole(0), ValueOperator::Subtract, operand);
        }
        if (takeWord("not")) {
            const Result operand = factor();
            if (!operand)
                return std::nullopt;
            if (const auto* flag = std::get_if<bool>(&operand->value))
                return computed(Variant(!*flag));
            if (const auto* number = std::get_if<std::int64_t>(&operand->value))
                return whole(~*number);
            return std::nullopt;
        }
        if (c == '\'')
            return computed(Variant(quoted()));
        if (c >= '0' && c <= '9')
            return number();
        if (c == '<')
            return angled();
        if (isNameStart(c))
            return named();
        throw Unreadable();
    }

    std::string quoted()
    {
        std::string result;
        ++pos_;
        for (;;) {
            const std::size_t close = text_.find('\'', pos_);
            if (close == std::string_view::npos)
                throw Unreadable();
            result.append(text_.substr(pos_, close - pos_));
            pos_ = close + 1;
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                result += '\'';
                ++pos_;
            } else {
                return result;
            }
        }
    }

    Result number()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        bool real = false;
        if (pos_ + 1 < text_.size() && text_[pos_] == '.' && text_[pos_ + 1] >= '0' && text_[pos_ + 1] <= '9') {
            real = true;
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t exponent = pos_ + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-'))
                ++exponent;
            if (exponent < text_.size() && text_[exponent] >= '0' && text_[exponent] <= '9') {
                real = true;
                pos_ = exponent;
                while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                    ++pos_;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (!real) {
            std::int64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc())
                return whole(value);
        }
        double value = 0;
        if (std::from_chars(first, last, value).ec != std::errc())
            throw Unreadable();
        return computed(Variant(value));
    }

    // "<...>": a variable, a system variable or a column.
    Result angled()
    {
        ++pos_;
        std::size_t close = pos_;
        for (bool inQuotes = false; close < text_.size() && (inQuotes || text_[close] != '>'); ++close)
            if (text_[close] == '"')
                inQuotes = !inQuotes;
        if (close >= text_.size())
            throw Unreadable();
        const std::string_view inside = trimmedBlanks(text_.substr(pos_, close - pos_));
        pos_ = close + 1;
        if (equalsIgnoringAsciiCase(inside, "Value") && value_)
            return computed(*value_);
        if (Result variable = e_.variable(inside, evaluation_, depth_))
            return variable;
        if (std::optional<Result> system = systemVariable(inside))
            return *system;
        ExpressionParser column(e_, inside, value_, evaluation_, depth_);
        return column.columnOnly();
    }

    // Alias."Field" and nothing else.
    Result columnOnly()
    {
        skipBlanks();
        if (pos_ >= text_.size() || !isNameStart(text_[pos_]))
            throw Unreadable();
        const std::string_view alias = name();
        Result result = column(alias);
        skipBlanks();
        if (pos_ != text_.size())
            throw Unreadable();
        return result;
    }

    std::string_view name()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameCharacter(text_[pos_]))
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '#')
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // ."Field" after the alias.
    Result column(std::string_view alias)
    {
        expect(".");
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '"')
            throw Unreadable();
        const std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos)
            throw Unreadable();
        const std::string_view field = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return e_.field(alias, field);
    }

    Result named()
    {
        const std::string_view word = name();
        std::size_t after = pos_;
        if (std::optional<AggregateCall> call = readAggregateCall(word, text_, after)) {
            // A report variable of the name goes before COUNT without parentheses.
            if (after == pos_)
                if (Result variable = e_.variable(word, evaluation_, depth_))
                    return variable;
            pos_ = after;
            if (!e_.totals_)
                return std::nullopt;
            const std::optional<Variant> total = e_.totals_->value(*call);
            return total ? Result(computed(*total)) : std::nullopt;
        }
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '(')
            return made(call(word));
        if (pos_ < text_.size() && text_[pos_] == '.' && word.back() != '#')
            return member(word);
        if (equalsIgnoringAsciiCase(word, "True"))
            return computed(Variant(true));
        if (equalsIgnoringAsciiCase(word, "False"))
            return computed(Variant(false));
        if (equalsIgnoringAsciiCase(word, "Value") && value_)
            return computed(*value_);
        if (std::optional<Result> system = systemVariable(word))
            return *system;
        if (Result variable = e_.variable(word, evaluation_, depth_))
            return variable;
        if (const StandardFunction* function = standardFunction(word); function && function->fewestArguments == 0)
            return library(*function, {});
        return std::nullopt;
    }

    // After a name and its ".": a column, Alias."Field", or an object's property, Memo2.Text.
    Result member(std::string_view name)
    {
        const std::size_t dot = pos_;
        ++pos_;
        skipBlanks();
        if (pos_ >= text_.size() || !isNameStart(text_[pos_])) {
            pos_ = dot;
            return column(name);
        }
        return e_.objectText(name, this->name());
    }

    Result library(const StandardFunction& function, const std::vector<Result>& arguments) const
    {
        if (arguments.size() < function.fewestArguments || arguments.size() > function.mostArguments)
            throw Unreadable();
        std::vector<Variant> values;
        for (const Result& argument : arguments) {
            if (!argument)
                return std::nullopt;
            values.push_back(argument->value);
        }
        const std::optional<Variant> value = function.call(values, e_.now_);
        return value ? Result(computed(*value)) : std::nullopt;
    }

    // None when the name is not a system variable.
    std::optional<Result> systemVariable(std::string_view word) const
    {
        const auto is = [&](std::string_view name) { return equalsIgnoringAsciiCase(word, name); };
        if (is("Page"))
            return whole(e_.groupPage_);
        if (is("Page#"))
            return whole(e_.page_);
        if (is("TotalPages"))
            return whole(e_.groupPages_);
        if (is("TotalPages#"))
            return whole(e_.totalPages_);
        if (is("Line") || is("Line#"))
            return whole(e_.line_);
        if (is("Date"))
            return today();
        if (is("Time")) {
            const DateTime time(e_.now_.value() - std::floor(e_.now_.value()));
            return ExpressionValue{Variant(time), time.timeText()};
        }
        if (is("CopyName#")) {
            Result name = e_.variable("CopyName0", evaluation_, depth_);
            return name ? name : computed(Variant(std::string()));
        }
        return std::nullopt;
    }

    ExpressionValue today() const
    {
        const DateTime date(std::floor(e_.now_.value()));
        return ExpressionValue{Variant(date), date.dateText()};
    }

    Result call(std::string_view function)
    {
        if (equalsIgnoringAsciiCase(function, "Format"))
            return format();
        expect("(");
        std::vector<Result> arguments;
        if (!take(")")) {
            do
                arguments.push_back(expression());
            while (take(","));
            expect(")");
        }
        const auto is = [&](std::string_view name, std::size_t count) {
            if (!equalsIgnoringAsciiCase(function, name))
                return false;
            if (arguments.size() != count)
                throw Unreadable();
            return true;
        };
        if (is("IIF", 3)) {
            if (!arguments[0])
                return std::nullopt;
            return conditionHolds(arguments[0]->value) ? arguments[1] : arguments[2];
        }
        if (is("Date", 0))
            return today();
        if (is("Time", 0))
            return *systemVariable("Time");
        for (const Result& argument : arguments)
            if (!argument)
                return std::nullopt;
        const auto value = [&](std::size_t i) -> const Variant& { return arguments[i]->value; };
        const auto text = [&](std::size_t i) { return valueText(value(i)); };
        if (is("Copy", 3)) {
            const std::optional<std::int64_t> index = wholeOf(value(1));
            const std::optional<std::int64_t> count = wholeOf(value(2));
            if (!index || !count)
                return std::nullopt;
            return computed(Variant(copyOf(text(0), *index, *count)));
        }
        if (is("IntToStr", 1)) {
            const std::optional<std::int64_t> number = roundHalfEven(value(0));
            return number ? Result(computed(Variant(intToStr(*number)))) : std::nullopt;
        }
        if (is("FloatToStr", 1)) {
            const std::optional<double> number = numberOf(value(0));
            return number ? Result(computed(Variant(floatToStr(*number)))) : std::nullopt;
        }
        if (is("FormatFloat", 2)) {
            const std::optional<std::string> formatted = formatFloat(text(0), value(1));
            return formatted ? Result(computed(Variant(*formatted))) : std::nullopt;
        }
        if (is("Round", 1)) {
            const std::optional<std::int64_t> number = roundHalfEven(value(0));
            return number ? Result(whole(*number)) : std::nullopt;
        }
        if (std::optional<Result> result = textFunction(is, arguments))
            return *result;
        if (is("EncodeDate", 3)) {
            const std::optional<std::int64_t> year = wholeOf(value(0));
            const std::optional<std::int64_t> month = wholeOf(value(1));
            const std::optional<std::int64_t> day = wholeOf(value(2));
            if (!year || !month || !day || *year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1
                || *day > 31)
                return std::nullopt;
            try {
                const DateTime date =
                    DateTime::encodeDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
                return ExpressionValue{Variant(date), date.dateText()};
            } catch (const ConvertError&) {
                return std::nullopt;
            }
        }
        if (const StandardFunction* found = standardFunction(function))
            return library(*found, arguments);
        return std::nullopt;
    }

    // Format(pattern, [values]).
    Result format()
    {
        expect("(");
        const Result pattern = expression();
        expect(",");
        expect("[");
        std::vector<Variant> values;
        bool known = pattern.has_value();
        if (!take("]")) {
            do {
                const Result value = expression();
                known = known && value;
                if (value)
                    values.push_back(value->value);
            } while (take(","));
            expect("]");
        }
        expect(")");
        if (!known)
            return std::nullopt;
        const std::optional<std::string> text = formatText(valueText(pattern->value), values);
        return text ? Result(computed(Variant(*text))) : std::nullopt;
    }

    // The functions of texts and of conversions to and from texts; none when the function is
    // not one of them.
    std::optional<Result> textFunction(const std::function<bool(std::string_view, std::size_t)>& is,
                                       const std::vector<Result>& arguments) const
    {
        const auto value = [&](std::size_t i) -> const Variant& { return arguments[i]->value; };
        const auto text = [&](std::size_t i) { return valueText(value(i)); };
        if (is("Trim", 1))
            return computed(Variant(trimmedControls(text(0))));
        if (is("UpperCase", 1))
            return computed(Variant(upperCase(text(0))));
        if (is("LowerCase", 1))
            return computed(Variant(lowerCase(text(0))));
        if (is("Length", 1))
            return whole(static_cast<std::int64_t>(utf8Length(text(0))));
        if (is("Pos", 2))
            return whole(positionOf(text(0), text(1)));
        if (is("StrToInt", 1))
            return converted([&] { return std::int64_t{strToInt(text(0))}; });
        if (is("StrToFloat", 1))
            return converted([&] { return strToFloat(text(0)); });
        const bool dateFunction = is("FormatDateTime", 2) || is("DateToStr", 1) || is("TimeToStr", 1);
        if (!dateFunction)
            return std::nullopt;
        const std::optional<DateTime> date = dateOf(value(arguments.size() - 1));
        if (!date)
            return Result();
        if (is("DateToStr", 1))
            return converted([&] { return date->dateText(); });
        if (is("TimeToStr", 1))
            return converted([&] { return date->timeText(); });
        // An empty pattern writes the date and time as "c" does.
        const std::string pattern = text(0);
        return converted([&] { return date->format(pattern.empty() ? "c" : pattern); });
    }

    const ExpressionEvaluator& e_;
    std::string_view text_;
    const Variant* value_;
    ExpressionEvaluator::Evaluation& evaluation_;
    int depth_;
    std::size_t pos_ = 0;
};

ExpressionEvaluator::ExpressionEvaluator(const DataLinks& links, DateTime now) : links_(links), now_(now)
{
}

void ExpressionEvaluator::setPage(int page, int totalPages)
{
    page_ = page;
    totalPages_ = totalPages;
    setPageInGroup(page, totalPages);
}

void ExpressionEvaluator::setPageInGroup(int page, int totalPages)
{
    groupPage_ = page;
    groupPages_ = totalPages;
}

void ExpressionEvaluator::setLine(int line)
{
    line_ = line;
}

void ExpressionEvaluator::setVariables(const std::vector<ReportVariable>& variables)
{
    variables_ = &variables;
    variableIndex_.clear();
    for (std::size_t i = 0; i < variables.size(); ++i)
        variableIndex_.emplace(asciiLowered(variables[i].name), i);
}

void ExpressionEvaluator::setTotals(const BandTotals* totals)
{
    totals_ = totals;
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

void ExpressionEvaluator::setObjects(const ReportTemplate& report)
{
    objectTexts_.clear();
    const auto add = [&](const std::vector<ReportObject>& objects) {
        for (const ReportObject& object : objects)
            if (const auto* memo = std::get_if<MemoObject>(&object); memo && !memo->name.empty())
                objectTexts_.emplace(asciiLowered(memo->name), memo->text);
    };
    for (const ReportPage& page : report.pages) {
        add(page.objects);
        for (const ReportBand& band : page.bands)
            add(band.objects);
    }
}

void ExpressionEvaluator::laidOut(const MemoObject& memo, std::string text)
{
    if (const auto known = objectTexts_.find(asciiLowered(memo.name)); known != objectTexts_.end())
        known->second = std::move(text);
}

std::optional<ExpressionValue> ExpressionEvaluator::objectText(std::string_view object, std::string_view property) const
{
    const auto known = objectTexts_.find(asciiLowered(object));
    if (known == objectTexts_.end() || !equalsIgnoringAsciiCase(property, "Text"))
        return std::nullopt;
    return ExpressionValue{Variant(known->second), known->second};
}

std::optional<ExpressionValue> ExpressionEvaluator::variable(std::string_view name, Evaluation& evaluation,
                                                             int depth) const
{
    if (variables_ == nullptr || depth >= deepestVariable)
        return std::nullopt;
    const auto found = variableIndex_.find(asciiLowered(name));
    if (found == variableIndex_.end())
        return std::nullopt;
    // The value at a depth is the same wherever the evaluation reads it.
    const std::size_t key = found->second * deepestVariable + static_cast<std::size_t>(depth);
    if (const auto known = evaluation.variables.find(key); known != evaluation.variables.end())
        return known->second;
    ++variableEvaluations_;
    const std::string& expression = (*variables_)[found->second].expression;
    std::optional<ExpressionValue> value = trimmedBlanks(expression).empty()
        ? ExpressionValue{Variant(), std::string()}
        : evaluateAt(expression, nullptr, evaluation, depth + 1);
    evaluation.variables.emplace(key, value);
    return value;
}

std::optional<ExpressionValue> ExpressionEvaluator::evaluateAt(std::string_view expression, const Variant* value,
                                                               Evaluation& evaluation, int depth) const
{
    try {
        return ExpressionParser(*this, expression, value, evaluation, depth).all();
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

std::optional<ExpressionValue> ExpressionEvaluator::evaluateWith(std::string_view expression, const Variant* value,
                                                                 Evaluation& evaluation) const
{
    try {
        return evaluateAt(expression, value, evaluation, 0);
    } catch (const Refused&) {
        return std::nullopt;
    }
}

std::optional<ExpressionValue> ExpressionEvaluator::evaluate(std::string_view expression) const
{
    Evaluation evaluation;
    return evaluateWith(expression, nullptr, evaluation);
}

std::optional<bool> ExpressionEvaluator::holds(std::string_view condition, const Variant& value) const
{
    Evaluation evaluation;
    const std::optional<ExpressionValue> result = evaluateWith(condition, &value, evaluation);
    if (!result)
        return std::nullopt;
    return conditionHolds(result->value);
}

std::string ExpressionEvaluator::show(const ExpressionValue& value, const DisplayFormat& format)
{
    std::optional<std::string> formatted = formatValue(value.value, format);
    return formatted ? std::move(*formatted) : value.text;
}

namespace {

// The place of the "]" closing the "[" at `open`; npos when there is none.
std::size_t closingBracket(std::string_view text, std::size_t open)
{
    int depth = 1;
    char quote = 0;
    for (std::size_t close = open + 1; close < text.size(); ++close) {
        const char c = text[close];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return close;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::vector<std::string_view> ExpressionEvaluator::bracketed(std::string_view text)
{
    std::vector<std::string_view> result;
    for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open)) {
        const std::size_t close = closingBracket(text, open);
        if (close == std::string_view::npos)
            break;
        result.push_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return result;
}

std::string ExpressionEvaluator::expand(std::string_view text, const DisplayFormat& format) const
{
    // The text's expressions read each variable once, and make no more text than one expression.
    Evaluation evaluation;
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('[', i);
        if (open == std::string_view::npos)
            break;
        result.append(text.substr(i, open - i));
        const std::size_t close = closingBracket(text, open);
        if (close == std::string_view::npos) {
            i = open;
            break;
        }
        const FormattedExpression expression = splitDisplayFormat(text.substr(open + 1, close - open - 1));
        const std::optional<ExpressionValue> value = evaluateWith(expression.expression, nullptr, evaluation);
        std::string shown = value ? show(*value, expression.format.value_or(format)) : std::string();
        if (value && (evaluation.textBytes += shown.size()) <= mostTextBytes)
            result += shown;
        else
            result.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    result.append(text.substr(std::min(i, text.size())));
    return result;
}

std::optional<ExpressionValue> ExpressionEvaluator::lastValue(std::string_view text) const
{
    Evaluation evaluation;
    std::optional<ExpressionValue> last;
    for (const std::string_view expression : bracketed(text))
        if (std::optional<ExpressionValue> value =
                evaluateWith(splitDisplayFormat(expression).expression, nullptr, evaluation))
            last = std::move(value);
    return last;
}

} // namespace platform
