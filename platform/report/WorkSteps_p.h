#pragma once

#include <cstdint>

namespace platform {

// The steps that the engine's loops over the parts of a template and its patterns have taken on
// this thread: tests bound the work of hostile inputs by it.
std::uint64_t& workSteps();

} // namespace platform
