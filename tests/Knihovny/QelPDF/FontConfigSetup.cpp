// The tests' own font configuration (tests/platform/gdi/fixtures/fonts.conf.in), taken by the
// document's font catalog on its first use.
#include <cstdlib>

namespace {

const bool configured = [] { return setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1) == 0; }();

} // namespace
