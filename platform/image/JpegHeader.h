#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// What the frame header of a JPEG file (ITU-T T.81, B.2.2) tells: the size in pixels and
// the number of colour components (1 grey, 3 colour, 4 CMYK), and whether an Adobe APP14
// segment marks its CMYK values as stored inverted.
struct JpegHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t components = 0;
    bool adobe = false;
};

// Reads the header of a JPEG file up to its first frame header (SOF0 to SOF3), reading no
// image data. Nothing when the data do not start with SOI, a segment's length is below 2 or
// passes the end, a marker without a length comes before the frame, or the frame has not
// 8 bits per sample, 1, 3 or 4 components and a size above 0.
std::optional<JpegHeader> readJpegHeader(std::string_view data);

} // namespace platform
