#include "Knihovny/QelPDF/PdfXref.h"

#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <algorithm>
#include <iterator>

namespace qelpdf {

TPdfXrefEntry::TPdfXrefEntry(std::unique_ptr<TPdfObject> AValue)
    : FEntryType(AValue ? 'n' : 'f'), FGenerationNumber(AValue ? AValue->GenerationNumber() : 65535),
      FValue(std::move(AValue))
{
}

void TPdfXrefEntry::SaveToPdfWrite(TPdfWrite& W) const
{
    W.Add(FByteOffset, 10).Add(FGenerationNumber, 5).Add(FEntryType).Add(" \n");
}

TPdfXref::TPdfXref()
{
    FXrefEntries.push_back(std::make_unique<TPdfXrefEntry>(nullptr));
}

TPdfObject& TPdfXref::AddObject(std::unique_ptr<TPdfObject> AObject)
{
    if (!AObject || AObject->ObjectType() != otDirectObject)
        throw EPdfInvalidOperation("AddObject");
    TPdfObject& object = *AObject;
    FXrefEntries.push_back(std::make_unique<TPdfXrefEntry>(std::move(AObject)));
    object.SetObjectNumber(ItemCount() - 1);
    return object;
}

TPdfObject* TPdfXref::GetObject(std::int32_t ObjectID) const
{
    if (ObjectID < 0 || ObjectID >= ItemCount())
        return nullptr;
    return FXrefEntries[static_cast<std::size_t>(ObjectID)]->Value();
}

TPdfXrefEntry& TPdfXref::GetItem(std::int32_t ObjectID) const
{
    if (ObjectID < 0 || ObjectID >= ItemCount())
        throw EPdfInvalidValue("GetItem");
    return *FXrefEntries[static_cast<std::size_t>(ObjectID)];
}

void TPdfXref::ForceSaveNow(TPdfObject& AObject)
{
    const bool wasKept = AObject.SaveAtTheEnd();
    AObject.ForceSaveNow();
    const std::int32_t number = AObject.ObjectNumber();
    if (wasKept && number > 0 && number < FFirstUnlooked && GetObject(number) == &AObject)
        FReleased.push_back(number);
}

void TPdfXref::ReleaseIfWritten(std::int32_t ObjectID)
{
    TPdfXrefEntry& entry = GetItem(ObjectID);
    if (entry.ByteOffset() > 0 && entry.ObjectStreamIndex() < 0)
        entry.ReleaseValue();
}

std::vector<std::int32_t> TPdfXref::TakeFlushable()
{
    const auto flushable = [this](std::int32_t number) {
        const TPdfXrefEntry& entry = *FXrefEntries[static_cast<std::size_t>(number)];
        return entry.ByteOffset() <= 0 && !entry.Value()->SaveAtTheEnd();
    };
    std::sort(FReleased.begin(), FReleased.end());
    FReleased.erase(std::unique(FReleased.begin(), FReleased.end()), FReleased.end());
    std::vector<std::int32_t> numbers;
    std::copy_if(FReleased.begin(), FReleased.end(), std::back_inserter(numbers), flushable);
    FReleased.clear();
    for (std::int32_t number = FFirstUnlooked; number < ItemCount(); ++number)
        if (flushable(number))
            numbers.push_back(number);
    FFirstUnlooked = ItemCount();
    return numbers;
}

void TPdfXref::WriteXrefTable(TPdfWrite& W) const
{
    W.Add("xref\n0 ").Add(ItemCount()).Add('\n');
    for (const auto& entry : FXrefEntries)
        entry->SaveToPdfWrite(W);
}

} // namespace qelpdf
