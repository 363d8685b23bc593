#pragma once

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfCatalog.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfFont.h"
#include "Knihovny/QelPDF/PdfImage.h"
#include "Knihovny/QelPDF/PdfInfo.h"
#include "Knihovny/QelPDF/PdfOutline.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "Knihovny/QelPDF/PdfTrailer.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/gdi/MemoryDC.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
struct Bitmap;
struct LogFont;
} // namespace platform

namespace qelpdf {

class TPdfArray;
class TPdfCanvas;
class TPdfDictionary;
class TPdfFontTrueType;
class TPdfOptionalContentGroup;
class TPdfPage;
class TPdfStream;
class TPdfWrite;
class TPdfXObject;

enum TPDFPaperSize { psA4, psA5, psA3, psA2, psA1, psA0, psLetter, psLegal, psUserDefined };

// A PDF document: the object table, trailer, catalog, information and page tree, written
// whole by SaveToFile / SaveToStream or page by page by the SaveToStreamDirect... steps.
// Object numbers: 1 catalog, 2 information, 3 page-tree root (with outlines the outline root
// comes before the information; with PDF/A-1 the colour profile and the metadata stream
// follow the page-tree root), then each page followed by its contents stream.
// The document also keeps the installed TrueType families (sorted, ASCII letters compared
// without case), its fonts, its named XObjects and the one canvas that draws on its pages.
// Defaults: A4 portrait, deflated streams, PDF 1.3, font fallback on, fonts not embedded.
class TPdfDocument : public TPdfCanvasContext {
public:
    // ACodePage is the code page of 8-bit text, 0 for the system's (1250). With APDFA1 the
    // document is PDF/A-1b. The document owns AEncryption; a handler together with APDFA1
    // raises EPdfInvalidOperation "PDF/A-1 not allowed when encryption is enabled". With
    // AUseOutlines the document has an outline tree (OutlineRoot, CreateOutline).
    explicit TPdfDocument(std::uint32_t ACodePage = 0, bool APDFA1 = false,
                          std::unique_ptr<TPdfEncryption> AEncryption = nullptr, bool AUseOutlines = false);
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;
    ~TPdfDocument() override;

    // Throws away everything built so far and starts an empty document.
    void NewDoc();

    // Appends a page of the default size to the current page-tree node and makes it the
    // current page and the canvas's. Raises EPdfInvalidOperation "AddPage" without a
    // page-tree node.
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
    // writes the current page too and closes it: the written page lets go of its entries and
    // there is no current page until the next AddPage. Raises EPdfInvalidOperation
    // "SaveToStreamDirectPageFlush" outside a save or without a page.
    virtual void SaveToStreamDirectPageFlush(bool FlushCurrentPageNow = false);

    // The printer resolution (dots per inch) with which rendered metafiles map their metric
    // units: 300 x 300, unless the document knows a printer.
    TPoint PrinterPxPerInch() override { return {300, 300}; }
    // Writes the remaining objects, the cross-reference section and the trailer. Raises
    // EPdfInvalidOperation "SaveToStreamDirectEnd" outside a save.
    virtual void SaveToStreamDirectEnd();

    TPdfCatalog& Root() const { return *FRoot; }
    TPdfInfo& Info() const { return *FInfo; }
    TPdfXref& Xref() const override { return *FXref; }
    TPdfTrailer& Trailer() const { return *FTrailer; }
    // The page-tree node to which AddPage appends. Setting raises EPdfInvalidValue
    // "SetCurrentPages" for a dictionary that is not a page-tree node.
    TPdfDictionary& CurrentPages() const { return *FCurrentPages; }
    void SetCurrentPages(TPdfDictionary& APages);
    // The last page added, nullptr before the first.
    TPdfPage* CurrentPage() const override { return fCurrentPage; }
    // Every page in the order of AddPage.
    const std::vector<TPdfPage*>& RawPages() const { return fRawPages; }

    std::uint32_t DefaultPageWidth() const override { return FDefaultPageWidth; }
    std::uint32_t DefaultPageHeight() const override { return FDefaultPageHeight; }
    // Setting the width or the height makes the paper size psUserDefined.
    void SetDefaultPageWidth(std::uint32_t AValue);
    void SetDefaultPageHeight(std::uint32_t AValue);
    TPDFPaperSize DefaultPaperSize() const { return FDefaultPaperSize; }
    // Any size but psUserDefined also sets the width and height in points.
    void SetDefaultPaperSize(TPDFPaperSize AValue);
    bool DefaultPageLandscape() const { return FDefaultPageHeight < FDefaultPageWidth; }
    void SetDefaultPageLandscape(bool AValue);

    TPdfCompressionMethod CompressionMethod() const override { return FCompressionMethod; }
    void SetCompressionMethod(TPdfCompressionMethod AValue) { FCompressionMethod = AValue; }
    TPdfFileFormat FileFormat() const override { return fFileFormat; }
    void SetFileFormat(TPdfFileFormat AValue) override { fFileFormat = AValue; }
    // Whether the format is PDF 1.5 or 1.6; writing true gives 1.5, false 1.4, and nothing
    // changes on a PDF 1.6 document.
    bool GeneratePDF15File() const { return fFileFormat >= pdf15; }
    void SetGeneratePDF15File(bool AValue);
    bool PDFA1() const override { return fPDFA1; }
    // Starts a new document (NewDoc). Raises EPdfInvalidOperation, changing nothing, for
    // true with a security handler ("PDF/A-1 not allowed when encryption is enabled") or
    // with optional content ("PDF/A-1 not allowed when optional content is enabled") and
    // during a save ("SetPDFA1").
    void SetPDFA1(bool AValue);

    // Optional content: groups of page content that a viewer can show or hide, listed in
    // the catalog's "OCProperties". Setting starts a new document (NewDoc) of at least
    // PDF 1.5; it raises, changing nothing, for true on a PDF/A-1 document ("PDF/A-1 not
    // allowed when optional content is enabled") and during a save ("SetUseOptionalContent").
    bool UseOptionalContent() const override { return FUseOptionalContent; }
    void SetUseOptionalContent(bool AValue);
    // A new group titled Title, under ParentContentGroup in the viewer's list when that is
    // given and listed, hidden at first unless Visible; nullptr without optional content.
    TPdfOptionalContentGroup* CreateOptionalContentGroup(TPdfOptionalContentGroup* ParentContentGroup,
                                                         std::u16string_view Title, bool Visible);
    // Ties the groups (nullptr entries skipped) into one radio group: at most one is visible.
    void CreateOptionalContentRadioGroup(std::span<TPdfOptionalContentGroup* const> ContentGroups);

    // Outlines, destinations and links.
    bool UseOutlines() const { return FUseOutlines; }
    // Raises EPdfInvalidOperation "TPdfDocument.Document is null" without outlines.
    TPdfOutlineRoot& OutlineRoot() const;
    // A new entry of the outline tree titled Title with a destination at TopPosition (points
    // from the bottom) of the current page: a child of the previous entry when Level is
    // higher than its level, else a sibling of its nearest ancestor of lower level; nullptr
    // without outlines.
    TPdfOutlineEntry* CreateOutline(std::u16string_view Title, std::int32_t Level, float TopPosition) override;
    // Takes an entry of the outline tree into the document's keeping.
    TPdfOutlineEntry& KeepOutlineEntry(std::unique_ptr<TPdfOutlineEntry> AEntry) override;
    // A new destination on the current page, kept by the document. Raises
    // EPdfInvalidOperation "GetPage" without a page.
    TPdfDestination& CreateDestination() override;
    // A named destination at TopPosition of the current page; the links waiting for the name
    // get it. Raises EPdfInvalidOperation "TPdfDocument.Document is null" without a page and
    // EPdfInvalidValue "Duplicated or void bookmark name "name"" for an empty or used name.
    void CreateBookMark(float TopPosition, std::string_view aBookmarkName) override;
    // An annotation on the current page, printed, with its border unless solid and 1 wide.
    // Raises EPdfInvalidOperation "GetPage" without a page.
    TPdfDictionary& CreateAnnotation(TPdfAnnotationSubType AType, const TPdfRect& ARect,
                                     TPdfAnnotationBorder BorderStyle = abSolid, std::int32_t BorderWidth = 1);
    // A link to the named destination (UTF-8), completed when the bookmark is made later.
    TPdfDictionary& CreateLink(const TPdfRect& ARect, std::string_view aBookmarkName,
                               TPdfAnnotationBorder BorderStyle = abSolid, std::int32_t BorderWidth = 1) override;
    // A link whose URI action opens url (UTF-8); bytes outside printable ASCII are written
    // percent-encoded.
    TPdfDictionary& CreateHyperLink(const TPdfRect& ARect, std::string_view url,
                                    TPdfAnnotationBorder BorderStyle = abSolid, std::int32_t BorderWidth = 1);

    std::uint32_t CodePage() const override { return FCodePage; }
    // The Windows character set of the code page.
    std::int32_t CharSet() const override { return FCharSet; }

    TPdfEncryption* Encryption() const override { return fEncryption.get(); }
    TPdfDictionary& EncryptionObject() override;
    // NewDoc draws a random file identifier for PDF/A-1 and encrypted documents.
    const std::array<std::uint8_t, 16>& FileID() const override { return fFileID; }
    // Stores the identifier and writes it as the trailer's "ID" (the security handler is
    // attached again with it).
    void SetFileID(const std::array<std::uint8_t, 16>& AFileID);

    // The canvas drawing on the current page.
    TPdfCanvas& Canvas() const override { return *FCanvas; }
    // Device units per inch of the measuring context (96); the canvas scales by 72 / it.
    std::int32_t ScreenLogPixels() const override { return FScreenLogPixels; }
    void SetScreenLogPixels(std::int32_t AValue) { FScreenLogPixels = AValue; }

    // Fonts. The installed TrueType families, each once, sorted; a family is known by its
    // index here.
    const std::vector<std::string>& TrueTypeFonts() const override { return FTrueTypeFonts; }
    // The index of the family (ASCII letters compared without case), -1 when not installed.
    std::int32_t FindTrueTypeFamily(std::string_view AName) override;
    // The family drawing characters that a font lacks: "Arial Unicode MS", else the first
    // family whose name holds "Unicode"; "" when there is none. Writing looks the name up
    // (none when it is not installed).
    std::string FontFallBackName() const;
    void SetFontFallBackName(std::string_view AName);
    std::int32_t FontFallBackIndex() const override { return fFontFallBackIndex; }
    // The family drawing a character that AFont lacks: the fallback family when there is one,
    // else the installed family that fontconfig prefers for the font's family and style among
    // those holding the character; -1 when none holds it.
    std::int32_t FontFallBackIndexFor(char16_t AChar, const TPdfFontTrueType& AFont) override;
    // Whether the fallback family draws missing characters; PDF/A-1 forces it on.
    bool UseFontFallBack() const override { return fUseFontFallBack; }
    void SetUseFontFallBack(bool AValue) { fUseFontFallBack = AValue; }
    // Takes the font, gives it the short name "F" + the number of fonts before it (also as its
    // dictionary's "Name") and appends it to the font list.
    TPdfFont& RegisterFont(std::unique_ptr<TPdfFont> AFont) override;
    // The fonts in order of registration.
    const std::vector<std::unique_ptr<TPdfFont>>& FontList() const { return FFontList; }
    // The first font that is not TrueType and whose name is AName, or nullptr.
    TPdfFont* FindStandardFont(std::string_view AName) const override;
    // The first WinAnsi TrueType font of family number AFamilyNumber (index + 1) with that
    // style set and character set, or nullptr.
    TPdfFontTrueType* FindTrueTypeFont(std::int32_t AFamilyNumber, TPdfFontStyles AStyle,
                                       std::int32_t ACharSet) const override;
    // The first WinAnsi TrueType font made from a record of the same weight, italic flag and
    // face name (letters up to U+00FF compared without case), or nullptr.
    TPdfFontTrueType* FindFontByLogFont(const platform::LogFont& ALogFont) const override;
    // The measuring context with the font's GDI font selected.
    const platform::MemoryDC& SelectFontIntoDC(const TPdfFontTrueType& AFont) override;
    // The metrics of the installed font made from the LogFont, none when it cannot be made;
    // the font of each LogFont is made once.
    const std::optional<platform::TextMetrics>& FontMetrics(const platform::LogFont& ALogFont) override;
    // The /BaseFont name of a TrueType font: the family of the face really drawn with, blanks
    // and bytes outside printable ASCII dropped, then ",Bold", ",Italic" or ",BoldItalic"; for
    // a family name beyond ASCII the face's Windows PostScript name (English) instead.
    std::string PostScriptFontName(const std::shared_ptr<const platform::GdiFont>& AFont,
                                   TPdfFontStyles AStyle) override;
    // Whether the standard Type1 fonts stand in for Times New Roman, Arial and Courier New;
    // only an ANSI document stores true.
    bool StandardFontsReplace() const override { return FStandardFontsReplace; }
    void SetStandardFontsReplace(bool AValue) { FStandardFontsReplace = FCharSet == 0 && AValue; }
    // Whether TrueType font programs are embedded (as subsets unless EmbeddedWholeTTF).
    bool EmbeddedTTF() const override { return fEmbeddedTTF; }
    void SetEmbeddedTTF(bool AValue) { fEmbeddedTTF = AValue; }
    bool EmbeddedWholeTTF() const override { return fEmbeddedWholeTTF; }
    void SetEmbeddedWholeTTF(bool AValue) { fEmbeddedWholeTTF = AValue; }
    // Family names (as listed in TrueTypeFonts, compared exactly) never embedded.
    std::vector<std::string>& EmbeddedTTFIgnore() override { return fEmbeddedTTFIgnore; }
    // Whether text with right-to-left or complex scripts is shaped.
    bool UseUniscribe() const override { return fUseUniscribe; }
    void SetUseUniscribe(bool AValue) { fUseUniscribe = AValue; }

    // Registers the XObject (a stream whose "Type" is "XObject" and that has a "Subtype")
    // under the name, which its dictionary gets as "Name"; returns its index. Raises
    // EPdfInvalidValue "AddXObject: dup name %s" for a name in use and "AddXObject: invalid
    // TPdfImage %s" for anything else (the name in place of %s).
    std::int32_t AddXObject(std::string_view AName, std::unique_ptr<TPdfXObject> AXObject);
    // Appends an XObject that the object table holds to the named XObjects, its dictionary
    // getting "Name"; returns its index, or -1 when it has a name already. Raises
    // EPdfInvalidValue "RegisterXObject: no AObject" for nullptr, "RegisterXObject: no
    // XObject" for a "Type" other than "XObject" and "RegisterXObject: dup name %s" for a
    // name in use; EPdfInvalidOperation "RegisterXObject" for a direct object (AddXObject
    // takes those).
    std::int32_t RegisterXObject(TPdfXObject* AObject, std::string_view AName);
    // The XObject of that name, or nullptr.
    TPdfXObject* GetXObject(std::string_view AName) const override;
    // The name of a stored image of that pixel size, non-zero hash and hashed bytes, or "".
    std::string GetXObjectImageName(const TPdfImageHash& Hash, std::int32_t Width, std::int32_t Height,
                                    std::string_view HashedBytes) const;
    // The name of the image XObject of the bitmap: an equal image stored before (unless
    // ForceNoBitmapReuse), else a new one named "QelImg" + the number of XObjects before it,
    // a JPEG of the quality ForceJPEGCompression when that is not 0 and the bitmap has no
    // transparent colour and can be encoded. With DrawAt the canvas draws it there, clipped
    // to ClipRc when that is given.
    std::string CreateOrGetImage(const platform::Bitmap& B, const TPdfBox* DrawAt, const TPdfBox* ClipRc) override;
    // The same for a JPEG file, stored as it is; "" when its header cannot be read.
    std::string CreateOrGetJpegImage(std::string_view AJpegFile, const TPdfBox* DrawAt, const TPdfBox* ClipRc) override;
    // Whether every bitmap gets an image of its own.
    bool ForceNoBitmapReuse() const { return fForceNoBitmapReuse; }
    void SetForceNoBitmapReuse(bool AValue) { fForceNoBitmapReuse = AValue; }
    // 0, or the JPEG quality (1 to 100; values outside count as the nearest) in which new
    // bitmap images are stored.
    std::int32_t ForceJPEGCompression() const { return fForceJPEGCompression; }
    void SetForceJPEGCompression(std::int32_t AValue) { fForceJPEGCompression = AValue; }

protected:
    // Makes the page that AddPage registers.
    virtual std::unique_ptr<TPdfPage> CreatePage();

private:
    void CreateInfoDictionary();
    // The named destination, nullptr when there is none of that name (compared exactly).
    TPdfDestination* BookMark(std::string_view aBookmarkName) const;
    void CreateOptionalContentProperties();
    // The dictionary "D" of the catalog's "OCProperties", nullptr without it.
    TPdfDictionary* OptionalContentConfiguration() const;
    void CreateOutputIntent();
    void WriteXmpMetadata();
    // Every object not written yet but the cross-reference stream, in number order.
    void WriteRemainingObjects();
    // Writes the entry's object at the writer's position, which becomes its offset.
    void WriteObject(TPdfXrefEntry& AEntry);
    // Ends the current page once a flush wrote it: the canvas leaves it, the page lets go of
    // its entries, its content goes when written, and no page is current.
    void CloseWrittenPage();
    // The image of a bitmap not stored yet: a JPEG when ForceJPEGCompression asks for one
    // and the bitmap allows it, else its pixels.
    std::unique_ptr<TPdfImage> CreateBitmapImage(const platform::Bitmap& B);
    // Registers a new image as "QelImg" + the number of XObjects; returns the name.
    std::string AddImage(std::unique_ptr<TPdfImage> AImage);
    // Draws the XObject into DrawAt, clipped to ClipRc, when DrawAt is given; returns AName.
    std::string DrawImage(std::string AName, const TPdfBox* DrawAt, const TPdfBox* ClipRc);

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
    TPdfDictionary* fEncryptionObject = nullptr;
    std::array<std::uint8_t, 16> fFileID{};
    bool FUseOutlines;
    bool FUseOptionalContent = false;
    TPdfOutlineRoot* FOutlineRoot = nullptr;
    TPdfOutlineEntry* fLastOutline = nullptr;
    std::vector<std::unique_ptr<TPdfOutlineEntry>> fOutlineEntries;
    std::vector<std::unique_ptr<TPdfDestination>> fDestinations;
    std::vector<std::pair<std::string, TPdfDestination*>> fBookMarks;
    std::vector<std::pair<std::string, TPdfDictionary*>> fMissingBookmarks;
    std::unique_ptr<TPdfCanvas> FCanvas;
    platform::MemoryDC FDC;
    std::int32_t FScreenLogPixels;
    std::vector<std::string> FTrueTypeFonts;
    std::string FTrueTypeFontLastName;
    std::int32_t FTrueTypeFontLastIndex = -1;
    bool fUseFontFallBack = true;
    std::int32_t fFontFallBackIndex = -1;
    // FontFallBackIndexFor's answers by family number, style and character.
    std::map<std::tuple<std::int32_t, TPdfFontStyles, char16_t>, std::int32_t> fFontFallBackFor;
    std::map<platform::LogFont, std::optional<platform::TextMetrics>> fFontMetrics;
    std::vector<std::unique_ptr<TPdfFont>> FFontList;
    // The WinAnsi variants of the TrueType fonts in FFontList, in its order: the fonts text
    // looks up.
    std::vector<TPdfFontTrueType*> FWinAnsiTrueTypeFonts;
    std::vector<TPdfXObject*> FXObjectList;
    std::int32_t fForceJPEGCompression = 0;
    bool fForceNoBitmapReuse = false;
    bool FStandardFontsReplace = false;
    bool fEmbeddedTTF = false;
    bool fEmbeddedWholeTTF = false;
    std::vector<std::string> fEmbeddedTTFIgnore;
    bool fUseUniscribe = false;
};

} // namespace qelpdf
