#pragma once

#include "printjob/ObsluhaMrizky.h"
#include "printjob/PlatnoMetasouboru.h"
#include "printjob/ZapisStranek.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "platform/gdi/FontTextMeasurer.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace platform {
class AtomicFile;
}

namespace qelpdf {
class TPdfDocumentGDI;
}

namespace lentor {

struct TInfoPDF;

// The output device on a PDF document: the character grid at 600 units per inch on A4
// portrait pages, the margins 1/8 inch from the page's edges, a new metafile canvas for every
// page. The PDF is written while printing: each finished page is rendered and written on a
// thread of its own while the next is recorded, so that only the pages in hand are held; the
// end writes the rest and mails the PDF when asked.
class TObsluhaTiskPDF final : public TObsluhaMrizky {
public:
    // Writes the PDF named by the run's TInfoPDF, which is referred to, not owned.
    explicit TObsluhaTiskPDF(const TInfoPDF& InfoPDF);
    // Writes the PDF into the stream, which must outlive the printing; nothing is mailed.
    TObsluhaTiskPDF(const TInfoPDF& InfoPDF, std::ostream& Vystup);
    ~TObsluhaTiskPDF() override;

    // The current page's canvas. Only after ZacatekTisku.
    platform::Canvas& GetCanvas() override;
    // Creates the document and its first page and begins the PDF. Raises EChyba "PDF soubor
    // nelze uložit: není zadán jeho název" when the PDF has no name, "PDF soubor … nelze
    // uložit: …" when it cannot be created.
    void ZacatekTisku() override;
    // Writes the last page and the end of the PDF, then replaces CestaSouborPDF with it and
    // mails it when IsMail is set; the file stays as it was when the printing failed before.
    // Raises EChyba "PDF soubor … nelze uložit: …" when the PDF cannot be written (nothing is
    // mailed then), and what TOdeslaniMailu raises.
    void KonecTisku() override;
    // Hands the finished page on to be written and begins a new one, on which the current
    // style's font is selected again. Raises EChyba "PDF soubor … nelze uložit: …" when a
    // page before could not be written.
    void NovaStranka() override;

private:
    // Runs a step of writing the PDF; its failure becomes "PDF soubor … nelze uložit: …",
    // except memory running out, which goes on as it is.
    void Uloz(const std::function<void()>& Krok);
    // Begins recording a page at the top margin in the current style.
    void ZacniStranku();
    // Ends the page's recording; nullptr when nothing was drawn on it.
    std::unique_ptr<platform::Metafile> DokonciStranku();
    // On the writing thread: the page into the document, rendered and written.
    void ZapisStranku(std::unique_ptr<platform::Metafile> Stranka);

    const TInfoPDF& FInfoPDF;
    std::ostream* FVystup = nullptr;
    std::string FCesta;
    // Declared before the document, which writes into it and goes first.
    std::unique_ptr<platform::AtomicFile> FSoubor;
    std::unique_ptr<qelpdf::TPdfDocumentGDI> FPDF;
    // Goes before the document it writes into; only its thread uses the document meanwhile.
    std::unique_ptr<TZapisStranek> FZapis;
    int FZapsanoStranek = 0;
    platform::FontTextMeasurer FMerka;
    qelpdf::TSize FVelikost;
    // The page being recorded, made on first use: its metafile, the canvas recording into it
    // and the device's canvas over that, each going before the one it refers to.
    std::unique_ptr<platform::Metafile> FStranka;
    std::unique_ptr<platform::MetafileCanvas> FZaznam;
    std::unique_ptr<TPlatnoMetasouboru> FPlatno;
};

} // namespace lentor
