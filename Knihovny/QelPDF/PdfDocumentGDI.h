#pragma once

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfMetaGeometry.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/FontTextMeasurer.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"
#include "platform/printer/DefaultPrinterResolution.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qelpdf {

class TPdfDeflateWorker;
class TPdfDocumentGDI;
class TPdfStream;

// A page of TPdfDocumentGDI: while it is the newest page it records its drawing in an
// enhanced metafile; once finished it keeps the metafile lz4-compressed until the save
// renders it.
class TPdfPageGDI final : public TPdfPage {
public:
    explicit TPdfPageGDI(TPdfDocument& ADoc) : TPdfPage(ADoc) {}

private:
    friend class TPdfDocumentGDI;

    std::string fVCLMetaFileCompressed;
    std::size_t fVCLMetaFileSize = 0;
    TSize fVCLCanvasSize;
    // Declared before the canvas, which records into it and goes first.
    std::unique_ptr<platform::Metafile> fVCLCurrentMetaFile;
    std::unique_ptr<platform::MetafileCanvas> fVCLCurrentCanvas;
};

// Where the default printer's resolution comes from; none when there is no default printer
// or it cannot be asked.
using TPdfPrinterResolutionSource = std::function<std::optional<platform::PrinterResolution>()>;

// A PDF document drawn on with canvas calls: every page records into its own metafile canvas
// of ScreenLogPixels units per inch (A4 at 600 is 4958 x 7017 units), measuring text in the
// installed fonts. Adding a page finishes and compresses the page before it; saving renders
// the pages one at a time through RenderMetaFile into their content streams.
// Defaults: text positioning tpSetTextJustification, clipping tcClipReference, kerning
// bounds 99 and 101.
class TPdfDocumentGDI final : public TPdfDocument {
public:
    // AUseOutlines, ACodePage, APDFA1 and AEncryption as TPdfDocument takes them; with
    // AUseOutlines the pages' outline comments make the outline tree. APrinterResolution is
    // asked, once, for the default printer's resolution (by default CUPS's default
    // destination).
    explicit TPdfDocumentGDI(bool AUseOutlines = false, std::uint32_t ACodePage = 0, bool APDFA1 = false,
                             std::unique_ptr<TPdfEncryption> AEncryption = nullptr,
                             TPdfPrinterResolutionSource APrinterResolution = platform::defaultPrinterResolution);
    // Ends the recordings still open.
    ~TPdfDocumentGDI() override;

    // Finishes and stores the current page's drawing, then adds a page as TPdfDocument does;
    // its content stream is written at the end of the save.
    TPdfPage& AddPage() override;

    // The current page's metafile canvas, made on first use; it stays valid until the next
    // AddPage or the save. Raises EPdfInvalidOperation "VCLCanvas" without a page or once
    // the page's drawing was stored by the save.
    platform::MetafileCanvas& VCLCanvas();
    // The current page's size in canvas units (making its canvas); (0, 0) without a page.
    TSize VCLCanvasSize();
    // Gives the current page a drawing recorded elsewhere (a metafile of VCLCanvasSize
    // units, as VCLCanvas records): it replaces the page's own drawing, and the page is
    // rendered with it as though drawn through VCLCanvas, which it no longer offers. Raises
    // EPdfInvalidOperation "SetPageMetafile" without a page or once the page's drawing was
    // stored.
    void SetPageMetafile(std::unique_ptr<platform::Metafile> AMetafile);

    // Renders every page that was drawn on and writes the whole document. Raises
    // EPdfInvalidOperation "TPdfDocument.Document is null" when no page was added, and what
    // the renderer and the writer raise.
    void SaveToStream(std::ostream& AStream,
                      std::optional<std::chrono::sys_seconds> ForceModDate = std::nullopt) override;
    // For saving page by page while drawing: renders the last page's open drawing into its
    // content stream, which is deflated meanwhile on a thread of its own (with DeflateAhead)
    // while the next page is drawn, and written by the next flush (or the end); then flushes
    // as TPdfDocument does. The file's bytes do not depend on the thread or its speed.
    void SaveToStreamDirectPageFlush(bool FlushCurrentPageNow = false) override;
    // Whether SaveToStreamDirectPageFlush deflates on a thread of its own; on by default.
    void SetDeflateAhead(bool AValue) { fDeflateAhead = AValue; }
    // Writes the rest as TPdfDocument does, the last flushed page's content among it.
    void SaveToStreamDirectEnd() override;

    // The default printer's dots per inch, asked once; 300 x 300 when the source gives none.
    TPoint GetDefaultPrinterResolution();
    TPoint PrinterPxPerInch() override { return GetDefaultPrinterResolution(); }

    TPdfCanvasRenderMetaFileTextPositioning UseMetaFileTextPositioning() const { return fUseMetaFileTextPositioning; }
    void SetUseMetaFileTextPositioning(TPdfCanvasRenderMetaFileTextPositioning AValue)
    {
        fUseMetaFileTextPositioning = AValue;
    }
    TPdfCanvasRenderMetaFileTextClipping UseMetaFileTextClipping() const { return fUseMetaFileTextClipping; }
    void SetUseMetaFileTextClipping(TPdfCanvasRenderMetaFileTextClipping AValue) { fUseMetaFileTextClipping = AValue; }
    float KerningHScaleBottom() const { return fKerningHScaleBottom; }
    void SetKerningHScaleBottom(float AValue) { fKerningHScaleBottom = AValue; }
    float KerningHScaleTop() const { return fKerningHScaleTop; }
    void SetKerningHScaleTop(float AValue) { fKerningHScaleTop = AValue; }

protected:
    std::unique_ptr<TPdfPage> CreatePage() override;

private:
    TPdfPageGDI* CurrentGDIPage() const;
    // The page's size in canvas units.
    TSize PageCanvasSize(const TPdfPageGDI& APage) const;
    void CreatePageCanvas(TPdfPageGDI& APage);
    // Finishes the recording of the page's canvas, if any, and drops the canvas.
    static void FinishPageCanvas(TPdfPageGDI& APage);
    void LoadPageMetafile(TPdfPageGDI& APage);
    void StorePageMetafile(TPdfPageGDI& APage);
    void RenderPageMetafile(TPdfPageGDI& APage);
    TPdfDeflateWorker& Deflater();

    TPdfCanvasRenderMetaFileTextPositioning fUseMetaFileTextPositioning = tpSetTextJustification;
    TPdfCanvasRenderMetaFileTextClipping fUseMetaFileTextClipping = tcClipReference;
    float fKerningHScaleTop = 101.0f;
    float fKerningHScaleBottom = 99.0f;
    TPdfPrinterResolutionSource fPrinterResolution;
    std::optional<TPoint> fPrinterPxPerInch;
    platform::FontTextMeasurer fMeasurer;
    bool fDeflateAhead = true;
    std::unique_ptr<TPdfDeflateWorker> fDeflater;
    // The content of the page flushed last, deflated meanwhile; the next flush writes it.
    TPdfStream* fDeflating = nullptr;
};

} // namespace qelpdf
