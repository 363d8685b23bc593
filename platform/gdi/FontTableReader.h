#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A bounds-checked cursor over the bytes of a TrueType table, read as big-endian values
// (OpenType specification, "Data types"). A read or seek that would pass the end reads
// nothing, gives 0 and leaves the reader failed for good: every later read fails too.
// Check failed() before trusting what was read.
class FontTableReader {
public:
    explicit FontTableReader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t offset() const { return offset_; }
    // Bytes left to read; none once failed.
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }

    // Moves to an offset from the start of the table; an offset beyond the end fails.
    FontTableReader& seek(std::uint64_t offset);
    // Skips n bytes.
    FontTableReader& skip(std::uint64_t n);

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    // The next n bytes.
    std::string_view bytes(std::uint64_t n);

    // Whether count items of itemSize bytes each can still follow; fails the reader when not.
    // Checked before a count read from the table is used to loop.
    bool fits(std::uint64_t count, std::uint64_t itemSize);

    // The tag of four ASCII letters as a number, 'cmap' = 0x636D6170.
    static constexpr std::uint32_t tag(const char (&name)[5])
    {
        return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
               std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
    }

private:
    std::uint64_t unsignedOf(std::size_t width);

    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

} // namespace platform
