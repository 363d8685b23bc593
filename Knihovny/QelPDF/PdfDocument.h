#pragma once

#include "Knihovny/QelPDF/PdfCatalog.h"
#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfInfo.h"
#include "Knihovny/QelPDF/PdfTrailer.h"
#include "Knihovny/QelPDF/PdfXref.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qelpdf {

class TPdfArray;
class TPdfDictionary;
class TPdfPage;
class TPdfStream;
class TPdfWrite;

enum TPdfFileFormat { pdf13, pdf14, pdf15, pdf16 };
enum TPDFPaperSize { psA4, psA5, psA3, psA2, psA1, psA0, psLetter, psLegal, psUserDefined };
enum TPdfCompressionMethod { cmNone, cmFlateDecode };

// A PDF document: the object table, trailer, catalog, information and page tree, written
// whole by SaveToFile / SaveToStream or page by page by the SaveToStreamDirect... steps.
// Object numbers: 1 catalog, 2 information, 3 page-tree root (with PDF/A-1 then the colour
// profile and the metadata stream), then each page followed by its contents stream.
// Defaults: A4 portrait, deflated streams, PDF 1.3.
class TPdfDocument {
public:
    // ACodePage is the code page of 8-bit text, 0 for the system's (1250). With APDFA1 the
    // document is PDF/A-1b. The document owns AEncryption; a handler together with APDFA1
    // raises EPdfInvalidOperation "PDF/A-1 not allowed when encryption is enabled".
    explicit TPdfDocument(std::uint32_t ACodePage = 0, bool APDFA1 = false,
                          std::unique_ptr<TPdfEncryption> AEncryption = nullptr);
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;
    virtual ~TPdfDocument();

    // Throws away everything built so far and starts an empty document.
    void NewDoc();

    // Appends a page of the default size to the current page-tree node and makes it the
    // current page. Raises EPdfInvalidOperation "AddPage" without a page-tree node.
    virtual TPdfPage& AddPage();
    // A new page-tree node, appended to Parent when that is a page-tree node, else made the
    // catalog's root.
    TPdfDictionary& CreatePages(TPdfDictionary* Parent);

    // Writes the document to the file through a temporary file in the same folder that
    // replaces the file only on success; any failure gives false and leaves no new file.
    bool SaveToFile(const std::string& aFileName);
    // Writes the whole document (ForceModDate, when given, is the modification date, else
    // the clock's time). Raises EPdfInvalidOperation "TPdfDocument.Document is null" when no
    // page was added.
    virtual void SaveToStream(std::ostream& AStream,
                              std::optional<std::chrono::sys_seconds> ForceModDate = std::nullopt);
    // Saving page by page: Begin once, a flush after each finished page, then End. Begin
    // raises EPdfInvalidOperation "SaveToStreamDirectBegin called twice" during a save and
    // "SaveToStreamDirectBegin: document already saved" after one.
    void SaveToStreamDirectBegin(std::ostream& AStream,
                                 std::optional<std::chrono::sys_seconds> ForceModDate = std::nullopt);
    // Writes every object not written yet and not kept for the end; FlushCurrentPageNow
    // writes the current page too. Raises EPdfInvalidOperation "SaveToStreamDirectPageFlush"
    // outside a save or without a page.
    virtual void SaveToStreamDirectPageFlush(bool FlushCurrentPageNow = false);
    // Writes the remaining objects, the cross-reference section and the trailer. Raises
    // EPdfInvalidOperation "SaveToStreamDirectEnd" outside a save.
    void SaveToStreamDirectEnd();

    TPdfCatalog& Root() const { return *FRoot; }
    TPdfInfo& Info() const { return *FInfo; }
    TPdfXref& Xref() const { return *FXref; }
    TPdfTrailer& Trailer() const { return *FTrailer; }
    // The page-tree node to which AddPage appends. Setting raises EPdfInvalidValue
    // "SetCurrentPages" for a dictionary that is not a page-tree node.
    TPdfDictionary& CurrentPages() const { return *FCurrentPages; }
    void SetCurrentPages(TPdfDictionary& APages);
    // The last page added, nullptr before the first.
    TPdfPage* CurrentPage() const { return fCurrentPage; }
    // Every page in the order of AddPage.
    const std::vector<TPdfPage*>& RawPages() const { return fRawPages; }

    std::uint32_t DefaultPageWidth() const { return FDefaultPageWidth; }
    std::uint32_t DefaultPageHeight() const { return FDefaultPageHeight; }
    // Setting the width or the height makes the paper size psUserDefined.
    void SetDefaultPageWidth(std::uint32_t AValue);
    void SetDefaultPageHeight(std::uint32_t AValue);
    TPDFPaperSize DefaultPaperSize() const { return FDefaultPaperSize; }
    // Any size but psUserDefined also sets the width and height in points.
    void SetDefaultPaperSize(TPDFPaperSize AValue);
    bool DefaultPageLandscape() const { return FDefaultPageHeight < FDefaultPageWidth; }
    void SetDefaultPageLandscape(bool AValue);

    TPdfCompressionMethod CompressionMethod() const { return FCompressionMethod; }
    void SetCompressionMethod(TPdfCompressionMethod AValue) { FCompressionMethod = AValue; }
    TPdfFileFormat FileFormat() const { return fFileFormat; }
    void SetFileFormat(TPdfFileFormat AValue) { fFileFormat = AValue; }
    // Whether the format is PDF 1.5 or 1.6; writing true gives 1.5, false 1.4, and nothing
    // changes on a PDF 1.6 document.
    bool GeneratePDF15File() const { return fFileFormat >= pdf15; }
    void SetGeneratePDF15File(bool AValue);
    bool PDFA1() const { return fPDFA1; }
    // Starts a new document (NewDoc). Raises EPdfInvalidOperation, changing nothing, for
    // true with a security handler ("PDF/A-1 not allowed when encryption is enabled") and
    // during a save ("SetPDFA1").
    void SetPDFA1(bool AValue);

    std::uint32_t CodePage() const { return FCodePage; }
    // The Windows character set of the code page.
    std::int32_t CharSet() const { return FCharSet; }

    // The security handler, nullptr when the document is not encrypted.
    TPdfEncryption* Encryption() const { return fEncryption.get(); }
    // The file identifier; NewDoc draws a random one for PDF/A-1 and encrypted documents.
    const std::array<std::uint8_t, 16>& FileID() const { return fFileID; }
    // Stores the identifier and writes it as the trailer's "ID" (the security handler is
    // attached again with it).
    void SetFileID(const std::array<std::uint8_t, 16>& AFileID);

    // The numbered object being written; its key encrypts the strings written inside it.
    std::int32_t CurrentObjectNumber() const { return fCurrentObjectNumber; }
    std::int32_t CurrentGenerationNumber() const { return fCurrentGenerationNumber; }
    void SetCurrentObject(std::int32_t ANumber, std::int32_t AGeneration);

protected:
    // Makes the page that AddPage registers.
    virtual std::unique_ptr<TPdfPage> CreatePage();

private:
    void CreateInfoDictionary();
    void CreateOutputIntent();
    void WriteXmpMetadata();
    void WriteObjects(bool keepMarked);

    std::unique_ptr<TPdfXref> FXref;
    std::unique_ptr<TPdfTrailer> FTrailer;
    std::unique_ptr<TPdfCatalog> FRoot;
    std::unique_ptr<TPdfInfo> FInfo;
    TPdfDictionary* FCurrentPages = nullptr;
    TPdfStream* FMetaData = nullptr;
    std::vector<TPdfPage*> fRawPages;
    TPdfPage* fCurrentPage = nullptr;
    std::uint32_t FDefaultPageWidth = 0;
    std::uint32_t FDefaultPageHeight = 0;
    TPDFPaperSize FDefaultPaperSize = psA4;
    TPdfCompressionMethod FCompressionMethod = cmFlateDecode;
    std::int32_t FCharSet;
    std::uint32_t FCodePage;
    TPdfFileFormat fFileFormat = pdf13;
    bool fPDFA1;
    bool fSaved = false;
    std::unique_ptr<TPdfWrite> fSaveToStreamWriter;
    std::unique_ptr<TPdfEncryption> fEncryption;
    std::array<std::uint8_t, 16> fFileID{};
    std::int32_t fCurrentObjectNumber = 0;
    std::int32_t fCurrentGenerationNumber = 0;
};

} // namespace qelpdf
