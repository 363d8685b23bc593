#pragma once

#include <string>
#include <string_view>

namespace mailer {

// Whether the text is empty once the characters up to the blank (control characters and
// blanks) are cut from both of its ends.
bool JePrazdny(std::string_view Text);

// The invoice list's path from the INI keys: "CestaMORVAK" (kept as it stands), "/" and
// "Sestavy" when "CestaMORVAK" is not blank, else "Sestavy" alone; every "\" becomes "/".
std::string CestaSeznamuFaktur(std::string_view CestaMORVAK, std::string_view Sestavy);

// The folder part of a path: up to and including the last "/"; without one, a drive prefix
// ("C:"); else empty.
std::string AdresarSouboru(std::string_view Cesta);

} // namespace mailer
