#include "Knihovny/QelPDF/PdfDocumentGDI.h"

#include "Knihovny/QelPDF/PdfDeflateWorker_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfStream.h"

#include <lz4.h>

#include <utility>

namespace qelpdf {

namespace {

constexpr TPoint kFallbackPrinterResolution{300, 300};

// Points to canvas units at the resolution, to the nearest unit.
std::int32_t CanvasUnits(std::int32_t Points, std::int32_t LogPixels)
{
    return static_cast<std::int32_t>(MulDiv(Points, LogPixels, 72));
}

std::string Compress(const std::string& Bytes)
{
    if (Bytes.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
        throw EPdfInvalidOperation("StorePageMetafile");
    const int size = static_cast<int>(Bytes.size());
    std::string packed(static_cast<std::size_t>(LZ4_compressBound(size)), '\0');
    const int written = LZ4_compress_default(Bytes.data(), packed.data(), size, static_cast<int>(packed.size()));
    if (written <= 0)
        throw EPdfInvalidOperation("StorePageMetafile");
    packed.resize(static_cast<std::size_t>(written));
    // Kept until the save: only the compressed bytes may stay allocated.
    packed.shrink_to_fit();
    return packed;
}

std::string Decompress(const std::string& Packed, std::size_t Size)
{
    std::string bytes(Size, '\0');
    const int read =
        LZ4_decompress_safe(Packed.data(), bytes.data(), static_cast<int>(Packed.size()), static_cast<int>(Size));
    if (read < 0 || static_cast<std::size_t>(read) != Size)
        throw EPdfInvalidOperation("LoadPageMetafile");
    return bytes;
}

} // namespace

TPdfDocumentGDI::TPdfDocumentGDI(bool AUseOutlines, std::uint32_t ACodePage, bool APDFA1,
                                 std::unique_ptr<TPdfEncryption> AEncryption,
                                 TPdfPrinterResolutionSource APrinterResolution)
    : TPdfDocument(ACodePage, APDFA1, std::move(AEncryption), AUseOutlines),
      fPrinterResolution(std::move(APrinterResolution))
{
}

TPdfDocumentGDI::~TPdfDocumentGDI()
{
    for (TPdfPage* page : RawPages()) {
        auto& gdi = static_cast<TPdfPageGDI&>(*page);
        gdi.fVCLCurrentCanvas.reset();
        gdi.fVCLCurrentMetaFile.reset();
    }
}

std::unique_ptr<TPdfPage> TPdfDocumentGDI::CreatePage()
{
    return std::make_unique<TPdfPageGDI>(*this);
}

TPdfPageGDI* TPdfDocumentGDI::CurrentGDIPage() const
{
    return static_cast<TPdfPageGDI*>(CurrentPage());
}

TPdfPage& TPdfDocumentGDI::AddPage()
{
    if (TPdfPageGDI* previous = CurrentGDIPage())
        StorePageMetafile(*previous);
    TPdfPage& page = TPdfDocument::AddPage();
    Canvas().Contents()->MarkSaveAtTheEnd();
    return page;
}

platform::MetafileCanvas& TPdfDocumentGDI::VCLCanvas()
{
    TPdfPageGDI* page = CurrentGDIPage();
    if (!page || !page->fVCLMetaFileCompressed.empty() || (page->fVCLCurrentMetaFile && !page->fVCLCurrentCanvas))
        throw EPdfInvalidOperation("VCLCanvas");
    if (!page->fVCLCurrentCanvas)
        CreatePageCanvas(*page);
    return *page->fVCLCurrentCanvas;
}

TSize TPdfDocumentGDI::VCLCanvasSize()
{
    if (!CurrentGDIPage())
        return {};
    VCLCanvas();
    return CurrentGDIPage()->fVCLCanvasSize;
}

TSize TPdfDocumentGDI::PageCanvasSize(const TPdfPageGDI& APage) const
{
    return {CanvasUnits(APage.PageWidth(), ScreenLogPixels()), CanvasUnits(APage.PageHeight(), ScreenLogPixels())};
}

void TPdfDocumentGDI::SetPageMetafile(std::unique_ptr<platform::Metafile> AMetafile)
{
    TPdfPageGDI* page = CurrentGDIPage();
    if (!page || !page->fVCLMetaFileCompressed.empty() || !AMetafile)
        throw EPdfInvalidOperation("SetPageMetafile");
    FinishPageCanvas(*page);
    page->fVCLCanvasSize = PageCanvasSize(*page);
    page->fVCLCurrentMetaFile = std::move(AMetafile);
}

void TPdfDocumentGDI::CreatePageCanvas(TPdfPageGDI& APage)
{
    LoadPageMetafile(APage);
    APage.fVCLCurrentCanvas = std::make_unique<platform::MetafileCanvas>(*APage.fVCLCurrentMetaFile, fMeasurer);
}

void TPdfDocumentGDI::FinishPageCanvas(TPdfPageGDI& APage)
{
    if (APage.fVCLCurrentCanvas && !APage.fVCLCurrentCanvas->finished())
        APage.fVCLCurrentCanvas->finish();
    APage.fVCLCurrentCanvas.reset();
}

void TPdfDocumentGDI::LoadPageMetafile(TPdfPageGDI& APage)
{
    APage.fVCLCanvasSize = PageCanvasSize(APage);
    auto metafile = std::make_unique<platform::Metafile>(APage.fVCLCanvasSize.cx, APage.fVCLCanvasSize.cy);
    if (!APage.fVCLMetaFileCompressed.empty())
        metafile->loadFromBytes(Decompress(APage.fVCLMetaFileCompressed, APage.fVCLMetaFileSize));
    APage.fVCLCurrentMetaFile = std::move(metafile);
}

void TPdfDocumentGDI::StorePageMetafile(TPdfPageGDI& APage)
{
    if (!APage.fVCLCurrentMetaFile)
        return;
    FinishPageCanvas(APage);
    const std::string& bytes = APage.fVCLCurrentMetaFile->bytes();
    APage.fVCLMetaFileCompressed = Compress(bytes);
    APage.fVCLMetaFileSize = bytes.size();
    APage.fVCLCurrentMetaFile.reset();
}

void TPdfDocumentGDI::RenderPageMetafile(TPdfPageGDI& APage)
{
    // The metafile goes also when rendering fails.
    const std::unique_ptr<platform::Metafile> metafile = std::move(APage.fVCLCurrentMetaFile);
    RenderMetaFile(Canvas(), *metafile, 1.0f, 1.0f, 0, 0, fUseMetaFileTextPositioning, fKerningHScaleBottom,
                   fKerningHScaleTop, fUseMetaFileTextClipping);
}

TPdfDeflateWorker& TPdfDocumentGDI::Deflater()
{
    if (!fDeflater)
        fDeflater = std::make_unique<TPdfDeflateWorker>();
    return *fDeflater;
}

void TPdfDocumentGDI::SaveToStream(std::ostream& AStream, std::optional<std::chrono::sys_seconds> ForceModDate)
{
    if (!CurrentPage())
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    SaveToStreamDirectBegin(AStream, ForceModDate);
    for (TPdfPage* page : RawPages()) {
        auto& gdi = static_cast<TPdfPageGDI&>(*page);
        StorePageMetafile(gdi);
        if (gdi.fVCLMetaFileCompressed.empty())
            continue;
        LoadPageMetafile(gdi);
        Canvas().SetPage(&gdi);
        RenderPageMetafile(gdi);
        // The content is complete: it is written with its page, not kept for the end of the file.
        Xref().ForceSaveNow(*Canvas().Contents());
        TPdfDocument::SaveToStreamDirectPageFlush(false);
    }
    SaveToStreamDirectEnd();
}

void TPdfDocumentGDI::SaveToStreamDirectPageFlush(bool FlushCurrentPageNow)
{
    TPdfStream* previous = std::exchange(fDeflating, nullptr);
    TPdfPageGDI* page = CurrentGDIPage();
    if (page && RawPages().back() == page && page->fVCLMetaFileCompressed.empty() && page->fVCLCurrentMetaFile) {
        FinishPageCanvas(*page);
        RenderPageMetafile(*page);
        Canvas().EndOpenMarkedContent();
        if (fDeflateAhead)
            Canvas().Contents()->DeflateAhead(Deflater());
        fDeflating = Canvas().Contents();
    }
    if (previous)
        Xref().ForceSaveNow(*previous);
    TPdfDocument::SaveToStreamDirectPageFlush(FlushCurrentPageNow);
    // Written now: only its number is needed further.
    if (previous)
        Xref().ReleaseIfWritten(previous->ObjectNumber());
}

void TPdfDocumentGDI::SaveToStreamDirectEnd()
{
    // The remaining objects include it; the save ends also when writing fails.
    fDeflating = nullptr;
    TPdfDocument::SaveToStreamDirectEnd();
}

TPoint TPdfDocumentGDI::GetDefaultPrinterResolution()
{
    if (!fPrinterPxPerInch) {
        const std::optional<platform::PrinterResolution> asked =
            fPrinterResolution ? fPrinterResolution() : std::nullopt;
        fPrinterPxPerInch = asked ? TPoint{asked->x, asked->y} : kFallbackPrinterResolution;
    }
    return *fPrinterPxPerInch;
}

} // namespace qelpdf
