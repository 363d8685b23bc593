#pragma once

#include <string>
#include <utility>

#include "platform/report/DataLinks.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class ClientDataSet;

// One report: a template, the datasets it reads under their aliases, and the ways to show it.
// A report serves one print; the next print makes a new one, so it can bind the same aliases.
class Report {
public:
    // Binds the dataset under the alias that the template uses (see DataLinks::add; raises
    // ReportError for an alias that is not an identifier or is bound already).
    void addDataSet(const std::string& alias, ClientDataSet* dataSet);

    // Loads the template file in place of the one before (see loadTemplate): a missing file
    // leaves the report empty, an unreadable one raises ReportError naming the file.
    void loadFromFile(const std::string& path);

    const ReportTemplate& reportTemplate() const { return template_; }

    // What the report prints, for a user to tell it apart (a form's title): the name of a print
    // from the preview in the printer's queue, and the file name the export proposes. Empty at
    // first.
    void setTitle(std::string title) { title_ = std::move(title); }

    // Lays the report out anew with the datasets' data and the clock's date and time.
    PreparedReport prepare() const;

    // Prepares the report and shows it in the modal preview (page through, zoom, print,
    // export to PDF); returns when the user closes it. Must be called on the user-interface
    // thread of a running UiApplication; raises UiError otherwise, and what prepare raises.
    void showPreview() const;

    // The engine has no designer: returns at once and shows nothing.
    void design() const;

private:
    DataLinks links_;
    ReportTemplate template_;
    std::string title_;
};

} // namespace platform
