#pragma once

#include <bit>
#include <cstdint>
#include <string>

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

} // namespace platform::emf_writer
