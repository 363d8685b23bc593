#pragma once

namespace forms {

// Registers every form kind with TFactorySpravaForm::Instance(), in the fixed order of the
// kinds, "Ostatni" as the fallback. Later calls do nothing.
void RegistrujDruhyFormularu();

} // namespace forms
