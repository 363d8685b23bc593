#pragma once

#include "Knihovny/QelPDF/PdfStream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
struct Bitmap;
}

namespace qelpdf {

class TPdfDocumentContext;

// The reuse hash of an image: four 32-bit words, all zero when none was computed.
using TPdfImageHash = std::array<std::uint32_t, 4>;

// An image XObject: a bitmap's pixels, a JPEG file stored as it is, or a bitmap encoded as
// JPEG (DCTDecode). An image that the document reuses keeps the bytes of its hash, so that
// only equal images share it.
class TPdfImage : public TPdfXObject {
public:
    // A two-colour bitmap becomes an indexed image over a palette of 256 RGB entries (those
    // the bitmap lacks black), a 24-bit one an RGB image; a transparent colour becomes a
    // colour-key "Mask". Rows from the top down, 8 bits per component.
    TPdfImage(TPdfDocumentContext& aDoc, const platform::Bitmap& aImage);

    // The JPEG file unchanged, its size and colour space (DeviceGray, DeviceRGB, DeviceCMYK,
    // inverted by "Decode" for an Adobe file) from its frame header; an empty stream without
    // entries when the header cannot be read.
    static std::unique_ptr<TPdfImage> CreateJpegDirect(TPdfDocumentContext& aDoc, std::string_view aJpegFile);
    // The same for the JPEG file of that name. Raises platform::FileError when it cannot be
    // read.
    static std::unique_ptr<TPdfImage> CreateJpegDirectFromFile(TPdfDocumentContext& aDoc,
                                                               const std::string& aJpegFileName);
    // The bitmap encoded as an RGB JPEG of the quality (1 to 100); nullptr when it cannot be
    // encoded (more than 65500 pixels a side).
    static std::unique_ptr<TPdfImage> CreateJpegCompressed(TPdfDocumentContext& aDoc, const platform::Bitmap& aImage,
                                                           std::int32_t aQuality);

    std::int32_t PixelWidth() const { return fPixelWidth; }
    std::int32_t PixelHeight() const { return fPixelHeight; }
    const TPdfImageHash& Hash() const { return fHash; }
    const std::string& HashedBytes() const { return fHashedBytes; }
    void SetHash(const TPdfImageHash& AHash, std::string AHashedBytes);

private:
    explicit TPdfImage(TPdfDocumentContext& aDoc);

    std::int32_t fPixelHeight = 0;
    std::int32_t fPixelWidth = 0;
    TPdfImageHash fHash{};
    std::string fHashedBytes;
};

// The start of every reuse hash: 0, 5376F6B9, 932688C1, BA0A537D (hexadecimal).
constexpr TPdfImageHash kImageHashStart = {0, 0x5376F6B9, 0x932688C1, 0xBA0A537D};
// The CRC-32C (Castagnoli) of the bytes, continued from Crc (0 to start).
std::uint32_t Crc32C(std::uint32_t Crc, std::string_view Bytes);
// One block more into a reuse hash: words 0 and 1 become the CRC-32C of the block continued
// from each, and are added to words 2 and 3.
TPdfImageHash HashImageBytes(TPdfImageHash H, std::string_view Block);
// The bytes that identify a bitmap for reuse: its palette entries (blue, green, red, 0),
// its rows from the top down, each padded to 32 bits, and its transparent colour if any.
std::string ImageReuseBytes(const platform::Bitmap& B);
// The reuse hash of a bitmap: its palette as one block, then each row as one.
TPdfImageHash ImageReuseHash(const platform::Bitmap& B);

} // namespace qelpdf
