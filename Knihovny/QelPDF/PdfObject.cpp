#include "Knihovny/QelPDF/PdfObject.h"

#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfWrite.h"

namespace qelpdf {

void TPdfObject::SetObjectNumber(std::int32_t Value)
{
    FObjectNumber = Value;
    FObjectType = Value > 0 ? otIndirectObject : otDirectObject;
}

void TPdfObject::WriteTo(TPdfWrite& W)
{
    if (FObjectType == otDirectObject)
        WriteOwnValue(W);
    else
        W.AddWithSpace(FObjectNumber).AddWithSpace(FGenerationNumber).Add('R');
}

void TPdfObject::WriteValueTo(TPdfWrite& W)
{
    if (FObjectType != otIndirectObject)
        throw EPdfInvalidOperation("WriteValueTo");
    W.AddWithSpace(FObjectNumber).AddWithSpace(FGenerationNumber).Add("obj\n");
    WriteOwnValue(W);
    W.Add("\nendobj\n");
}

void TPdfObject::WriteOwnValue(TPdfWrite& W)
{
    if (FObjectNumber > 0)
        W.SetCurrentObject(FObjectNumber, FGenerationNumber);
}

TPdfVirtualObject::TPdfVirtualObject(std::int32_t AObjectId)
{
    FObjectType = otVirtualObject;
    FObjectNumber = AObjectId;
}

void TPdfNull::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add("null");
}

void TPdfBoolean::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add(FValue ? "true" : "false");
}

void TPdfNumber::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add(FValue);
}

void TPdfReal::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add(FValue);
}

} // namespace qelpdf
