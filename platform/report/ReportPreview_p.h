#pragma once

#include <QDialog>

#include <string>

#include "platform/report/PreparedReport.h"

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace platform {

class PageView;

// The modal preview of prepared pages: one page at a time with navigation (also PgUp, PgDn,
// Home, End, with or without Ctrl), zoom (whole page, page width, fixed factors), "Tisk" through the print dialog,
// export to a PDF file through the save dialog, and close. Actions that fail hand their error
// to runUiAction's handler. A print is named `title` in the printer's queue; without any
// printer installed "Tisk" fails with PrinterError instead of opening the print dialog.
class ReportPreview : public QDialog {
public:
    // `title` names what the report prints; the export proposes it as the file name.
    explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr, std::string title = {});
    ~ReportPreview() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Screen pixels per page unit for the chosen zoom.
    double scale() const;
    void showPage(int index);
    void applyZoom();
    void print();
    void exportToPdf();

    PreparedReport report_;
    std::string title_;
    // The page shown, from 0; -1 for a report without pages.
    int current_ = -1;
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QLabel* pageLabel_;
    QComboBox* zoom_;
    QPushButton* print_;
    QPushButton* export_;
    QScrollArea* scrollArea_;
    PageView* view_;
};

// Raises UiError unless a QApplication runs and this is its thread.
void checkPreviewPossible();

// Shows the report in a modal ReportPreview over the active window; returns when it closes.
void showReportPreview(PreparedReport report, std::string title);

} // namespace platform
