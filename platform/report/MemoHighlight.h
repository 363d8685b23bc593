#pragma once

#include "platform/report/ReportTemplate.h"

namespace platform {

class ExpressionEvaluator;

// The memo with the font and fill of each of its highlights whose condition holds, in order.
// `Value` in a condition is the memo's value: its column's with a data field, else that of the
// last expression of its text that can be evaluated (NULL when none can). A condition that
// cannot be evaluated does not hold.
MemoObject highlighted(const MemoObject& memo, const ExpressionEvaluator& evaluator);

} // namespace platform
