#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A bounds-checked cursor over enhanced-metafile bytes, read as little-endian values
// (MS-EMF 1.3.2: every value is little-endian). A read or seek that would pass the end reads
// nothing, gives 0 (or an empty view) and leaves the reader failed for good: every later read
// fails too. Check failed() before trusting what was read.
class EmfReader {
public:
    explicit EmfReader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t offset() const { return offset_; }
    // Bytes left to read; none once failed.
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }

    // Moves to an offset from the start; an offset beyond the end fails.
    EmfReader& seek(std::uint64_t offset);
    // Skips n bytes.
    EmfReader& skip(std::uint64_t n);

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    std::int32_t i32();
    // An IEEE 754 single-precision number.
    float f32();
    // The next n bytes.
    std::string_view bytes(std::uint64_t n);

    // Whether count items of itemSize bytes each can still follow; fails the reader when not.
    // Checked before a count read from the bytes is used to loop.
    bool fits(std::uint64_t count, std::uint64_t itemSize);

private:
    std::uint32_t unsignedOf(std::size_t width);

    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

} // namespace platform
