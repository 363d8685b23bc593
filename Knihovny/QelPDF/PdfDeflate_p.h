#pragma once

#include <string>
#include <string_view>

namespace qelpdf {

// How hard Deflate looks for repeats: Dense (libdeflate's level 4) for page contents and the
// other streams, where level 6 saves 5% of the bytes at an eighth more time; Quick (level 1)
// for font programs, whose glyph data repeat little: there level 4 saves 3% at twice the time.
enum class TPdfDeflateLevel { Dense, Quick };

// The data deflated in the zlib format (RFC 1950) by libdeflate at the level: the same bytes
// for the same data. Raises EPdfInvalidOperation "FlateDecode" when it fails.
std::string Deflate(std::string_view Data, TPdfDeflateLevel Level = TPdfDeflateLevel::Dense);

} // namespace qelpdf
