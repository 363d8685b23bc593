#pragma once

#include <string>
#include <string_view>

namespace qelpdf {

// The data deflated in the zlib format (RFC 1950): level 7, window bits 15, memory level 8,
// default strategy. Raises EPdfInvalidOperation "FlateDecode" when zlib fails.
std::string Deflate(std::string_view Data);

} // namespace qelpdf
