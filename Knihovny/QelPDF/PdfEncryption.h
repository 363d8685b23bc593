#pragma once

#include <cstddef>
#include <cstdint>

namespace qelpdf {

class TPdfDocument;

// A security handler: encrypts every string and stream written inside an indirect object
// with that object's key. The document owns it and the writer consults it.
class TPdfEncryption {
public:
    virtual ~TPdfEncryption() = default;

    // Called once by the document after it has made its file identifier.
    virtual void AttachDocument(TPdfDocument& aDoc) = 0;
    // Encrypts Count bytes for the document's current object; Source and Destination may be
    // the same buffer.
    virtual void WriteEncrypted(const std::uint8_t* Source, std::uint8_t* Destination,
                                std::size_t Count) = 0;
};

} // namespace qelpdf
