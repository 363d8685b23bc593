#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A bitmap in memory as a metafile's bit-block records leave it: two-colour (1 bit per pixel,
// a palette of two entries) or 24 bits per pixel (blue, green, red). Rows run from the top
// down, each padded to a multiple of 4 bytes.
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 24;
    // The colours of a two-colour bitmap as 0x00RRGGBB; empty at 24 bits.
    std::vector<std::uint32_t> palette;
    std::string pixels;
    // The colour drawn as transparent (0x00RRGGBB), -1 for none.
    std::int32_t transparentColor = -1;

    // Bytes per row.
    std::size_t stride() const;
    // The pixel's colour as 0x00RRGGBB; the point must lie inside.
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
};

// Compressions of a device-independent bitmap (MS-WMF 2.1.1.7).
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_JPEG = 4;

// How a bitmap's colour table is used (MS-EMF 2.1.9 DIBColors).
constexpr std::uint32_t DIB_RGB_COLORS = 0;

// The most pixels a bitmap may have, source or destination of a transfer.
constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{1} << 24;

// The bits of one colour channel in a pixel of 16 or 32 bits: its mask, where the mask
// starts and the channel's largest value; all 0 for a channel without bits.
struct DibChannel {
    std::uint32_t mask = 0;
    std::uint32_t shift = 0;
    std::uint32_t maximum = 0;
};

// A device-independent bitmap of a metafile record: a BitmapInfoHeader (MS-WMF 2.2.2.3) with
// its colour table or colour masks, and the pixel data. The views point into the record.
struct Dib {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    // 2 to the bit count entries (0x00RRGGBB) at 1, 4 and 8 bits, those missing from the
    // table black; empty above 8 bits.
    std::vector<std::uint32_t> palette;
    // Red, green and blue of a pixel of 16 or 32 bits: the header's masks with BI_BITFIELDS,
    // else 5-5-5 or 8-8-8 bits.
    DibChannel red;
    DibChannel green;
    DibChannel blue;
    // The rows in file order; for BI_JPEG the JPEG file; for BI_RLE4 and BI_RLE8 the
    // compressed data.
    std::string_view bits;
    // The rows of a BI_RLE4 or BI_RLE8 bitmap unpacked in file order, one palette index a
    // pixel; empty for the other compressions.
    std::string indices;

    std::size_t stride() const;
    // The colour of the pixel counted from the top-left corner; the point must lie inside.
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
};

// Reads the bitmap of a record from its header bytes (cbBmiSrc) and pixel bytes (cbBitsSrc).
// Taken are uncompressed bitmaps of 1, 4, 8, 16 (5-5-5), 24 and 32 bits per pixel, BI_BITFIELDS
// bitmaps of 16 and 32 bits whose three masks (after a BitmapInfoHeader, inside a larger
// header) each hold one run of bits within the pixel and do not overlap, bottom-up BI_RLE8
// bitmaps of 8 bits and BI_RLE4 bitmaps of 4 bits (MS-WMF 3.1.6), colour tables of RGB
// entries and usage DIB_RGB_COLORS up to 8 bits, and BI_JPEG pictures. Compressed runs that
// pass the end of their row or the last row are cut off there, and the pixels that the
// compressed data skip or do not reach have palette index 0. With flip the header's height
// counts with the opposite sign. Nothing when the header is short or of another form, a size
// is not positive, the bitmap passes kMaxBitmapPixels, its rows do not fit in the pixel
// bytes or compressed data are empty.
std::optional<Dib> readDib(std::string_view info, std::string_view bits, std::uint32_t usage, bool flip);

// A transfer of the source rectangle (srcX, srcY, srcWidth, srcHeight) stretched into a
// destination of width × height pixels, the nearest source pixel taken for each; a negative
// source extent mirrors. The source's y counts from its bottom row for a bottom-up bitmap,
// as in StretchDIBits. Only the part of the destination whose pixels fall inside the source
// is made, and at no more pixels than the destination or the source give it along each axis:
// a source pixel that the stretch repeats is there once, to be scaled as the destination is.
struct DibTransfer {
    // The part's pixels: two-colour when the source has 1 bit per pixel, else 24 bits.
    Bitmap bitmap;
    // The part of the destination: columns left to right - 1 and rows top to bottom - 1,
    // counted from the top-left corner; empty when no destination pixel falls inside the
    // source. The rest of the destination is black (palette entry 0 at 1 bit per pixel).
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The transfer into a destination of width × height pixels; nothing for a destination
// without pixels or above kMaxBitmapPixels, a source extent of 0, or a BI_JPEG source.
std::optional<DibTransfer> transferDib(const Dib& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                       std::int32_t srcHeight, std::int32_t width, std::int32_t height);

} // namespace platform
