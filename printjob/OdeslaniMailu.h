#pragma once

namespace lentor {

struct TInfoPDF;

// Mails the PDF of a print run.
class TOdeslaniMailu {
public:
    // The settings are referred to, not owned.
    explicit TOdeslaniMailu(const TInfoPDF& InfoPDF) : FInfoPDF(InfoPDF) {}

    // Hands the PDF (CestaSouborPDF) with the recipient, subject and body to the mail client's
    // compose dialog when IsDialog is set, else sends it without a dialog. Raises
    // platform::MailError when the mail layer refuses the message or cannot deliver it.
    void Execute();

private:
    const TInfoPDF& FInfoPDF;
};

} // namespace lentor
