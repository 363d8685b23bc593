#include "platform/image/JpegHeader.h"

#include "platform/binary/ByteCursor.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kSOI = 0xD8;
constexpr std::uint8_t kSOF0 = 0xC0;
constexpr std::uint8_t kSOF3 = 0xC3;
constexpr std::uint8_t kAPP14 = 0xEE;
constexpr std::uint8_t kTEM = 0x01;
constexpr std::uint8_t kRST0 = 0xD0;
constexpr std::uint8_t kEOI = 0xD9;

} // namespace

std::optional<JpegHeader> readJpegHeader(std::string_view data)
{
    BigEndianCursor in(data);
    if (in.u8() != kMarker || in.u8() != kSOI)
        return std::nullopt;
    JpegHeader header;
    while (!in.failed()) {
        if (in.u8() != kMarker)
            return std::nullopt;
        std::uint8_t code = in.u8();
        // Fill bytes before the marker code (T.81 B.1.1.2).
        while (code == kMarker && !in.failed())
            code = in.u8();
        if (in.failed() || code == kTEM || (code >= kRST0 && code <= kEOI))
            return std::nullopt;
        const std::uint16_t length = in.u16();
        if (length < 2)
            return std::nullopt;
        BigEndianCursor segment(in.bytes(length - 2u));
        if (in.failed())
            return std::nullopt;
        if (code >= kSOF0 && code <= kSOF3) {
            const std::uint8_t precision = segment.u8();
            header.height = segment.u16();
            header.width = segment.u16();
            header.components = segment.u8();
            const std::uint8_t c = header.components;
            if (segment.failed() || precision != 8 || header.width == 0 || header.height == 0
                || (c != 1 && c != 3 && c != 4))
                return std::nullopt;
            return header;
        }
        if (code == kAPP14 && segment.bytes(5) == std::string_view("Adobe"))
            header.adobe = true;
    }
    return std::nullopt;
}

} // namespace platform
