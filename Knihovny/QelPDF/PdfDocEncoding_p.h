#pragma once

#include <optional>

namespace qelpdf {

// The PDFDocEncoding byte of a character (ISO 32000-1, Annex D), or none when the encoding
// lacks it.
std::optional<unsigned char> PdfDocEncodingByte(char32_t ch);

} // namespace qelpdf
