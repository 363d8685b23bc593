#pragma once

#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfObject.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <memory>
#include <string>

namespace qelpdf {

class TPdfDocument;

// A stream: its dictionary, then "stream", the data written into its Writer, "endstream".
// With the filter "FlateDecode" data of 100 bytes or more are deflated; shorter data are
// written without a filter.
class TPdfStream : public TPdfObject {
public:
    // A direct stream of the document with the dictionary <</Length 0>>; the filter is
    // "FlateDecode" when the document compresses, else none. Register it with the document's
    // cross-reference list to make it a numbered object.
    explicit TPdfStream(TPdfDocument& ADoc);

    TPdfDictionary& Attributes() { return *FAttributes; }
    // The writer into which the stream data are written.
    TPdfWrite& Writer() { return *FWriter; }
    // The filter name without slash, "" for none.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(std::string AFilter) { FFilter = std::move(AFilter); }
    // Entries written after the stream's own (not owned; nullptr for none).
    void SetSecondaryAttributes(const TPdfDictionary* ASecondary) { FSecondaryAttributes = ASecondary; }
    // Keeps the data out of encryption.
    void SetDoNotEncrypt(bool AValue) { FDoNotEncrypt = AValue; }
    bool DoNotEncrypt() const { return FDoNotEncrypt; }

    // Writes the stream once: the data are handed over from the writer and it is emptied.
    void WriteOwnValue(TPdfWrite& W) override;

private:
    std::unique_ptr<TPdfDictionary> FAttributes;
    const TPdfDictionary* FSecondaryAttributes = nullptr;
    bool FDoNotEncrypt = false;
    std::string FFilter;
    std::unique_ptr<TPdfWrite> FWriter;
};

// A stream that a page or another XObject refers to by name.
class TPdfXObject : public TPdfStream {
public:
    using TPdfStream::TPdfStream;
};

} // namespace qelpdf
