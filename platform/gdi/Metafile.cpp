#include "platform/gdi/Metafile.h"

#include "platform/files/Files.h"
#include "platform/gdi/EmfHeader.h"
#include "platform/gdi/MetafileError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace {

struct HeaderSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Frame extent in 0.01 mm to pixels of a device of `pixels` pixels over `micrometres`.
std::int32_t frameToPixels(std::int64_t frame, std::int64_t pixels, std::int64_t micrometres)
{
    const double value =
        std::round(static_cast<double>(frame) * 10.0 * static_cast<double>(pixels) / static_cast<double>(micrometres));
    return static_cast<std::int32_t>(std::clamp(value, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

// The picture size that the metafile's header gives; none when the bytes do not start with
// one or its reference device has no size.
std::optional<HeaderSize> headerSize(std::string_view bytes)
{
    const std::optional<EmfHeader> h = readEmfHeader(bytes);
    if (!h)
        return std::nullopt;
    const std::int64_t micrometresX = h->micrometresX();
    const std::int64_t micrometresY = h->micrometresY();
    if (h->devicePixels.cx <= 0 || h->devicePixels.cy <= 0 || micrometresX <= 0 || micrometresY <= 0)
        return std::nullopt;
    return HeaderSize{frameToPixels(std::int64_t{h->frame.right} - h->frame.left, h->devicePixels.cx, micrometresX),
                      frameToPixels(std::int64_t{h->frame.bottom} - h->frame.top, h->devicePixels.cy, micrometresY)};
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
