#include "platform/gdi/EmfHeader.h"

#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfReader.h"

namespace platform {

namespace {

constexpr std::uint32_t minimumHeaderSize = 88;
constexpr std::uint32_t extension1End = 100;
constexpr std::uint32_t extension2End = 108;

EmfRectL readRect(EmfReader& in)
{
    EmfRectL r;
    r.left = in.i32();
    r.top = in.i32();
    r.right = in.i32();
    r.bottom = in.i32();
    return r;
}

EmfSizeL readSize(EmfReader& in)
{
    EmfSizeL s;
    s.cx = in.i32();
    s.cy = in.i32();
    return s;
}

// Whether a part of the record (the description or the pixel format) that the header names
// by its size and offset starts before the end of an extension, so that the extension's
// bytes are not its own. A part of size or offset 0 is not there.
bool startsBefore(std::uint32_t size, std::uint32_t offset, std::uint32_t end)
{
    return size != 0 && offset != 0 && offset < end;
}

// Whether the second extension gives the reference device a size.
bool hasMicrometres(const EmfHeader& h)
{
    return h.deviceMicrometres && h.deviceMicrometres->cx > 0 && h.deviceMicrometres->cy > 0;
}

} // namespace

std::int64_t EmfHeader::micrometresX() const
{
    return hasMicrometres(*this) ? deviceMicrometres->cx : std::int64_t{deviceMillimetres.cx} * 1000;
}

std::int64_t EmfHeader::micrometresY() const
{
    return hasMicrometres(*this) ? deviceMicrometres->cy : std::int64_t{deviceMillimetres.cy} * 1000;
}

std::optional<EmfHeader> readEmfHeader(std::string_view bytes)
{
    EmfReader in(bytes);
    const std::uint32_t type = in.u32();
    const std::uint32_t size = in.u32();
    EmfHeader h;
    h.bounds = readRect(in);
    h.frame = readRect(in);
    const std::uint32_t signature = in.u32();
    in.skip(12);
    h.handles = in.u16();
    in.skip(2);
    const std::uint32_t descriptionLength = in.u32();
    const std::uint32_t descriptionOffset = in.u32();
    in.skip(4);
    h.devicePixels = readSize(in);
    h.deviceMillimetres = readSize(in);
    if (in.failed() || type != EMR_HEADER || size < minimumHeaderSize || size % 4 != 0 || size > bytes.size()
        || signature != ENHMETA_SIGNATURE)
        return std::nullopt;
    if (size < extension1End || startsBefore(descriptionLength, descriptionOffset, extension1End))
        return h;
    const std::uint32_t pixelFormatSize = in.u32();
    const std::uint32_t pixelFormatOffset = in.u32();
    in.skip(4);
    if (startsBefore(pixelFormatSize, pixelFormatOffset, extension1End) || size < extension2End
        || startsBefore(descriptionLength, descriptionOffset, extension2End)
        || startsBefore(pixelFormatSize, pixelFormatOffset, extension2End))
        return h;
    h.deviceMicrometres = readSize(in);
    return h;
}

} // namespace platform
