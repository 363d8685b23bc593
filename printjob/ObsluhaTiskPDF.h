#pragma once

#include "printjob/ObsluhaMrizky.h"
#include "printjob/PlatnoMetasouboru.h"

#include <memory>
#include <ostream>

namespace qelpdf {
class TPdfDocumentGDI;
}

namespace lentor {

struct TInfoPDF;

// The output device on a PDF document: the character grid at 600 units per inch on A4
// portrait pages, the margins 1/8 inch from the page's edges, a new metafile canvas for every
// page. The end saves the PDF named by the run's TInfoPDF and mails it when asked.
class TObsluhaTiskPDF final : public TObsluhaMrizky {
public:
    // The settings are referred to, not owned. No document exists before ZacatekTisku.
    explicit TObsluhaTiskPDF(const TInfoPDF& InfoPDF);
    ~TObsluhaTiskPDF() override;

    // The current page's canvas. Only after ZacatekTisku.
    platform::Canvas& GetCanvas() override;
    // Creates the document and its first page.
    void ZacatekTisku() override;
    // Saves the PDF to CestaSouborPDF, replacing the file only when all was written, then
    // mails it when IsMail is set. Raises EChyba "PDF soubor … nelze uložit: …" when the PDF
    // has no name or cannot be written (nothing is mailed then), and what TOdeslaniMailu
    // raises.
    void KonecTisku() override;
    // A new page, on which the current style's font is selected again.
    void NovaStranka() override;
    // Writes the document with all its pages to the stream, as KonecTisku saves it.
    void UlozDo(std::ostream& Vystup);

private:
    void UlozPDF();

    const TInfoPDF& FInfoPDF;
    std::unique_ptr<qelpdf::TPdfDocumentGDI> FPDF;
    // The current page's canvas, made on first use; it goes before its page is stored.
    std::unique_ptr<TPlatnoMetasouboru> FPlatno;
};

} // namespace lentor
