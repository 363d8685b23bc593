#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace qelpdf {

class TPdfDocumentContext;

enum TPdfEncryptionLevel { elNone, elRC4_40, elRC4_128 };
enum TPdfEncryptionPermission {
    epPrinting,
    epGeneralEditing,
    epContentCopy,
    epAuthoringComment,
    epFillingForms,
    epContentExtraction,
    epDocumentAssembly,
    epPrintingHighResolution,
};
using TPdfEncryptionPermissions = std::set<TPdfEncryptionPermission>;

// A security handler: encrypts every string and stream written inside an indirect object
// with that object's key. The document owns it and the writer consults it.
class TPdfEncryption {
public:
    virtual ~TPdfEncryption() = default;

    // The standard security handler for RC4 with a 40-bit or a 128-bit key (made beside
    // TPdfEncryptionRC4MD5), nullptr for elNone. Raises EPdfInvalidOperation
    // "TPdfEncryptionRC4MD5 expect a non void owner password" for an empty owner password,
    // and EPdfInvalidValue for a password character that PDFDocEncoding lacks.
    static std::unique_ptr<TPdfEncryption> New(TPdfEncryptionLevel aLevel, const std::u16string& aUserPassword,
                                               const std::u16string& aOwnerPassword,
                                               const TPdfEncryptionPermissions& aPermissions);

    // Called once by the document after it has made its file identifier.
    virtual void AttachDocument(TPdfDocumentContext& aDoc) = 0;
    // Encrypts Count bytes inside the numbered object; Source and Destination may be the same
    // buffer.
    virtual void WriteEncrypted(std::int32_t ObjectNumber, std::int32_t GenerationNumber, const std::uint8_t* Source,
                                std::uint8_t* Destination, std::size_t Count) = 0;
};

} // namespace qelpdf
