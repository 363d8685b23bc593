#pragma once

#include <string>

#include "platform/report/PreparedReport.h"

class QPagedPaintDevice;
class QPainter;

namespace platform {

// Draws a prepared page with the painter, whose coordinates are page units from the paper's
// top left corner (the caller scales to the device). Fonts are found by name through
// fontconfig, so "Arial" or "Tahoma" take an installed face of like metrics. A picture whose
// bytes are no image that Qt reads is left out, and so is what is to be drawn in no colour.
void paintPage(QPainter& painter, const PreparedPage& page);

// Draws the pages from `first` to `last` (from 0, both included) on a paged device (a PDF
// writer or a printer in full-page mode), one sheet each in its own paper size; each picture
// is decoded once, and a PDF holds it once.
void paintPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last);

// The report as a PDF document; a report without pages gives one empty A4 sheet. Needs a
// running Qt application (fonts); raises ReportError without one.
std::string pdfDocument(const PreparedReport& report);

// Writes pdfDocument(report) to the file atomically. Raises ReportError as pdfDocument does
// and FileError when the file cannot be written.
void exportPdf(const PreparedReport& report, const std::string& path);

} // namespace platform
