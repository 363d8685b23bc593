#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A bounds-checked cursor over bytes from outside, reading numbers in the byte order Order.
// A read, skip or seek that would pass the end reads nothing and fails the cursor for good:
// every later read fails as well, numbers read as 0 and byte spans as empty views. Check
// failed() after a group of reads before trusting what they gave.
template <std::endian Order>
class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    std::size_t size() const { return bytes_.size(); }
    // The position from the start of the bytes.
    std::size_t offset() const { return offset_; }
    // Bytes left to read; none once failed.
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }

    // Moves to an offset from the start; the end itself is allowed, beyond it fails.
    ByteCursor& seek(std::uint64_t offset);
    // Skips n bytes.
    ByteCursor& skip(std::uint64_t n);

    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedOf(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedOf(2)); }
    std::int16_t i16() { return static_cast<std::int16_t>(unsignedOf(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedOf(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(unsignedOf(4)); }
    std::uint64_t u64() { return unsignedOf(8); }
    // IEEE 754 single and double precision numbers.
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    // A whole number of 1, 2, 4 or 8 bytes, unsigned or two's complement; another width fails.
    std::uint64_t unsignedOf(std::uint64_t width);
    std::int64_t signedOf(std::uint64_t width);
    // The next n bytes.
    std::string_view bytes(std::uint64_t n);

    // Whether count items of itemSize bytes each can still follow; fails the cursor when not.
    // Checked before a count read from the bytes is used to reserve or loop.
    bool fits(std::uint64_t count, std::uint64_t itemSize);

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

using LittleEndianCursor = ByteCursor<std::endian::little>;
using BigEndianCursor = ByteCursor<std::endian::big>;

extern template class ByteCursor<std::endian::little>;
extern template class ByteCursor<std::endian::big>;

} // namespace platform
