#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// A rectangle of an EMR_HEADER, its right and bottom edges included (MS-WMF 2.2.2.19 RectL).
struct EmfRectL {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A size of an EMR_HEADER (MS-WMF 2.2.2.22 SizeL).
struct EmfSizeL {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

// What a metafile's EMR_HEADER (MS-EMF 2.3.4.2) says of its picture and reference device.
struct EmfHeader {
    // The picture's bounds in device units and its frame in 0.01 mm.
    EmfRectL bounds;
    EmfRectL frame;
    // The size of the object table.
    std::uint16_t handles = 0;
    // The reference device in pixels and in millimetres.
    EmfSizeL devicePixels;
    EmfSizeL deviceMillimetres;
    // The reference device in micrometres, when the header has the second extension.
    std::optional<EmfSizeL> deviceMicrometres;

    // The reference device's width and height in micrometres: those of the second extension
    // when both are positive, else its millimetres times 1000.
    std::int64_t micrometresX() const;
    std::int64_t micrometresY() const;
};

// Reads the EMR_HEADER at the start of the bytes: a whole metafile or the header record
// alone. The first extension's fields (at 88) exist when the record is at least 100 bytes and
// neither the description nor the pixel format (when there is one) starts before byte 100;
// the second extension's (at 100) likewise from byte 108. Nothing when the bytes do not
// start with an EMR_HEADER of at least 88 bytes, a multiple of 4 and within the bytes, with
// the " EMF" signature.
std::optional<EmfHeader> readEmfHeader(std::string_view bytes);

} // namespace platform
