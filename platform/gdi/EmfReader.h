#pragma once

#include "platform/binary/ByteCursor.h"

namespace platform {

// The cursor over enhanced-metafile bytes: every value little-endian (MS-EMF 1.3.2).
class EmfReader : public LittleEndianCursor {
public:
    using LittleEndianCursor::LittleEndianCursor;
};

} // namespace platform
