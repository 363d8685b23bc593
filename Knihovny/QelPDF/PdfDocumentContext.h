#pragma once

#include <array>
#include <cstdint>

namespace qelpdf {

class TPdfDictionary;
class TPdfEncryption;
class TPdfXref;

enum TPdfFileFormat { pdf13, pdf14, pdf15, pdf16 };
enum TPdfCompressionMethod { cmNone, cmFlateDecode };

// What the objects of a document ask of it: the object table, how streams are compressed,
// the security handler with the file format, identifier and "Encrypt" dictionary it works
// on, the code page of 8-bit text and the default page size. TPdfDocument implements it.
class TPdfDocumentContext {
public:
    virtual ~TPdfDocumentContext() = default;

    virtual TPdfXref& Xref() const = 0;
    virtual TPdfCompressionMethod CompressionMethod() const = 0;
    // The security handler, nullptr when the document is not encrypted.
    virtual TPdfEncryption* Encryption() const = 0;
    virtual TPdfFileFormat FileFormat() const = 0;
    virtual void SetFileFormat(TPdfFileFormat AValue) = 0;
    // The file identifier.
    virtual const std::array<std::uint8_t, 16>& FileID() const = 0;
    // The trailer's "Encrypt" dictionary, added there when missing; the handler fills it.
    virtual TPdfDictionary& EncryptionObject() = 0;
    // The code page of 8-bit text.
    virtual std::uint32_t CodePage() const = 0;
    // The size of a new page in points.
    virtual std::uint32_t DefaultPageWidth() const = 0;
    virtual std::uint32_t DefaultPageHeight() const = 0;
};

} // namespace qelpdf
