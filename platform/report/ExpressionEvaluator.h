#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dataset/Variant.h"
#include "platform/format/DateTime.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class DataLinks;

// The value of an expression and its text without a display format.
struct ExpressionValue {
    Variant value;
    std::string text;
};

// Evaluates the expressions of a report's texts: a column of a linked dataset at its current
// row, `Alias."Field"` (the text is the field's AsString), and the system variables Page,
// Page#, TotalPages, TotalPages#, Date and Time (names in any case). Either may stand in
// angle brackets ("<Page>").
class ExpressionEvaluator {
public:
    // `now` is the date and time that Date and Time give.
    ExpressionEvaluator(const DataLinks& links, DateTime now);

    // The page being laid out and the number of pages (0 while it is not known yet).
    void setPage(int page, int totalPages);

    // The expression's value; none when it is not one of the above or names a dataset or
    // field that is not there. A field of a closed dataset raises DataSetError.
    std::optional<ExpressionValue> evaluate(std::string_view expression) const;

    // The value of a column; none when the alias or the field is not there.
    std::optional<ExpressionValue> field(std::string_view alias, std::string_view name) const;

    // The text with every expression in square brackets (brackets may nest; "'" quotes) replaced
    // by its value, written through the display format when it fits the value; an expression
    // that cannot be evaluated, and a "[" without its "]", stay as they stand.
    std::string expand(std::string_view text, const DisplayFormat& format) const;

    // The value's text through the display format when it fits, else its own text.
    static std::string show(const ExpressionValue& value, const DisplayFormat& format);

private:
    const DataLinks& links_;
    DateTime now_;
    int page_ = 0;
    int totalPages_ = 0;
};

} // namespace platform
