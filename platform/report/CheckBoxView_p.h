#pragma once

#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class ExpressionEvaluator;

// What a check box prints in its box on the sheet: its fill and the mark of its style for the
// checked or unchecked state, in its colour. It is checked when its expression, else its
// column, holds (conditionHolds; not when it cannot be evaluated), or as stored without
// either. The frame is the caller's.
std::vector<PageItem> checkBoxItems(const CheckBoxObject& checkBox, const ExpressionEvaluator& evaluator,
                                    const PageRect& box);

} // namespace platform
