#include "platform/gdi/SystemColors.h"

#include <array>

namespace platform {
namespace {

// By index, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
// clang-format off
constexpr std::array<std::uint32_t, systemColorCount> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};
// clang-format on

} // namespace

std::uint32_t systemColor(std::uint32_t index)
{
    return index < kSystemColors.size() ? kSystemColors[index] : 0;
}

} // namespace platform
