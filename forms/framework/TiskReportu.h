#pragma once

#include <string>

#include "platform/report/Report.h"

namespace forms {

// One print of a form kind through its report template in the program's folder.
// Call order: DalsiDataSet for each dataset, NactiReport, then TiskReportu or DesignReportu.
class TTiskReportu {
public:
    // The template's file name, taken from the program's folder.
    explicit TTiskReportu(std::string NazevReportu);

    // Offers the dataset to the template under the alias. Raises platform::ReportError for an
    // alias that is not an identifier or is linked already.
    void DalsiDataSet(const std::string& Nazev, platform::ClientDataSet& DataSet);

    // Loads the template: a missing file leaves the report empty, one that cannot be read
    // raises platform::ReportError. A name holding "/", "\" or ".." is refused with an error,
    // so the template never comes from outside the program's folder.
    void NactiReport();

    // The form's title: the name of a print from the preview and the file name its export
    // proposes.
    void NastavNazev(std::string NazevFormulare);

    // Prepares the report and shows it in the modal preview, from which the user prints;
    // returns when the preview is closed.
    void TiskReportu() const;

    // The report engine has no designer: returns at once.
    void DesignReportu() const;

private:
    platform::Report FReport;
    std::string FNazevReportu;
};

} // namespace forms
