#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

// A bounds-checked cursor over bytes from outside, reading numbers in the byte order Order.
// A read, skip or seek that would pass the end reads nothing and fails the cursor for good:
// every later read fails as well, numbers read as 0 and byte spans as empty views. Check
// failed() after a group of reads before trusting what they gave.
template <std::endian Order> class ByteCursor {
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

    std::uint8_t u8() { return fixed<std::uint8_t>(); }
    std::uint16_t u16() { return fixed<std::uint16_t>(); }
    std::int16_t i16() { return static_cast<std::int16_t>(fixed<std::uint16_t>()); }
    std::uint32_t u32() { return fixed<std::uint32_t>(); }
    std::int32_t i32() { return static_cast<std::int32_t>(fixed<std::uint32_t>()); }
    std::uint64_t u64() { return fixed<std::uint64_t>(); }
    // IEEE 754 single and double precision numbers.
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    // A whole number of 1, 2, 4 or 8 bytes, unsigned or two's complement; another width fails.
    std::uint64_t unsignedOf(std::uint64_t width)
    {
        switch (width) {
        case 1: return fixed<std::uint8_t>();
        case 2: return fixed<std::uint16_t>();
        case 4: return fixed<std::uint32_t>();
        case 8: return fixed<std::uint64_t>();
        default: failed_ = true; return 0;
        }
    }
    std::int64_t signedOf(std::uint64_t width);
    // The next n bytes.
    std::string_view bytes(std::uint64_t n);

    // Whether count items of itemSize bytes each can still follow; fails the cursor when not.
    // Checked before a count read from the bytes is used to reserve or loop.
    bool fits(std::uint64_t count, std::uint64_t itemSize);

private:
    // The next sizeof(T) bytes as a number in the byte order Order; 0 when they do not fit.
    template <std::unsigned_integral T> T fixed()
    {
        if (failed_ || sizeof(T) > bytes_.size() - offset_) {
            failed_ = true;
            return 0;
        }
        T value;
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        if constexpr (sizeof(T) > 1 && Order != std::endian::native) {
            T swapped = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i, value >>= 8)
                swapped = static_cast<T>(swapped << 8 | (value & 0xFF));
            value = swapped;
        }
        return value;
    }

    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

using LittleEndianCursor = ByteCursor<std::endian::little>;
using BigEndianCursor = ByteCursor<std::endian::big>;

extern template class ByteCursor<std::endian::little>;
extern template class ByteCursor<std::endian::big>;

} // namespace platform
