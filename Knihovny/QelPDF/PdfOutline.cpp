#include "Knihovny/QelPDF/PdfOutline.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfXref.h"

#include <algorithm>
#include <string_view>

namespace qelpdf {

namespace {

constexpr std::string_view kDestinationNames[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};
constexpr float kMaxZoom = 10;

// A coordinate of a destination array, null when unset.
std::unique_ptr<TPdfObject> CoordinateOrNull(std::int32_t value)
{
    if (value < 0)
        return std::make_unique<TPdfNull>();
    return std::make_unique<TPdfNumber>(value);
}

} // namespace

TPdfDestination::TPdfDestination(TPdfDocumentContext& APdfDoc, TPdfPage& APage) : FDoc(APdfDoc), FPage(APage)
{
}

std::int32_t TPdfDestination::PageWidth() const
{
    const std::int32_t width = FPage.PageWidth();
    return width > 0 ? width : static_cast<std::int32_t>(FDoc.DefaultPageWidth());
}

std::int32_t TPdfDestination::PageHeight() const
{
    const std::int32_t height = FPage.PageHeight();
    return height > 0 ? height : static_cast<std::int32_t>(FDoc.DefaultPageHeight());
}

void TPdfDestination::SetZoom(float AValue)
{
    if (AValue == FZoom)
        return;
    if (!(AValue >= 0))
        throw EPdfInvalidValue("Zoom<0");
    if (AValue > kMaxZoom)
        throw EPdfInvalidValue("Zoom>" + std::to_string(static_cast<int>(kMaxZoom)));
    FZoom = AValue;
}

std::unique_ptr<TPdfArray> TPdfDestination::GetValue() const
{
    auto array = std::make_unique<TPdfArray>(&FDoc.Xref());
    array->AddItem(FPage);
    array->AddItem(std::make_unique<TPdfName>(std::string(kDestinationNames[FType])));
    switch (FType) {
    case dtXYZ:
        array->AddItem(std::make_unique<TPdfNumber>(Left()));
        array->AddItem(std::make_unique<TPdfNumber>(Top()));
        array->AddItem(std::make_unique<TPdfReal>(std::max(FZoom, 0.0f)));
        break;
    case dtFit:
    case dtFitB: break;
    case dtFitH:
    case dtFitBH: array->AddItem(std::make_unique<TPdfNumber>(Top())); break;
    case dtFitV:
    case dtFitBV: array->AddItem(std::make_unique<TPdfNumber>(Left())); break;
    case dtFitR:
        array->AddItem(std::make_unique<TPdfNumber>(Left()));
        array->AddItem(std::make_unique<TPdfNumber>(Bottom()));
        array->AddItem(CoordinateOrNull(Right()));
        array->AddItem(CoordinateOrNull(Top()));
        break;
    }
    return array;
}

TPdfOutlineEntry::TPdfOutlineEntry(TPdfOutlineRegistry& ADoc) : FDoc(ADoc)
{
    auto& dictionary = FDoc.Xref().AddObject(std::make_unique<TPdfDictionary>(&FDoc.Xref()));
    SetData(&dictionary);
}

namespace {

TPdfOutlineRegistry& ParentDocument(TPdfOutlineEntry* AParent)
{
    if (!AParent)
        throw EPdfInvalidValue("CreateEntry");
    return AParent->Doc();
}

} // namespace

TPdfOutlineEntry::TPdfOutlineEntry(TPdfOutlineEntry* AParent, std::int32_t TopPosition)
    : FParent(AParent), FDoc(ParentDocument(AParent))
{
    if (TopPosition >= 0 && !FDoc.CurrentPage())
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    auto& dictionary = FDoc.Xref().AddObject(std::make_unique<TPdfDictionary>(&FDoc.Xref()));
    SetData(&dictionary);
    if (TopPosition >= 0) {
        FDest = &FDoc.CreateDestination();
        FDest->SetDestinationType(dtXYZ);
        FDest->SetZoom(0);
        FDest->SetLeft(0);
        FDest->SetTop(TopPosition);
    }
}

TPdfOutlineEntry& TPdfOutlineEntry::AddChild(std::int32_t TopPosition)
{
    auto owned = std::make_unique<TPdfOutlineEntry>(this, TopPosition);
    for (TPdfOutlineEntry* entry = this; entry; entry = entry->FParent)
        ++entry->FCount;
    TPdfOutlineEntry& child = FDoc.KeepOutlineEntry(std::move(owned));
    if (!FFirst)
        FFirst = &child;
    if (FLast) {
        FLast->FNext = &child;
        child.FPrev = FLast;
    }
    FLast = &child;
    return child;
}

void TPdfOutlineEntry::Save()
{
    TPdfDictionary& item = *Data();
    item.AddItem("Parent", *FParent->Data());
    item.AddItem("Count", FOpened ? FCount : -FCount);
    item.AddItemTextString("Title", FTitle);
    if (FDest)
        item.AddItem("Dest", FDest->GetValue());
    if (FFirst) {
        item.AddItem("First", *FFirst->Data());
        item.AddItem("Last", *FLast->Data());
    }
    if (FPrev)
        item.AddItem("Prev", *FPrev->Data());
    if (FNext)
        item.AddItem("Next", *FNext->Data());
    SaveChildren();
}

void TPdfOutlineEntry::SaveChildren()
{
    for (TPdfOutlineEntry* child = FFirst; child; child = child->FNext)
        child->Save();
}

TPdfOutlineRoot::TPdfOutlineRoot(TPdfOutlineRegistry& ADoc) : TPdfOutlineEntry(ADoc)
{
    FOpened = true;
    Data()->AddItem("Type", "Outlines");
}

void TPdfOutlineRoot::Save()
{
    TPdfDictionary& root = *Data();
    root.AddItem("Count", FCount);
    if (FFirst) {
        root.AddItem("First", *FFirst->Data());
        root.AddItem("Last", *FLast->Data());
    }
    SaveChildren();
}

} // namespace qelpdf
