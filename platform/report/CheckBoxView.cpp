#include "platform/report/CheckBoxView_p.h"

#include <optional>

#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/ReportValues.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

CheckMark markOf(CheckStyle style)
{
    switch (style) {
    case CheckStyle::Cross: return CheckMark::Cross;
    case CheckStyle::Check: return CheckMark::Check;
    case CheckStyle::LineCross: return CheckMark::LineCross;
    case CheckStyle::Plus: return CheckMark::Plus;
    }
    return CheckMark::Cross;
}

CheckMark markOf(UncheckStyle style)
{
    switch (style) {
    case UncheckStyle::Empty: return CheckMark::Empty;
    case UncheckStyle::Cross: return CheckMark::Cross;
    case UncheckStyle::LineCross: return CheckMark::LineCross;
    case UncheckStyle::Minus: return CheckMark::Minus;
    }
    return CheckMark::Empty;
}

bool isChecked(const CheckBoxObject& checkBox, const ExpressionEvaluator& evaluator)
{
    std::optional<ExpressionValue> value;
    if (!trimmedBlanks(checkBox.expression).empty())
        value = evaluator.evaluate(checkBox.expression);
    else if (!checkBox.dataSetName.empty() && !checkBox.dataField.empty())
        value = evaluator.field(checkBox.dataSetName, checkBox.dataField);
    else
        return checkBox.checked;
    return value && conditionHolds(value->value);
}

} // namespace

std::vector<PageItem> checkBoxItems(const CheckBoxObject& checkBox, const ExpressionEvaluator& evaluator,
                                    const PageRect& box)
{
    std::vector<PageItem> result;
    if (checkBox.fill)
        result.emplace_back(PageShape{box, ShapeKind::Rectangle, checkBox.fill, 0, {}, {}});
    const bool checked = isChecked(checkBox, evaluator);
    result.emplace_back(
        PageCheckMark{box, checked ? markOf(checkBox.checkStyle) : markOf(checkBox.uncheckStyle), checkBox.checkColor});
    return result;
}

} // namespace platform
