#pragma once

#include <cstdint>

namespace platform {

// The number of system-colour indexes, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
inline constexpr std::uint32_t systemColorCount = 31;

// The Windows default colour (0x00RRGGBB) of a system-colour index (GetSysColor); black for
// an index beyond the table.
std::uint32_t systemColor(std::uint32_t index);

} // namespace platform
