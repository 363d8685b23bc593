#pragma once

#include "Knihovny/QelPDF/PdfDictionaryWrapper.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfRect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qelpdf {

class TPdfArray;
class TPdfDestination;
class TPdfDictionary;
class TPdfOutlineEntry;
class TPdfPage;

enum TPdfDestinationType { dtXYZ, dtFit, dtFitH, dtFitV, dtFitR, dtFitB, dtFitBH, dtFitBV };
enum TPdfAnnotationSubType { asTextNotes, asLink };
enum TPdfAnnotationBorder { abSolid, abDashed, abBeveled, abInset, abUnderline };

// Where outline entries, destinations and links of a document are kept and made.
// TPdfDocument implements it.
class TPdfOutlineRegistry : public virtual TPdfDocumentContext {
public:
    // The last page added, nullptr before the first.
    virtual TPdfPage* CurrentPage() const = 0;
    // Takes an entry of the outline tree into the registry's keeping.
    virtual TPdfOutlineEntry& KeepOutlineEntry(std::unique_ptr<TPdfOutlineEntry> AEntry) = 0;
    // A new destination on the current page, kept by the registry.
    virtual TPdfDestination& CreateDestination() = 0;
    // A new entry of the outline tree at TopPosition of the current page, nullptr without
    // outlines.
    virtual TPdfOutlineEntry* CreateOutline(std::u16string_view Title, std::int32_t Level, float TopPosition) = 0;
    // A named destination at TopPosition of the current page.
    virtual void CreateBookMark(float TopPosition, std::string_view aBookmarkName) = 0;
    // A link to the named destination (UTF-8).
    virtual TPdfDictionary& CreateLink(const TPdfRect& ARect, std::string_view aBookmarkName,
                                       TPdfAnnotationBorder BorderStyle, std::int32_t BorderWidth) = 0;
};

// A place to jump to: a page of the document (the canvas's page when it was made), a kind
// of fit and its coordinates (-1 for unset).
class TPdfDestination {
public:
    TPdfDestination(TPdfDocumentContext& APdfDoc, TPdfPage& APage);

    TPdfDocumentContext& Doc() const { return FDoc; }
    TPdfPage& Page() const { return FPage; }
    TPdfDestinationType DestinationType() const { return FType; }
    void SetDestinationType(TPdfDestinationType AValue) { FType = AValue; }
    // Left, top, right, bottom by index 0 to 3; a negative value is stored as -1.
    std::int32_t Values(std::size_t Index) const { return FValues[Index]; }
    void SetValues(std::size_t Index, std::int32_t AValue) { FValues[Index] = AValue < 0 ? -1 : AValue; }
    std::int32_t Left() const { return FValues[0]; }
    std::int32_t Top() const { return FValues[1]; }
    std::int32_t Right() const { return FValues[2]; }
    std::int32_t Bottom() const { return FValues[3]; }
    void SetLeft(std::int32_t AValue) { SetValues(0, AValue); }
    void SetTop(std::int32_t AValue) { SetValues(1, AValue); }
    void SetRight(std::int32_t AValue) { SetValues(2, AValue); }
    void SetBottom(std::int32_t AValue) { SetValues(3, AValue); }
    // The page's media box size, or the document's default size when it has none.
    std::int32_t PageWidth() const;
    std::int32_t PageHeight() const;
    float Zoom() const { return FZoom; }
    // Raises EPdfInvalidValue "Zoom<0" below 0 (or not a number) and "Zoom>10" above 10.
    void SetZoom(float AValue);

    // The destination array: the page, the fit's name and its coordinates.
    std::unique_ptr<TPdfArray> GetValue() const;

private:
    TPdfDocumentContext& FDoc;
    TPdfPage& FPage;
    TPdfDestinationType FType = dtXYZ;
    std::array<std::int32_t, 4> FValues{};
    float FZoom = 1;
};

// An item of the outline tree; the document owns it, its dictionary is written at the end.
class TPdfOutlineEntry : public TPdfDictionaryWrapper {
public:
    // A child of AParent (EPdfInvalidValue "CreateEntry" for nullptr), with a destination on
    // the current page at TopPosition unless that is negative.
    TPdfOutlineEntry(TPdfOutlineEntry* AParent, std::int32_t TopPosition);

    TPdfOutlineRegistry& Doc() const { return FDoc; }
    TPdfOutlineEntry* Parent() const { return FParent; }
    TPdfOutlineEntry* Next() const { return FNext; }
    TPdfOutlineEntry* Prev() const { return FPrev; }
    TPdfOutlineEntry* First() const { return FFirst; }
    TPdfOutlineEntry* Last() const { return FLast; }
    TPdfDestination* Dest() const { return FDest; }
    void SetDest(TPdfDestination* AValue) { FDest = AValue; }
    const std::u16string& Title() const { return FTitle; }
    void SetTitle(std::u16string AValue) { FTitle = std::move(AValue); }
    bool Opened() const { return FOpened; }
    void SetOpened(bool AValue) { FOpened = AValue; }
    // The number of all descendants.
    std::int32_t Count() const { return FCount; }
    std::int32_t Level() const { return FLevel; }
    void SetLevel(std::int32_t AValue) { FLevel = AValue; }

    // A new last child; every ancestor counts it.
    TPdfOutlineEntry& AddChild(std::int32_t TopPosition);
    // Writes the entries of the item's dictionary, then those of its children.
    virtual void Save();

protected:
    explicit TPdfOutlineEntry(TPdfOutlineRegistry& ADoc);
    void SaveChildren();

    TPdfOutlineEntry* FParent = nullptr;
    TPdfOutlineEntry* FNext = nullptr;
    TPdfOutlineEntry* FPrev = nullptr;
    TPdfOutlineEntry* FFirst = nullptr;
    TPdfOutlineEntry* FLast = nullptr;
    TPdfDestination* FDest = nullptr;
    TPdfOutlineRegistry& FDoc;
    std::u16string FTitle;
    bool FOpened = false;
    std::int32_t FCount = 0;
    std::int32_t FLevel = 0;
};

// The root of the outline tree, the catalog's "Outlines".
class TPdfOutlineRoot : public TPdfOutlineEntry {
public:
    explicit TPdfOutlineRoot(TPdfOutlineRegistry& ADoc);
    void Save() override;
};

} // namespace qelpdf
