#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dataset/Variant.h"
#include "platform/format/DateTime.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class BandTotals;
class DataLinks;

// The value of an expression and its text without a display format.
struct ExpressionValue {
    Variant value;
    std::string text;
};

// Evaluates the expressions of a report's texts, in the designer's Pascal notation:
// - a column of a linked dataset at its current row, `Alias."Field"` (the text is the field's
//   AsString); the system variables Page, Page#, TotalPages, TotalPages#, Date, Time, Line,
//   Line# and CopyName#; the report's variables (one declared without a value is NULL); the
//   text of a memo, `Memo2.Text`; each but the last may stand in angle brackets ("<Page>",
//   "<Firma."Nazev">", "<Sazba DPH>");
// - whole and decimal numbers ("12", "0.5"), 'texts' ('' for a quote), True and False;
// - the operators not, * / div mod and, + - or xor, = <> < > <= >= (Pascal precedence; + joins
//   texts; see combineValues and compareValues);
// - the functions IIF, Copy, Length, Pos, Trim, UpperCase, LowerCase (by characters), IntToStr,
//   FloatToStr, StrToInt, StrToFloat (the regional settings; a text that is not such a number
//   has no value), FormatFloat (formatFloat), Format(pattern, [values]) (formatText),
//   FormatDateTime (DateTime::format; an empty pattern as "c"), DateToStr, TimeToStr, Round
//   (halves to even), Date, Time and EncodeDate, the functions of StandardFunctions, and the aggregates
//   SUM, COUNT, AVG, MIN and MAX over a band, whose totals BandTotals keeps;
// - in a text's square brackets, a display format ending the expression (splitDisplayFormat),
//   which writes its value in place of the memo's format.
// Names are read in any case. Scripts are not run. An expression nested deeper than 128
// parentheses, signs, `not` and calls is not read, nor one that makes more than 16 MiB of text by
// joining and functions; the expressions of one text read each variable once for each depth at
// which they read it.
class ExpressionEvaluator {
public:
    // `now` is the date and time that Date and Time give.
    ExpressionEvaluator(const DataLinks& links, DateTime now);

    // What Page# and TotalPages# give: the page being laid out and the number of pages of the
    // prepared report (0 while it is not known yet); Page and TotalPages give the same until
    // setPageInGroup.
    void setPage(int page, int totalPages);
    // What Page and TotalPages give: the page's number within the pages of a group that
    // numbers its pages anew, and the number of that group's pages (0 while not known yet).
    void setPageInGroup(int page, int totalPages);
    // The number of the data band's row being laid out, from 1.
    void setLine(int line);
    // The report's variables (kept by reference); a variable's expression is evaluated where
    // it is used. CopyName# is the variable "CopyName0": the report is laid out as its first copy.
    void setVariables(const std::vector<ReportVariable>& variables);
    // The totals that aggregates read (kept by reference); none: aggregates cannot be evaluated.
    void setTotals(const BandTotals* totals);
    // The memos of the report, whose texts `Name.Text` gives: the template's text until the memo
    // is laid out, then the text it was laid out with.
    void setObjects(const ReportTemplate& report);
    void laidOut(const MemoObject& memo, std::string text);

    // The expression's value; none when it is not an expression of the above, names a
    // dataset, field or variable that is not there, or cannot be computed (a division by
    // zero, a text that is not a number, a total that is not kept). A field of a closed
    // dataset raises DataSetError.
    std::optional<ExpressionValue> evaluate(std::string_view expression) const;

    // Whether the condition holds (conditionHolds of its value), `Value` standing for the value;
    // none when the condition cannot be evaluated.
    std::optional<bool> holds(std::string_view condition, const Variant& value) const;

    // The value of a column; none when the alias or the field is not there.
    std::optional<ExpressionValue> field(std::string_view alias, std::string_view name) const;

    // The text with every expression in square brackets (brackets may nest; "'" quotes) replaced
    // by its value, written through the display format when it fits the value; an expression
    // that cannot be evaluated, and a "[" without its "]", stay as they stand.
    std::string expand(std::string_view text, const DisplayFormat& format) const;

    // The value of the last expression in square brackets of the text that can be evaluated;
    // none when there is none.
    std::optional<ExpressionValue> lastValue(std::string_view text) const;

    // How many times a variable's expression was evaluated so far.
    std::uint64_t variableEvaluations() const { return variableEvaluations_; }

    // The value's text through the display format when it fits, else its own text.
    static std::string show(const ExpressionValue& value, const DisplayFormat& format);

    // The expressions in square brackets of the text, without their brackets.
    static std::vector<std::string_view> bracketed(std::string_view text);

private:
    friend class ExpressionParser;
    // The values of the variables that one evaluation read, and how deep it is nested.
    struct Evaluation;

    // `value` stands for Value when not null; none also when the expression is refused.
    std::optional<ExpressionValue> evaluateWith(std::string_view expression, const Variant* value,
                                                Evaluation& evaluation) const;
    // `depth` counts the variables being evaluated.
    std::optional<ExpressionValue> evaluateAt(std::string_view expression, const Variant* value,
                                              Evaluation& evaluation, int depth) const;
    std::optional<ExpressionValue> variable(std::string_view name, Evaluation& evaluation, int depth) const;
    std::optional<ExpressionValue> objectText(std::string_view object, std::string_view property) const;

    const DataLinks& links_;
    DateTime now_;
    int page_ = 0;
    int totalPages_ = 0;
    int groupPage_ = 0;
    int groupPages_ = 0;
    int line_ = 0;
    const std::vector<ReportVariable>* variables_ = nullptr;
    // The first variable of each name, by its name in small letters.
    std::unordered_map<std::string, std::size_t> variableIndex_;
    mutable std::uint64_t variableEvaluations_ = 0;
    const BandTotals* totals_ = nullptr;
    // The memos' texts by their names in small letters.
    std::unordered_map<std::string, std::string> objectTexts_;
};

} // namespace platform
