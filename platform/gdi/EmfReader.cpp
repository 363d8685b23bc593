#include "platform/gdi/EmfReader.h"

#include <bit>

namespace platform {

EmfReader& EmfReader::seek(std::uint64_t offset)
{
    if (failed_ || offset > bytes_.size())
        failed_ = true;
    else
        offset_ = static_cast<std::size_t>(offset);
    return *this;
}

EmfReader& EmfReader::skip(std::uint64_t n)
{
    bytes(n);
    return *this;
}

std::uint32_t EmfReader::unsignedOf(std::size_t width)
{
    const std::string_view data = bytes(width);
    std::uint32_t value = 0;
    for (std::size_t i = data.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(data[i]);
    return value;
}

std::uint8_t EmfReader::u8()
{
    return static_cast<std::uint8_t>(unsignedOf(1));
}

std::uint16_t EmfReader::u16()
{
    return static_cast<std::uint16_t>(unsignedOf(2));
}

std::int16_t EmfReader::i16()
{
    return static_cast<std::int16_t>(u16());
}

std::uint32_t EmfReader::u32()
{
    return unsignedOf(4);
}

std::int32_t EmfReader::i32()
{
    return static_cast<std::int32_t>(u32());
}

float EmfReader::f32()
{
    return std::bit_cast<float>(u32());
}

std::string_view EmfReader::bytes(std::uint64_t n)
{
    if (failed_ || n > bytes_.size() - offset_) {
        failed_ = true;
        return {};
    }
    const std::string_view data = bytes_.substr(offset_, static_cast<std::size_t>(n));
    offset_ += static_cast<std::size_t>(n);
    return data;
}

bool EmfReader::fits(std::uint64_t count, std::uint64_t itemSize)
{
    if (!failed_ && itemSize != 0 && count > (bytes_.size() - offset_) / itemSize)
        failed_ = true;
    return !failed_;
}

} // namespace platform
