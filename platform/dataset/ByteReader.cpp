#include "platform/dataset/ByteReader.h"

#include <bit>

namespace platform {

std::uint64_t ByteReader::unsignedOf(std::size_t width)
{
    if (width != 1 && width != 2 && width != 4 && width != 8)
        failed_ = true;
    const std::string_view data = bytes(width);
    if (failed_)
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(data[i]);
    return value;
}

std::int64_t ByteReader::signedOf(std::size_t width)
{
    const std::uint64_t value = unsignedOf(width);
    if (failed_ || width == 8)
        return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << (width * 8 - 1);
    return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

double ByteReader::f64()
{
    return std::bit_cast<double>(u64());
}

std::string_view ByteReader::bytes(std::uint64_t n)
{
    if (failed_ || n > bytes_.size() - offset_) {
        failed_ = true;
        return {};
    }
    const std::string_view data = bytes_.substr(offset_, static_cast<std::size_t>(n));
    offset_ += static_cast<std::size_t>(n);
    return data;
}

bool ByteReader::fits(std::uint64_t count, std::uint64_t itemSize)
{
    if (!failed_ && itemSize != 0 && count > (bytes_.size() - offset_) / itemSize)
        failed_ = true;
    return !failed_;
}

} // namespace platform
