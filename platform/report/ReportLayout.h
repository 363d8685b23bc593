#pragma once

#include "platform/format/DateTime.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class DataLinks;

// Lays the template out into prepared pages, page by page of the template, each starting a
// new sheet:
// - the report title once at the top of the first sheet, then the page header on every
//   sheet; the page footer at the bottom margin of every sheet;
// - the master data bands in their designer order, each once per row of its dataset (from
//   First to Eof) or RowCount times when it names no linked dataset; after each row its
//   detail bands (and theirs) over their datasets' rows; a header before the first and a
//   footer after the last row of a data band that prints rows; group headers when their
//   condition's value changes (and at the first row), group footers before such a change and
//   after the last row, with the group's last row current;
// - the report summary at the end;
// - a child band right after the band that names it.
// A band that does not fit above the page footer, or that starts a new page, goes to a new
// sheet unless nothing but the title and page header is on the sheet yet. A data band or group
// header that keeps together is measured first: its row (with children and details) or its
// group (to the group footer) starts a new sheet when it does not fit the rest of the sheet but
// fits an empty one. Texts are evaluated
// by ExpressionEvaluator with `now` for Date and Time; the template is laid out twice so that
// TotalPages is known. Each dataset is left on the row it was on, also when laying out fails,
// so that what reads the current row afterwards reads the same one. Raises what the datasets
// raise.
PreparedReport layoutReport(const ReportTemplate& report, const DataLinks& links, DateTime now);

} // namespace platform
