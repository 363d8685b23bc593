#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A bounds-checked cursor over bytes from outside, read as little-endian values. A read that
// would pass the end reads nothing, gives 0 (or an empty view) and leaves the reader failed
// for good: every later read fails as well. Check failed() before trusting what was read.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    // Bytes read so far.
    std::size_t offset() const { return offset_; }
    // Bytes left to read; none once failed.
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedOf(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedOf(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedOf(4)); }
    std::uint64_t u64() { return unsignedOf(8); }
    // A whole number of 1, 2, 4 or 8 bytes, unsigned or two's complement; another width fails.
    std::uint64_t unsignedOf(std::size_t width);
    std::int64_t signedOf(std::size_t width);
    // An IEEE 754 double.
    double f64();
    // The next n bytes.
    std::string_view bytes(std::uint64_t n);

    // Whether count items of itemSize bytes each can still follow; fails the reader when not.
    // Checked before a count read from the bytes is used to reserve or loop.
    bool fits(std::uint64_t count, std::uint64_t itemSize);

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

} // namespace platform
