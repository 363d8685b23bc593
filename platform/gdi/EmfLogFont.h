#pragma once

#include "platform/gdi/EmfReader.h"
#include "platform/gdi/LogFont.h"

#include <cstddef>
#include <string>

namespace platform {

// Size of a LOGFONTW record in a metafile (MS-EMF 2.2.13 LogFont).
constexpr std::size_t EMF_LOGFONT_SIZE = 92;

// Appends the font as a LOGFONTW record: the face name in at most 32 UTF-16 units, the rest
// of its 32 units NUL.
void appendEmfLogFont(std::string& out, const LogFont& font);

// Reads a LOGFONTW record: the face name ends at its first NUL or after 32 units. With fewer
// than 92 bytes left the reader fails and the result is a default LogFont.
LogFont readEmfLogFont(EmfReader& in);

} // namespace platform
