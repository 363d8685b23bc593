#include "Knihovny/QelPDF/PdfEncryptionRC4MD5.h"

#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocEncoding_p.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfText.h"
#include "platform/codepage/CodePage.h"

#include <nettle/md5.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace qelpdf {

namespace {

// The padding string of the standard security handler.
// clang-format off
constexpr std::array<std::uint8_t, 32> kPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
// clang-format on

// Bit values of the permissions in "P", by TPdfEncryptionPermission.
constexpr std::int32_t kPermissionBits[] = {1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 8, 1 << 9, 1 << 10, 1 << 11};

using TDigest = std::array<std::uint8_t, 16>;

class TMd5 {
public:
    TMd5() { md5_init(&fContext); }
    TMd5& Add(std::span<const std::uint8_t> bytes)
    {
        md5_update(&fContext, bytes.size(), bytes.data());
        return *this;
    }
    TDigest Digest()
    {
        TDigest digest{};
        md5_digest(&fContext, digest.size(), digest.data());
        return digest;
    }

private:
    md5_ctx fContext;
};

// The digest hashed again 50 times, each time its first Length bytes (revision 3).
TDigest Rehashed(TDigest digest, std::size_t Length)
{
    for (int i = 0; i < 50; ++i)
        digest = TMd5().Add(std::span(digest).first(Length)).Digest();
    return digest;
}

// Encrypts the bytes in place with RC4 under the key.
void Rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> bytes)
{
    arcfour_ctx context;
    arcfour_set_key(&context, key.size(), key.data());
    arcfour_crypt(&context, bytes.size(), bytes.data(), bytes.data());
}

// Encrypts the bytes in place 19 more times, with i = 1 to 19 under the key whose every
// byte is XOR i (revision 3).
void Rc4Rounds(std::span<const std::uint8_t> key, std::span<std::uint8_t> bytes)
{
    std::array<std::uint8_t, 16> roundKey{};
    for (std::uint8_t i = 1; i <= 19; ++i) {
        std::transform(key.begin(), key.end(), roundKey.begin(),
                       [i](std::uint8_t b) { return static_cast<std::uint8_t>(b ^ i); });
        Rc4(std::span(roundKey).first(key.size()), bytes);
    }
}

// The password's first 32 PDFDocEncoding bytes followed by as much of the padding string as
// fills 32 bytes. Raises EPdfInvalidValue for a character the encoding lacks.
std::array<std::uint8_t, 32> PaddedPassword(const std::u16string& password)
{
    std::array<std::uint8_t, 32> padded{};
    std::size_t length = 0;
    for (const char32_t ch : platform::utf8ToUtf32(platform::utf16ToUtf8(password))) {
        const std::optional<unsigned char> byte = PdfDocEncodingByte(ch);
        if (!byte) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
            throw EPdfInvalidValue(std::string("Heslo obsahuje znak ") + code + ", který kódování PDFDocEncoding nemá");
        }
        if (length < padded.size())
            padded[length++] = *byte;
    }
    std::copy_n(kPadding.begin(), padded.size() - length, padded.begin() + static_cast<std::ptrdiff_t>(length));
    return padded;
}

} // namespace

std::unique_ptr<TPdfEncryption> TPdfEncryption::New(TPdfEncryptionLevel aLevel, const std::u16string& aUserPassword,
                                                    const std::u16string& aOwnerPassword,
                                                    const TPdfEncryptionPermissions& aPermissions)
{
    if (aLevel != elRC4_40 && aLevel != elRC4_128)
        return nullptr;
    return std::make_unique<TPdfEncryptionRC4MD5>(aLevel, aPermissions, aUserPassword, aOwnerPassword);
}

TPdfEncryptionRC4MD5::TPdfEncryptionRC4MD5(TPdfEncryptionLevel aLevel, const TPdfEncryptionPermissions& aPermissions,
                                           const std::u16string& aUserPassword, const std::u16string& aOwnerPassword)
    : fLevel(aLevel), fPermissions(aPermissions)
{
    if (aOwnerPassword.empty())
        throw EPdfInvalidOperation("TPdfEncryptionRC4MD5 expect a non void owner password");
    fUserPassword = PaddedPassword(aUserPassword);
    fOwnerPassword = PaddedPassword(aOwnerPassword);
}

void TPdfEncryptionRC4MD5::AttachDocument(TPdfDocumentContext& aDoc)
{
    fLastObjectNumber = -1;
    fLastGenerationNumber = -1;
    const bool revision3 = fLevel == elRC4_128;
    const std::size_t keyLength = KeyLength();
    fFlags = revision3 ? -3904 : -64;
    for (const TPdfEncryptionPermission permission : fPermissions)
        fFlags |= kPermissionBits[permission];
    if (aDoc.FileFormat() == pdf13)
        aDoc.SetFileFormat(pdf14);

    TDigest ownerKey = TMd5().Add(fOwnerPassword).Digest();
    if (revision3)
        ownerKey = Rehashed(ownerKey, keyLength);
    fOwnerPass = fUserPassword;
    Rc4(std::span(ownerKey).first(keyLength), fOwnerPass);
    if (revision3)
        Rc4Rounds(std::span(ownerKey).first(keyLength), fOwnerPass);

    const auto flags = static_cast<std::uint32_t>(fFlags);
    const std::array<std::uint8_t, 4> flagBytes = {
        static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8), static_cast<std::uint8_t>(flags >> 16),
        static_cast<std::uint8_t>(flags >> 24)};
    TDigest key = TMd5().Add(fUserPassword).Add(fOwnerPass).Add(flagBytes).Add(aDoc.FileID()).Digest();
    if (revision3)
        key = Rehashed(key, keyLength);
    fInternalKey = key;
    const std::span<const std::uint8_t> internalKey = std::span(fInternalKey).first(keyLength);

    if (revision3) {
        TDigest check = TMd5().Add(kPadding).Add(aDoc.FileID()).Digest();
        Rc4(internalKey, check);
        Rc4Rounds(internalKey, check);
        std::copy(check.begin(), check.end(), fUserPass.begin());
        std::copy(check.begin(), check.end(), fUserPass.begin() + 16);
    } else {
        fUserPass = kPadding;
        Rc4(internalKey, fUserPass);
    }

    TPdfDictionary& dictionary = aDoc.EncryptionObject();
    dictionary.AddItem("Filter", "Standard");
    dictionary.AddItem("V", revision3 ? 2 : 1);
    dictionary.AddItem("R", revision3 ? 3 : 2);
    dictionary.AddItem("Length", revision3 ? 128 : 40);
    dictionary.AddItem("P", fFlags);
    dictionary.AddItem("O", std::make_unique<TPdfClearText>(std::string(fOwnerPass.begin(), fOwnerPass.end())));
    dictionary.AddItem("U", std::make_unique<TPdfClearText>(std::string(fUserPass.begin(), fUserPass.end())));
}

void TPdfEncryptionRC4MD5::WriteEncrypted(std::int32_t ObjectNumber, std::int32_t GenerationNumber,
                                          const std::uint8_t* Source, std::uint8_t* Destination, std::size_t Count)
{
    if (ObjectNumber != fLastObjectNumber || GenerationNumber != fLastGenerationNumber) {
        const std::size_t keyLength = KeyLength();
        const std::array<std::uint8_t, 5> salt = {
            static_cast<std::uint8_t>(ObjectNumber), static_cast<std::uint8_t>(ObjectNumber >> 8),
            static_cast<std::uint8_t>(ObjectNumber >> 16), static_cast<std::uint8_t>(GenerationNumber),
            static_cast<std::uint8_t>(GenerationNumber >> 8)};
        const TDigest digest = TMd5().Add(std::span(fInternalKey).first(keyLength)).Add(salt).Digest();
        arcfour_set_key(&fLastRC4Key, std::min<std::size_t>(keyLength + 5, 16), digest.data());
        fLastObjectNumber = ObjectNumber;
        fLastGenerationNumber = GenerationNumber;
    }
    arcfour_ctx context = fLastRC4Key;
    arcfour_crypt(&context, Count, Destination, Source);
}

} // namespace qelpdf
