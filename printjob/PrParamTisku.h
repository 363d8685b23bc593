#pragma once

#include <string>

namespace lentor {

// The parameters of one print run, taken from the command line and the dialogs.
struct TPrParamTisku {
    std::string Soubor;        // the print-job file (argument 1, unchanged)
    std::string Tiskarna;      // the printer choice (argument 2); after the print dialog the chosen printer's number
    char Kodovani = '\0';      // the first character of argument 3; '\0' when it is empty
    int Kopie = 1;             // after the print dialog the copy count chosen there
    std::string VystSoubor;    // file name of the PDF, without folder
    std::string VystAdresar;   // folder of the PDF, ending with "/", or empty
    bool IsMail = false;       // mail the PDF after writing it
    std::string SouborInfoPDF; // the PDF-info XML (option "-X"), empty when none
};

} // namespace lentor
