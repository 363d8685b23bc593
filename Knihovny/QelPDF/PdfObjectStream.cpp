#include "Knihovny/QelPDF/PdfObjectStream.h"

namespace qelpdf {

TPdfObjectStream::TPdfObjectStream(TPdfDocumentContext& aDoc)
    : TPdfXObject(aDoc), fAddingStream(std::make_unique<TPdfWrite>(&aDoc))
{
    Attributes().AddItem("Type", "ObjStm");
}

std::int32_t TPdfObjectStream::AddObject(TPdfObject& Value)
{
    const std::int32_t index = fObjectCount++;
    fObject.emplace_back(Value.ObjectNumber(), fAddingStream->Position());
    Value.WriteOwnValue(*fAddingStream);
    return index;
}

void TPdfObjectStream::WriteOwnValue(TPdfWrite& W)
{
    Attributes().AddItem("N", fObjectCount);
    for (const auto& [number, offset] : fObject)
        Writer().AddWithSpace(number).AddWithSpace(offset);
    Attributes().AddItem("First", Writer().Position());
    Writer().Add(fAddingStream->ToPDFString());
    TPdfXObject::WriteOwnValue(W);
}

} // namespace qelpdf
