// What the files of TPdfDocument share.
#pragma once

#include <chrono>
#include <string_view>

namespace qelpdf::pdfdocument {

// The producer named in the information dictionary and the XMP packet.
constexpr std::string_view kProducer = "Quelmar PDF engine 1.18.5109";

// The clock's time in whole seconds.
inline std::chrono::sys_seconds Now()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

} // namespace qelpdf::pdfdocument
