#pragma once

#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfObject.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <future>
#include <memory>
#include <string>

namespace qelpdf {

class TPdfDeflateWorker;
class TPdfDocumentContext;

// A stream: its dictionary, then "stream", the data written into its Writer, "endstream".
// With the filter "FlateDecode" data of 100 bytes or more are deflated; shorter data are
// written without a filter.
class TPdfStream : public TPdfObject {
public:
    // A direct stream of the document with the dictionary <</Length 0>>; the filter is
    // "FlateDecode" when the document compresses, else none. Register it with the document's
    // cross-reference list to make it a numbered object.
    explicit TPdfStream(TPdfDocumentContext& ADoc);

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
    // Deflates the data with the quick search (for font programs, whose data repeat little).
    void SetQuickDeflate() { FQuickDeflate = true; }

    // Hands the data written so far to the worker to be deflated while other work goes on;
    // nothing may be written into the stream after it.
    void DeflateAhead(TPdfDeflateWorker& Worker);
    // Writes the stream once: the data are handed over from the writer and it is emptied.
    void WriteOwnValue(TPdfWrite& W) override;

private:
    // The data as the stream holds them: deflated when the filter asks for it, else as they
    // are, and then without the filter.
    std::string Packed(std::string Data);

    std::unique_ptr<TPdfDictionary> FAttributes;
    const TPdfDictionary* FSecondaryAttributes = nullptr;
    bool FDoNotEncrypt = false;
    bool FQuickDeflate = false;
    std::string FFilter;
    std::unique_ptr<TPdfWrite> FWriter;
    // The packed data once DeflateAhead handed them on.
    std::future<std::string> FPacked;
};

// A stream that a page or another XObject refers to by name.
class TPdfXObject : public TPdfStream {
public:
    using TPdfStream::TPdfStream;

    // The "Font" resources of its own that a page drawing it must list too, nullptr for none.
    virtual const TPdfDictionary* FontList() const { return nullptr; }
};

} // namespace qelpdf
