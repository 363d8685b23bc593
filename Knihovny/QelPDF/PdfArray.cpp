#include "Knihovny/QelPDF/PdfArray.h"

#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfText.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <algorithm>
#include <string>

namespace qelpdf {

TPdfArray::TPdfArray(TPdfObjectMgr* AObjectMgr) : FObjectMgr(AObjectMgr)
{
}

TPdfArray::TPdfArray(TPdfObjectMgr* AObjectMgr, std::initializer_list<std::int32_t> AArray) : FObjectMgr(AObjectMgr)
{
    for (const std::int32_t value : AArray)
        FArray.push_back(std::make_unique<TPdfNumber>(value));
}

TPdfArray::TPdfArray(TPdfObjectMgr* AObjectMgr, std::span<const std::uint16_t> AArray) : FObjectMgr(AObjectMgr)
{
    for (const std::uint16_t value : AArray)
        FArray.push_back(std::make_unique<TPdfNumber>(value));
}

std::unique_ptr<TPdfArray> TPdfArray::CreateNames(TPdfObjectMgr* AObjectMgr,
                                                  std::initializer_list<std::string_view> AArray)
{
    auto array = std::make_unique<TPdfArray>(AObjectMgr);
    for (const std::string_view name : AArray)
        array->FArray.push_back(std::make_unique<TPdfName>(std::string(name)));
    return array;
}

std::unique_ptr<TPdfArray> TPdfArray::CreateReals(TPdfObjectMgr* AObjectMgr, std::initializer_list<double> AArray)
{
    auto array = std::make_unique<TPdfArray>(AObjectMgr);
    for (const double value : AArray)
        array->FArray.push_back(std::make_unique<TPdfReal>(value));
    return array;
}

std::unique_ptr<TPdfObject> TPdfArray::StoredForm(std::unique_ptr<TPdfObject> AItem) const
{
    if (!AItem)
        throw EPdfInvalidValue("AddItem");
    if (AItem->ObjectType() == otIndirectObject)
        return std::make_unique<TPdfVirtualObject>(AItem->ObjectNumber());
    return AItem;
}

std::int32_t TPdfArray::IndexOf(const TPdfObject& AItem) const
{
    const auto it =
        std::find_if(FArray.begin(), FArray.end(), [&AItem](const auto& item) { return item.get() == &AItem; });
    return it == FArray.end() ? -1 : static_cast<std::int32_t>(it - FArray.begin());
}

std::int32_t TPdfArray::AddItem(std::unique_ptr<TPdfObject> AItem)
{
    FArray.push_back(StoredForm(std::move(AItem)));
    return ItemCount() - 1;
}

std::int32_t TPdfArray::AddItem(const TPdfObject& AItem)
{
    if (AItem.ObjectType() == otDirectObject) {
        const std::int32_t index = IndexOf(AItem);
        if (index < 0)
            throw EPdfInvalidOperation("AddItem");
        return index;
    }
    FArray.push_back(std::make_unique<TPdfVirtualObject>(AItem.ObjectNumber()));
    return ItemCount() - 1;
}

void TPdfArray::InsertItem(std::int32_t Index, std::unique_ptr<TPdfObject> AItem)
{
    if (Index < 0 || Index > ItemCount())
        throw EPdfInvalidValue("InsertItem");
    FArray.insert(FArray.begin() + Index, StoredForm(std::move(AItem)));
}

void TPdfArray::InsertItem(std::int32_t Index, const TPdfObject& AItem)
{
    if (Index < 0 || Index > ItemCount())
        throw EPdfInvalidValue("InsertItem");
    if (AItem.ObjectType() == otDirectObject) {
        if (IndexOf(AItem) < 0)
            throw EPdfInvalidOperation("InsertItem");
        return;
    }
    FArray.insert(FArray.begin() + Index, std::make_unique<TPdfVirtualObject>(AItem.ObjectNumber()));
}

TPdfObject* TPdfArray::Items(std::int32_t Index) const
{
    if (Index < 0 || Index >= ItemCount())
        throw EPdfInvalidValue("GetItems");
    TPdfObject* item = FArray[static_cast<std::size_t>(Index)].get();
    if (item->ObjectType() == otVirtualObject)
        return FObjectMgr ? FObjectMgr->GetObject(item->ObjectNumber()) : nullptr;
    return item;
}

TPdfName* TPdfArray::FindName(std::string_view AName) const
{
    for (const auto& item : FArray)
        if (auto* name = dynamic_cast<TPdfName*>(item.get()); name && name->Value() == AName)
            return name;
    return nullptr;
}

bool TPdfArray::RemoveName(std::string_view AName)
{
    const TPdfName* name = FindName(AName);
    if (!name)
        return false;
    FArray.erase(FArray.begin() + IndexOf(*name));
    return true;
}

void TPdfArray::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add('[');
    for (std::size_t i = 0; i < FArray.size(); ++i) {
        if (i > 0 && !FArray[i]->StartsWithDelimiter())
            W.Add(' ');
        FArray[i]->WriteTo(W);
    }
    W.Add(']');
}

} // namespace qelpdf
