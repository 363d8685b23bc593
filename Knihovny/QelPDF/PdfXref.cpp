#include "Knihovny/QelPDF/PdfXref.h"

#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfWrite.h"

namespace qelpdf {

TPdfXrefEntry::TPdfXrefEntry(std::unique_ptr<TPdfObject> AValue)
    : FEntryType(AValue ? 'n' : 'f'),
      FGenerationNumber(AValue ? AValue->GenerationNumber() : 65535),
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

void TPdfXref::WriteXrefTable(TPdfWrite& W) const
{
    W.Add("xref\n0 ").Add(ItemCount()).Add('\n');
    for (const auto& entry : FXrefEntries)
        entry->SaveToPdfWrite(W);
}

} // namespace qelpdf
