#include "platform/report/WorkSteps_p.h"

namespace platform {

std::uint64_t& workSteps()
{
    thread_local std::uint64_t steps = 0;
    return steps;
}

} // namespace platform
