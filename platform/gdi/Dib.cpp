#include "platform/gdi/Dib.h"

#include "platform/binary/ByteCursor.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;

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
    const auto* p = reinterpret_cast<const std::uint8_t*>(bits.data()) + row * stride();
    switch (bitCount) {
    case 1:
        return palette[(p[x / 8] >> (7 - x % 8)) & 1];
    case 4:
        return palette[(p[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
    case 8:
        return palette[p[x]];
    case 24:
        p += static_cast<std::size_t>(x) * 3;
        return rgbOf(p[0], p[1], p[2]);
    default:
        p += static_cast<std::size_t>(x) * 4;
        return rgbOf(p[0], p[1], p[2]);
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
    const std::uint16_t b = dib.bitCount;
    if (dib.compression != BI_RGB || (b != 1 && b != 4 && b != 8 && b != 24 && b != 32))
        return std::nullopt;
    if (b <= 8) {
        if (usage != DIB_RGB_COLORS)
            return std::nullopt;
        const std::size_t entries = std::size_t{1} << b;
        const std::size_t stated = colorsUsed == 0 || colorsUsed > entries ? entries : colorsUsed;
        const std::size_t present = std::min(stated, (info.size() - headerSize) / 4);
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
    if (dib.stride() * static_cast<std::size_t>(dib.height) > bits.size())
        return std::nullopt;
    dib.bits = bits.substr(0, dib.stride() * static_cast<std::size_t>(dib.height));
    return dib;
}

std::optional<Bitmap> stretchDib(const Dib& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                 std::int32_t srcHeight, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxBitmapPixels ||
        srcWidth == 0 || srcHeight == 0 || source.compression == BI_JPEG)
        return std::nullopt;
    Bitmap result;
    result.width = width;
    result.height = height;
    result.bitCount = source.bitCount == 1 ? 1 : 24;
    if (result.bitCount == 1)
        result.palette.assign(source.palette.begin(), source.palette.end());
    result.pixels.assign(result.stride() * static_cast<std::size_t>(height), '\0');
    // The source rectangle's top row counted from the top of the source.
    const std::int64_t top = source.topDown ? std::int64_t{srcY}
                                            : std::int64_t{source.height} - srcY - srcHeight;
    auto* out = reinterpret_cast<std::uint8_t*>(result.pixels.data());
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int64_t sy = top + floorDiv((2 * std::int64_t{y} + 1) * srcHeight, 2 * std::int64_t{height});
        if (sy < 0 || sy >= source.height)
            continue;
        std::uint8_t* row = out + static_cast<std::size_t>(y) * result.stride();
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int64_t sx = srcX + floorDiv((2 * std::int64_t{x} + 1) * srcWidth, 2 * std::int64_t{width});
            if (sx < 0 || sx >= source.width)
                continue;
            const auto sxi = static_cast<std::int32_t>(sx);
            const auto syi = static_cast<std::int32_t>(sy);
            if (result.bitCount == 1) {
                const std::size_t at = source.topDown ? static_cast<std::size_t>(syi)
                                                      : static_cast<std::size_t>(source.height - 1 - syi);
                const auto* p = reinterpret_cast<const std::uint8_t*>(source.bits.data()) + at * source.stride();
                if ((p[sxi / 8] >> (7 - sxi % 8)) & 1)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            } else {
                const std::uint32_t c = source.pixel(sxi, syi);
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
