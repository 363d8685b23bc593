#pragma once

#include "platform/binary/ByteCursor.h"

#include <cstdint>

namespace platform {

// The cursor over the bytes of a TrueType font or table: every value big-endian (OpenType
// specification, "Data types").
class FontTableReader : public BigEndianCursor {
public:
    using BigEndianCursor::BigEndianCursor;

    // The tag of four ASCII letters as a number, 'cmap' = 0x636D6170.
    static constexpr std::uint32_t tag(const char (&name)[5])
    {
        return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16
            | std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
    }
};

} // namespace platform
