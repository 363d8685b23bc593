#include "platform/report/MemoHighlight.h"

#include "platform/report/ExpressionEvaluator.h"

namespace platform {

MemoObject highlighted(const MemoObject& memo, const ExpressionEvaluator& evaluator)
{
    MemoObject result = memo;
    if (memo.highlights.empty())
        return result;
    std::optional<ExpressionValue> value;
    if (!memo.dataSetName.empty() && !memo.dataField.empty())
        value = evaluator.field(memo.dataSetName, memo.dataField);
    else if (memo.allowExpressions)
        value = evaluator.lastValue(memo.text);
    const Variant memoValue = value ? value->value : Variant();
    for (const Highlight& highlight : memo.highlights) {
        if (!evaluator.holds(highlight.condition, memoValue).value_or(false))
            continue;
        if (highlight.applyFont)
            result.font = highlight.font;
        if (highlight.applyFill)
            result.fill = highlight.fill;
    }
    return result;
}

} // namespace platform
