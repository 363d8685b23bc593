#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Little-endian appenders for the bytes of enhanced-metafile records.
namespace platform::emf_writer {

inline void u8(std::string& out, std::uint8_t value)
{
    out.push_back(static_cast<char>(value));
}

inline void u16(std::string& out, std::uint16_t value)
{
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out.append(bytes, sizeof bytes);
}

inline void u32(std::string& out, std::uint32_t value)
{
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 24)};
    out.append(bytes, sizeof bytes);
}

inline void i32(std::string& out, std::int32_t value)
{
    u32(out, static_cast<std::uint32_t>(value));
}

inline void f32(std::string& out, float value)
{
    u32(out, std::bit_cast<std::uint32_t>(value));
}

// Every unit, then zeros up to a multiple of four bytes.
inline void u16Padded(std::string& out, std::u16string_view units)
{
    const std::size_t at = out.size();
    out.resize(at + (units.size() * 2 + 3) / 4 * 4);
    char* byte = out.data() + at;
    for (const char16_t unit : units) {
        *byte++ = static_cast<char>(unit);
        *byte++ = static_cast<char>(unit >> 8);
    }
}

inline void i32s(std::string& out, std::span<const std::int32_t> values)
{
    const std::size_t at = out.size();
    out.resize(at + values.size() * 4);
    char* byte = out.data() + at;
    for (const std::int32_t value : values) {
        const auto bits = static_cast<std::uint32_t>(value);
        *byte++ = static_cast<char>(bits);
        *byte++ = static_cast<char>(bits >> 8);
        *byte++ = static_cast<char>(bits >> 16);
        *byte++ = static_cast<char>(bits >> 24);
    }
}

} // namespace platform::emf_writer
