#pragma once

#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class ExpressionEvaluator;

// What a barcode object prints in its box on the sheet: its fill, its symbol of its data (its
// expression's value, else its column's, else its text with the expressions in square
// brackets replaced; BarcodeObject tells the size) and, under a linear one, the symbol's text, turned by the
// object's rotation; where the data cannot be encoded in the symbology, "Chybný čárový kód"
// in red in the box; only the fill for empty data. The frame is the caller's. Needs a running
// Qt application (fonts).
std::vector<PageItem> barcodeItems(const BarcodeObject& barcode, const ExpressionEvaluator& evaluator,
                                   const PageRect& box);

} // namespace platform
