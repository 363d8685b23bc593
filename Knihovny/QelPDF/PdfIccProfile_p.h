#pragma once

#include <string>

namespace qelpdf {

// An ICC version 2.1 monitor profile of the sRGB colour space (IEC 61966-2-1): RGB to XYZ,
// D50-adapted colorants (Bradford) and the sRGB tone curve as a 1024-entry table, computed
// from the published primaries, white point and transfer function.
std::string SrgbIccProfile();

} // namespace qelpdf
