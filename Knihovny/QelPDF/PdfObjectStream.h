#pragma once

#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qelpdf {

// An object stream (/Type/ObjStm): numbered objects stored inside one stream, each taken at
// the moment it is added.
class TPdfObjectStream : public TPdfXObject {
public:
    explicit TPdfObjectStream(TPdfDocumentContext& aDoc);

    // Stores the value of the numbered object; returns its index in the stream.
    std::int32_t AddObject(TPdfObject& Value);
    std::int32_t ObjectCount() const { return fObjectCount; }

    // "N", "First", the pairs of object number and offset, then the stored values.
    void WriteOwnValue(TPdfWrite& W) override;

private:
    std::int32_t fObjectCount = 0;
    std::unique_ptr<TPdfWrite> fAddingStream;
    std::vector<std::pair<std::int32_t, std::int32_t>> fObject;
};

} // namespace qelpdf
