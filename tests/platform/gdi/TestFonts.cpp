#include "tests/platform/gdi/TestFonts.h"

#include "platform/codepage/CodePage.h"

namespace gdi_test {

const platform::FontCatalog& testCatalog()
{
    static const platform::FontCatalog catalog(std::string(TEST_FONTS_CONF));
    return catalog;
}

std::shared_ptr<const platform::GdiFont> emFont(const std::string& family, int weight, bool italic)
{
    platform::LogFont logFont;
    logFont.lfHeight = -1000;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfFaceName = platform::utf8ToUtf16(family);
    return platform::GdiFont::create(logFont, testCatalog());
}

} // namespace gdi_test
