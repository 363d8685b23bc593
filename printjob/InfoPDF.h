#pragma once

#include <string>

namespace lentor {

// The PDF target and the mail settings of a print run, from the command line, the
// save-or-mail dialog or the PDF-info XML. Lentor reads the XML through its module LentorXML
// (Moduly.h).
struct TInfoPDF {
    std::string VstupniSoubor; // the print-job file
    std::string VystSoubor;    // file name of the PDF
    std::string VystAdresar;   // folder of the PDF
    bool IsMail = false;       // mail the PDF after saving it
    std::string Mail;          // the recipient
    bool IsDialog = false;     // mail through the mail client's dialog
    std::string Subjekt;
    std::string TeloMailu;

    // Replaces the PDF target and all mail settings with those of the PDF-info XML (empty
    // ones too; IsDialog unless the XML asks to send without it). An empty path changes
    // nothing. Raises what TZpracujXML::Execute raises.
    void PrectiXMLSoubor(const std::string& SouborXML);

    // The PDF's path: the folder, a "/" when the folder is given without one at its end, and
    // the file name.
    std::string CestaSouborPDF() const
    {
        if (VystAdresar.empty() || VystAdresar.back() == '/')
            return VystAdresar + VystSoubor;
        return VystAdresar + "/" + VystSoubor;
    }
};

} // namespace lentor
