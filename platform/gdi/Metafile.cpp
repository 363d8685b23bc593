#include "platform/gdi/Metafile.h"

#include "platform/files/Files.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfReader.h"
#include "platform/gdi/MetafileError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr std::size_t minimumHeaderSize = 88;
constexpr std::size_t headerWithMicrometresSize = 108;

struct HeaderSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Frame extent in 0.01 mm to pixels of a device of `pixels` pixels over `micrometres`.
std::int32_t frameToPixels(std::int64_t frame, std::int64_t pixels, std::int64_t micrometres)
{
    const double value = std::round(static_cast<double>(frame) * 10.0 * static_cast<double>(pixels) /
                                    static_cast<double>(micrometres));
    return static_cast<std::int32_t>(std::clamp(value, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

// The picture size that an EMR_HEADER (MS-EMF 2.3.4.2) gives; none when the bytes do not
// start with one or its reference device has no size.
std::optional<HeaderSize> headerSize(std::string_view bytes)
{
    EmfReader in(bytes);
    const std::uint32_t type = in.u32();
    const std::uint32_t size = in.u32();
    in.skip(16);
    const std::int32_t frameLeft = in.i32();
    const std::int32_t frameTop = in.i32();
    const std::int32_t frameRight = in.i32();
    const std::int32_t frameBottom = in.i32();
    const std::uint32_t signature = in.u32();
    in.skip(28);
    const std::int32_t devicePixelsX = in.i32();
    const std::int32_t devicePixelsY = in.i32();
    std::int64_t micrometresX = std::int64_t{in.i32()} * 1000;
    std::int64_t micrometresY = std::int64_t{in.i32()} * 1000;
    if (in.failed() || type != EMR_HEADER || size < minimumHeaderSize || size % 4 != 0 || size > bytes.size() ||
        signature != ENHMETA_SIGNATURE)
        return std::nullopt;
    if (size >= headerWithMicrometresSize) {
        in.skip(12);
        const std::int32_t x = in.i32();
        const std::int32_t y = in.i32();
        if (x > 0 && y > 0) {
            micrometresX = x;
            micrometresY = y;
        }
    }
    if (devicePixelsX <= 0 || devicePixelsY <= 0 || micrometresX <= 0 || micrometresY <= 0)
        return std::nullopt;
    return HeaderSize{frameToPixels(std::int64_t{frameRight} - frameLeft, devicePixelsX, micrometresX),
                      frameToPixels(std::int64_t{frameBottom} - frameTop, devicePixelsY, micrometresY)};
}

} // namespace

void Metafile::setSize(std::int32_t width, std::int32_t height)
{
    width_ = width;
    height_ = height;
}

void Metafile::loadFromBytes(std::string bytes)
{
    const std::optional<HeaderSize> size = headerSize(bytes);
    if (!size)
        throw MetafileError("Neplatný metasoubor");
    width_ = size->width;
    height_ = size->height;
    bytes_ = std::move(bytes);
}

void Metafile::loadFromFile(const std::string& path)
{
    loadFromBytes(readFile(path));
}

void Metafile::saveToFile(const std::string& path) const
{
    if (bytes_.empty())
        throw MetafileError("Metasoubor je prázdný");
    atomicWrite(path, bytes_);
}

} // namespace platform
