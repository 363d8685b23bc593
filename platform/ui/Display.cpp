#include "platform/ui/Display.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

bool displayAvailable()
{
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
        const std::string_view spec(platform);
        const std::string_view name = spec.substr(0, spec.find(':'));
        if (name == "offscreen" || name == "minimal")
            return true;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace platform
