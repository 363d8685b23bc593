#pragma once

#include "Knihovny/QelPDF/PdfEncryption.h"

#include <nettle/arcfour.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qelpdf {

class TPdfDocumentContext;

// The standard security handler (revision 2 with a 40-bit key, revision 3 with a 128-bit
// key): keys derived with MD5 from the passwords, the permissions and the file identifier,
// strings and streams encrypted with RC4.
class TPdfEncryptionRC4MD5 : public TPdfEncryption {
public:
    // The passwords are taken in PDFDocEncoding, their first 32 bytes.
    TPdfEncryptionRC4MD5(TPdfEncryptionLevel aLevel, const TPdfEncryptionPermissions& aPermissions,
                         const std::u16string& aUserPassword, const std::u16string& aOwnerPassword);

    // Sets "P", raises a PDF 1.3 document to 1.4, computes "O", "U" and the document's key
    // and fills the document's encryption dictionary.
    void AttachDocument(TPdfDocumentContext& aDoc) override;
    void WriteEncrypted(std::int32_t ObjectNumber, std::int32_t GenerationNumber, const std::uint8_t* Source,
                        std::uint8_t* Destination, std::size_t Count) override;

private:
    std::size_t KeyLength() const { return fLevel == elRC4_40 ? 5 : 16; }

    TPdfEncryptionLevel fLevel;
    std::int32_t fFlags = 0;
    std::array<std::uint8_t, 16> fInternalKey{};
    TPdfEncryptionPermissions fPermissions;
    std::array<std::uint8_t, 32> fUserPassword{};
    std::array<std::uint8_t, 32> fOwnerPassword{};
    std::int32_t fLastObjectNumber = -1;
    std::int32_t fLastGenerationNumber = -1;
    std::array<std::uint8_t, 32> fUserPass{};
    std::array<std::uint8_t, 32> fOwnerPass{};
    arcfour_ctx fLastRC4Key{};
};

} // namespace qelpdf
