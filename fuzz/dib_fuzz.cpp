// libFuzzer entry for device-independent bitmaps: the input's first four bytes (little-endian)
// give the length of the header part, the rest after it is the pixel data; the bitmap is read
// as it stands and flipped, and transferred whole, halved and mirrored. A bitmap that is
// refused gives nothing; anything else (a crash, a sanitizer report, an exception) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gdi/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t infoSize =
        (std::size_t{data[0]} | std::size_t{data[1]} << 8 | std::size_t{data[2]} << 16 | std::size_t{data[3]} << 24)
        % (size - 3);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    for (const bool flip : {false, true}) {
        const auto dib =
            platform::readDib(rest.substr(0, infoSize), rest.substr(infoSize), platform::DIB_RGB_COLORS, flip);
        if (!dib)
            continue;
        platform::transferDib(*dib, 0, 0, dib->width, dib->height, dib->width, dib->height);
        platform::transferDib(*dib, dib->width / 2, 1, -dib->width, -dib->height, (dib->width + 1) / 2,
                              (dib->height + 1) / 2);
    }
    return 0;
}
