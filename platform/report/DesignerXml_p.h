#pragma once

#include <string>
#include <string_view>

namespace platform {

// The bytes of a template as the designer reads them, made the XML document it means, for the
// XML reader: in a file declared UTF-8 (or not declared), each attribute value and each run of
// text that is not UTF-8 is read as windows-1250; an "&" that starts no reference to a character
// or to a predefined entity stands for itself; whatever follows the root element's end is left out. Comments,
// CDATA sections and processing instructions stay as they are, and so does a file in an
// encoding that is not a superset of ASCII (UTF-16). Anything else that is not XML stays for
// the XML reader to refuse.
std::string designerXml(std::string_view bytes);

} // namespace platform
