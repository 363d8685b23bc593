#include "platform/gdi/FontTableReader.h"

namespace platform {

FontTableReader& FontTableReader::seek(std::uint64_t offset)
{
    if (failed_ || offset > bytes_.size())
        failed_ = true;
    else
        offset_ = static_cast<std::size_t>(offset);
    return *this;
}

FontTableReader& FontTableReader::skip(std::uint64_t n)
{
    bytes(n);
    return *this;
}

std::uint64_t FontTableReader::unsignedOf(std::size_t width)
{
    const std::string_view data = bytes(width);
    std::uint64_t value = 0;
    for (const char c : data)
        value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

std::uint8_t FontTableReader::u8()
{
    return static_cast<std::uint8_t>(unsignedOf(1));
}

std::uint16_t FontTableReader::u16()
{
    return static_cast<std::uint16_t>(unsignedOf(2));
}

std::int16_t FontTableReader::i16()
{
    return static_cast<std::int16_t>(u16());
}

std::uint32_t FontTableReader::u32()
{
    return static_cast<std::uint32_t>(unsignedOf(4));
}

std::string_view FontTableReader::bytes(std::uint64_t n)
{
    if (failed_ || n > bytes_.size() - offset_) {
        failed_ = true;
        return {};
    }
    const std::string_view data = bytes_.substr(offset_, static_cast<std::size_t>(n));
    offset_ += static_cast<std::size_t>(n);
    return data;
}

bool FontTableReader::fits(std::uint64_t count, std::uint64_t itemSize)
{
    if (!failed_ && itemSize != 0 && count > (bytes_.size() - offset_) / itemSize)
        failed_ = true;
    return !failed_;
}

} // namespace platform
