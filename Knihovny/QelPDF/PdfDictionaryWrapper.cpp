#include "Knihovny/QelPDF/PdfDictionaryWrapper.h"

#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"

namespace qelpdf {

void TPdfDictionaryWrapper::SetData(TPdfDictionary* AData)
{
    FData = AData;
    if (FData)
        FData->MarkSaveAtTheEnd();
}

TPdfDictionary& TPdfDictionaryWrapper::Dictionary(const char* caller) const
{
    if (!FData)
        throw EPdfInvalidOperation(caller);
    return *FData;
}

} // namespace qelpdf
