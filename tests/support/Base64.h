#pragma once

#include <string>

namespace test_support {

// The bytes of base64 text (as qpdf's JSON gives stream data); characters outside the
// alphabet, padding included, are skipped.
std::string base64Decode(const std::string& text);

} // namespace test_support
