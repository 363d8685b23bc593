#include "platform/binary/ByteCursor.h"

namespace platform {

template <std::endian Order> ByteCursor<Order>& ByteCursor<Order>::seek(std::uint64_t offset)
{
    if (failed_ || offset > bytes_.size())
        failed_ = true;
    else
        offset_ = static_cast<std::size_t>(offset);
    return *this;
}

template <std::endian Order> ByteCursor<Order>& ByteCursor<Order>::skip(std::uint64_t n)
{
    bytes(n);
    return *this;
}

template <std::endian Order> std::int64_t ByteCursor<Order>::signedOf(std::uint64_t width)
{
    const std::uint64_t value = unsignedOf(width);
    if (failed_ || width == 8)
        return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << (width * 8 - 1);
    return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

template <std::endian Order> std::string_view ByteCursor<Order>::bytes(std::uint64_t n)
{
    if (failed_ || n > bytes_.size() - offset_) {
        failed_ = true;
        return {};
    }
    const std::string_view data = bytes_.substr(offset_, static_cast<std::size_t>(n));
    offset_ += static_cast<std::size_t>(n);
    return data;
}

template <std::endian Order> bool ByteCursor<Order>::fits(std::uint64_t count, std::uint64_t itemSize)
{
    if (!failed_ && itemSize != 0 && count > (bytes_.size() - offset_) / itemSize)
        failed_ = true;
    return !failed_;
}

template class ByteCursor<std::endian::little>;
template class ByteCursor<std::endian::big>;

} // namespace platform
