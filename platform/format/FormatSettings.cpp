#include "platform/format/FormatSettings.h"

namespace platform {

const FormatSettings& regionalSettings()
{
    static const FormatSettings settings;
    return settings;
}

} // namespace platform
