#pragma once

#include "platform/format/DateTime.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class DataLinks;

// Lays the template out into prepared pages, page by page of the template, each starting a
// new sheet:
// - the report title once at the top of the first sheet, then the page header on every
//   sheet; the page footer at the bottom margin of every sheet; the overlay on every sheet
//   from the top margin, under the other bands or, printing on top, over them;
// - the other bands down the page's column, then down the next column (a page without columns
//   is one column), then on the next sheet: the column header at the top of each column
//   started on a sheet, the column footer at its bottom above the page footer;
// - the master data bands in their designer order, each once per row of its dataset (from
//   First to Eof) or RowCount times when it names no linked dataset; after each row its
//   detail bands (and theirs) over their datasets' rows; a header before the first and a
//   footer after the last row of a data band that prints rows; group headers when their
//   condition's value changes (and at the first row), group footers before such a change and
//   after the last row, with the group's last row current;
// - the bands before the first data band (title, page and column headers) reading the first
//   row of each data band's dataset;
// - the report summary at the end, across the page below the columns;
// - a child band right after the band that names it;
// - a subreport's bands from the subreport object's place in its band, as wide as the object;
//   the subreports of a band side by side, each going on to further columns and sheets as it
//   needs, what follows the band below the longest of them.
// A band that does not fit above the footers goes to the next column or sheet, one that starts
// a new page to a new sheet, unless nothing but the headers is in the column yet. A data band
// or group header that keeps together is measured first: its row (with children and details)
// or its group (to the group footer) goes on in the next column when it does not fit the rest
// of the column but fits an empty one. An endless page's sheet is as tall (as wide) as what it
// holds with the margins, and breaks only where a band starts a new page. A memo of auto width
// is as wide as its text, its left edge, right edge or centre staying as it is aligned.
// Texts are evaluated by ExpressionEvaluator with `now` for Date and Time; the template is
// laid out twice so that TotalPages and TotalPages# are known and, from a group header that resets the page
// numbers, Page and TotalPages count the sheets from the group's first. Each dataset is left
// on the row it was on, also when laying out fails, so that what reads the current row
// afterwards reads the same one. Raises what the datasets raise.
PreparedReport layoutReport(const ReportTemplate& report, const DataLinks& links, DateTime now);

} // namespace platform
