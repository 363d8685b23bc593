#pragma once

#include <string>

namespace mailer {

// One ticked invoice of a run: where its print job lies, the PDF to make and the mail to send.
struct TPrDalsiSestava {
    std::string Adresar;   // the list folder: empty, or ending with "/"
    std::string VstupTXT;  // the print job's file name ("Soubor" of the list)
    std::string VystupPDF; // "FA" + "Faktura" of the list + ".pdf"
    std::string Faktura;   // the invoice number ("Faktura" of the list), for messages
    std::string Email;     // the recipient ("EMail" of the list)
    std::string Predmet;
    std::string TeloMailu;
    bool IsDialog = false; // always false: the mail is sent without a dialog
};

} // namespace mailer
