#include "platform/gdi/Dib.h"

#include "platform/binary/ByteCursor.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
// Where the masks of BI_BITFIELDS start: after a BitmapInfoHeader, or inside the larger
// headers at the same place.
constexpr std::uint32_t kMasksOffset = 40;

std::size_t rowBytes(std::int64_t width, std::uint16_t bitCount)
{
    return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

std::uint32_t rgbOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    return std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

// a / b rounded towards minus infinity; b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

bool isRle(std::uint32_t compression)
{
    return compression == BI_RLE8 || compression == BI_RLE4;
}

// Whether the compression takes pixels of the bit count.
bool isKnownForm(std::uint32_t compression, std::uint16_t bitCount)
{
    switch (compression) {
    case BI_RGB:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    default: return false;
    }
}

// The channel of a colour mask; nothing when its bits are not one run inside the pixel.
std::optional<DibChannel> channelOf(std::uint32_t mask, std::uint16_t bitCount)
{
    if (bitCount < 32 && mask >> bitCount != 0)
        return std::nullopt;
    if (mask == 0)
        return DibChannel{};
    const auto shift = static_cast<std::uint32_t>(std::countr_zero(mask));
    const std::uint32_t maximum = mask >> shift;
    if ((maximum & (maximum + 1)) != 0)
        return std::nullopt;
    return DibChannel{mask, shift, maximum};
}

// The channel's value in the pixel scaled to 0 to 255, rounded.
std::uint8_t levelOf(const DibChannel& c, std::uint32_t pixel)
{
    if (c.maximum == 0)
        return 0;
    const std::uint64_t v = (pixel & c.mask) >> c.shift;
    return static_cast<std::uint8_t>((v * 255 + c.maximum / 2) / c.maximum);
}

// Sets the red, green and blue channels of a bitmap of 16 or 32 bits: from the masks at
// kMasksOffset of the header for BI_BITFIELDS, else 5-5-5 or 8-8-8. False for masks that
// are missing, not one run of bits each, or overlap.
bool readChannels(LittleEndianCursor& in, Dib& dib)
{
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (dib.compression == BI_BITFIELDS) {
        in.seek(kMasksOffset);
        for (std::uint32_t& m : masks)
            m = in.u32();
        if (in.failed())
            return false;
    } else if (dib.bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0)
        return false;
    const auto r = channelOf(masks[0], dib.bitCount);
    const auto g = channelOf(masks[1], dib.bitCount);
    const auto b = channelOf(masks[2], dib.bitCount);
    if (!r || !g || !b)
        return false;
    dib.red = *r;
    dib.green = *g;
    dib.blue = *b;
    return true;
}

// Sets the colour table of a bitmap of 1 to 8 bits: colorsUsed entries (all when 0 or more
// than the bit count allows) as far as the header bytes hold them, the rest black.
void readPalette(LittleEndianCursor& in, std::uint32_t headerSize, std::uint32_t colorsUsed, Dib& dib)
{
    const std::size_t entries = std::size_t{1} << dib.bitCount;
    const std::size_t stated = colorsUsed == 0 || colorsUsed > entries ? entries : colorsUsed;
    const std::size_t present = std::min(stated, (in.size() - headerSize) / 4);
    in.seek(headerSize);
    dib.palette.assign(entries, 0);
    for (std::size_t i = 0; i < present; ++i) {
        const std::uint8_t blue = in.u8();
        const std::uint8_t green = in.u8();
        const std::uint8_t red = in.u8();
        in.skip(1);
        dib.palette[i] = rgbOf(blue, green, red);
    }
}

// Unpacks BI_RLE8 or BI_RLE4 data (MS-WMF 3.1.6) into one palette index a pixel,
// rows in file order: runs of one index (two alternating ones at 4 bits), absolute runs
// padded to 16 bits, end of line, delta and end of bitmap. Pixels past the end of their row
// or below the last row are dropped; the data end at end of bitmap or where they run out.
std::string unpackRle(std::string_view data, std::int32_t width, std::int32_t height, bool fourBits)
{
    std::string out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    std::int64_t x = 0;
    std::int64_t y = 0;
    const auto put = [&](std::uint8_t index) {
        if (x < width)
            out[static_cast<std::size_t>(y * width + x)] = static_cast<char>(index);
        ++x;
    };
    // The pixel i of a run whose bytes hold one index each, or two at 4 bits (high nibble first).
    const auto indexAt = [fourBits](std::uint8_t byte, std::size_t i) {
        return fourBits ? static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
    };
    LittleEndianCursor in(data);
    while (y < height && in.remaining() >= 2) {
        const std::uint8_t count = in.u8();
        const std::uint8_t code = in.u8();
        if (count > 0) {
            for (std::size_t i = 0; i < count; ++i)
                put(indexAt(code, i));
            continue;
        }
        if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            const std::uint8_t dx = in.u8();
            const std::uint8_t dy = in.u8();
            if (in.failed())
                break;
            x += dx;
            y += dy;
        } else {
            const std::size_t size = fourBits ? (code + 1u) / 2 : code;
            const std::string_view run = in.bytes(std::min(size, in.remaining()));
            for (std::size_t i = 0; i < code && (fourBits ? i / 2 : i) < run.size(); ++i)
                put(indexAt(static_cast<std::uint8_t>(run[fourBits ? i / 2 : i]), i));
            in.skip(std::min(size % 2, in.remaining()));
        }
    }
    return out;
}

// The first of the values from lo to hi - 1 for which holds is false, hi when none is; holds
// is true for a first stretch of them and false after. (std::ranges::partition_point over an
// iota view, which clang cannot instantiate with libstdc++ 12.)
template <class Holds>
std::int32_t partitionPoint(std::int32_t lo, std::int32_t hi, const Holds& holds)
{
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (holds(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// One axis of a transfer: the destination pixels first to last - 1 that fall inside the
// source, and the source pixel of each pixel the part is made of.
struct TransferAxis {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::vector<std::int32_t> sources;
};

// The axis of size destination pixels taking the nearest of the extent source pixels from
// origin on (a negative extent runs backwards), of a source length pixels long. Where the
// stretch repeats source pixels, each is taken once.
TransferAxis transferAxis(std::int64_t origin, std::int32_t extent, std::int32_t size, std::int32_t length)
{
    const auto sourceOf = [&](std::int64_t i) {
        return origin + floorDiv((2 * i + 1) * std::int64_t{extent}, 2 * std::int64_t{size});
    };
    const auto inside = [&](std::int32_t i) { return sourceOf(i) >= 0 && sourceOf(i) < length; };
    // The source pixels run one way along the destination, so those inside are one stretch.
    const auto before = [&](std::int32_t i) { return extent > 0 ? sourceOf(i) < 0 : sourceOf(i) >= length; };
    TransferAxis axis;
    axis.first = partitionPoint(0, size, before);
    axis.last = partitionPoint(axis.first, size, inside);
    if (axis.first == axis.last)
        return axis;
    const std::int64_t from = sourceOf(axis.first);
    const std::int64_t to = sourceOf(axis.last - 1);
    const std::int64_t distinct = (to > from ? to - from : from - to) + 1;
    if (axis.last - axis.first <= distinct) {
        for (std::int32_t i = axis.first; i < axis.last; ++i)
            axis.sources.push_back(static_cast<std::int32_t>(sourceOf(i)));
    } else {
        for (std::int64_t k = 0; k < distinct; ++k)
            axis.sources.push_back(static_cast<std::int32_t>(to > from ? from + k : from - k));
    }
    return axis;
}

} // namespace

std::size_t Bitmap::stride() const
{
    return rowBytes(width, bitCount);
}

std::uint32_t Bitmap::pixel(std::int32_t x, std::int32_t y) const
{
    const auto* row = reinterpret_cast<const std::uint8_t*>(pixels.data()) + static_cast<std::size_t>(y) * stride();
    if (bitCount == 1)
        return palette[(row[x / 8] >> (7 - x % 8)) & 1];
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
    return rgbOf(p[0], p[1], p[2]);
}

std::size_t Dib::stride() const
{
    return rowBytes(width, bitCount);
}

std::uint32_t Dib::pixel(std::int32_t x, std::int32_t y) const
{
    const std::size_t row = static_cast<std::size_t>(topDown ? y : height - 1 - y);
    if (isRle(compression)) {
        const std::size_t at = row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        return palette[static_cast<std::uint8_t>(indices[at])];
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(bits.data()) + row * stride();
    switch (bitCount) {
    case 1: return palette[(p[x / 8] >> (7 - x % 8)) & 1];
    case 4: return palette[(p[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
    case 8: return palette[p[x]];
    case 16: {
        p += static_cast<std::size_t>(x) * 2;
        const std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
        return rgbOf(levelOf(blue, v), levelOf(green, v), levelOf(red, v));
    }
    case 24: p += static_cast<std::size_t>(x) * 3; return rgbOf(p[0], p[1], p[2]);
    default: {
        p += static_cast<std::size_t>(x) * 4;
        const std::uint32_t v =
            std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
        return rgbOf(levelOf(blue, v), levelOf(green, v), levelOf(red, v));
    }
    }
}

std::optional<Dib> readDib(std::string_view info, std::string_view bits, std::uint32_t usage, bool flip)
{
    LittleEndianCursor in(info);
    const std::uint32_t headerSize = in.u32();
    Dib dib;
    dib.width = in.i32();
    std::int64_t height = in.i32();
    const std::uint16_t planes = in.u16();
    dib.bitCount = in.u16();
    dib.compression = in.u32();
    in.skip(12);
    const std::uint32_t colorsUsed = in.u32();
    if (in.failed() || headerSize < kInfoHeaderSize || headerSize > info.size() || planes != 1)
        return std::nullopt;
    // Compressed rows run from the bottom up only.
    if (isRle(dib.compression) && height < 0)
        return std::nullopt;
    if (flip)
        height = -height;
    dib.topDown = height < 0;
    if (dib.width <= 0 || height == 0 || -height > INT32_MAX)
        return std::nullopt;
    dib.height = static_cast<std::int32_t>(dib.topDown ? -height : height);
    if (std::uint64_t(dib.width) * std::uint64_t(dib.height) > kMaxBitmapPixels)
        return std::nullopt;
    if (dib.compression == BI_JPEG) {
        if (bits.empty())
            return std::nullopt;
        dib.bits = bits;
        return dib;
    }
    if (!isKnownForm(dib.compression, dib.bitCount))
        return std::nullopt;
    if (dib.bitCount <= 8) {
        if (usage != DIB_RGB_COLORS)
            return std::nullopt;
        readPalette(in, headerSize, colorsUsed, dib);
    } else if (dib.bitCount != 24 && !readChannels(in, dib)) {
        return std::nullopt;
    }
    if (isRle(dib.compression)) {
        if (bits.empty())
            return std::nullopt;
        dib.bits = bits;
        dib.indices = unpackRle(bits, dib.width, dib.height, dib.compression == BI_RLE4);
        return dib;
    }
    if (dib.stride() * static_cast<std::size_t>(dib.height) > bits.size())
        return std::nullopt;
    dib.bits = bits.substr(0, dib.stride() * static_cast<std::size_t>(dib.height));
    return dib;
}

std::optional<DibTransfer> transferDib(const Dib& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                       std::int32_t srcHeight, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxBitmapPixels || srcWidth == 0
        || srcHeight == 0 || source.compression == BI_JPEG)
        return std::nullopt;
    // The source rectangle's top row counted from the top of the source.
    const std::int64_t top = source.topDown ? std::int64_t{srcY} : std::int64_t{source.height} - srcY - srcHeight;
    const TransferAxis columns = transferAxis(srcX, srcWidth, width, source.width);
    const TransferAxis rows = transferAxis(top, srcHeight, height, source.height);
    DibTransfer result;
    Bitmap& b = result.bitmap;
    b.bitCount = source.bitCount == 1 ? 1 : 24;
    if (b.bitCount == 1)
        b.palette.assign(source.palette.begin(), source.palette.end());
    if (columns.sources.empty() || rows.sources.empty())
        return result;
    result.left = columns.first;
    result.right = columns.last;
    result.top = rows.first;
    result.bottom = rows.last;
    b.width = static_cast<std::int32_t>(columns.sources.size());
    b.height = static_cast<std::int32_t>(rows.sources.size());
    b.pixels.assign(b.stride() * static_cast<std::size_t>(b.height), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(b.pixels.data());
    for (std::int32_t y = 0; y < b.height; ++y) {
        const std::int32_t sy = rows.sources[static_cast<std::size_t>(y)];
        std::uint8_t* row = out + static_cast<std::size_t>(y) * b.stride();
        for (std::int32_t x = 0; x < b.width; ++x) {
            const std::int32_t sx = columns.sources[static_cast<std::size_t>(x)];
            if (b.bitCount == 1) {
                const std::size_t at =
                    source.topDown ? static_cast<std::size_t>(sy) : static_cast<std::size_t>(source.height - 1 - sy);
                const auto* p = reinterpret_cast<const std::uint8_t*>(source.bits.data()) + at * source.stride();
                if ((p[sx / 8] >> (7 - sx % 8)) & 1)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            } else {
                const std::uint32_t c = source.pixel(sx, sy);
                std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
                p[0] = static_cast<std::uint8_t>(c);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c >> 16);
            }
        }
    }
    return result;
}

} // namespace platform
