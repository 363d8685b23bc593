#pragma once

#include "Knihovny/QelPDF/PdfDictionary.h"

#include <cstdint>
#include <memory>

namespace qelpdf {

class TPdfDocumentContext;
class TPdfObjectStream;
class TPdfStream;
class TPdfWrite;
class TPdfXref;

// The trailer dictionary and the end of the file: a classic cross-reference table's
// trailer, or a cross-reference stream with the remaining dictionaries in an object stream.
class TPdfTrailer {
public:
    // The trailer dictionary <</Size 0>> on that object manager.
    explicit TPdfTrailer(TPdfObjectMgr* AObjectMgr);

    TPdfDictionary& Attributes() { return *FAttributes; }
    std::int32_t XrefAddress() const { return FXrefAddress; }
    void SetXrefAddress(std::int32_t AAddress) { FXrefAddress = AAddress; }
    // The cross-reference and object streams, nullptr until ToCrossReference.
    TPdfStream* CrossReference() const { return FCrossReference; }
    TPdfObjectStream* ObjectStream() const { return FObjectStream; }

    // Turns the trailer into a cross-reference stream; without a security handler every
    // dictionary not written yet moves into a new object stream.
    void ToCrossReference(TPdfDocumentContext& Doc);
    // Writes "trailer" and the dictionary, or the cross-reference stream at XrefAddress, then
    // "startxref", the address and "%%EOF".
    void WriteTrailer(TPdfWrite& W);

private:
    void WriteCrossReferenceStream(TPdfWrite& W);

    std::unique_ptr<TPdfDictionary> FAttributes;
    std::int32_t FXrefAddress = 0;
    TPdfStream* FCrossReference = nullptr;
    TPdfObjectStream* FObjectStream = nullptr;
    TPdfXref* FXRef = nullptr;
};

} // namespace qelpdf
