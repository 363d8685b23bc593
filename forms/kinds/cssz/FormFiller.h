#pragma once

#include <string>

namespace forms {

// Hands a filing saved as `Xml` (a full path) to the form filler of cssz.ini (TIniCSSZ): copies
// the template `Sablona`, a name below the program's folder ("\" read as "/"), to the program's
// folder as `NazevKopie`, replacing it, then starts the filler, its name exactly as configured (one
// holding "/" as it stands, a bare name on PATH), detached and without a shell, with the two
// arguments: the copy's full path, then `Xml`. Returns at once. A copy that fails and a filler
// that cannot be started are silent; the filler then works without the copy or not at all.
void SpustFormFiller(const std::string& Sablona, const std::string& NazevKopie, const std::string& Xml);

} // namespace forms
