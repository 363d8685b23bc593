// libFuzzer entry for font files: any input is opened as a font file (its first face, and
// its second when it is a collection), measured, and its face data taken and subset as for
// embedding. A file that is refused gives no font; anything else (a crash, a sanitizer
// report, an exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/InputFile.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/FontSubset.h"
#include "platform/gdi/GdiFont.h"

namespace {

void useFace(const std::string& file, std::uint32_t index)
{
    platform::LogFont logFont;
    logFont.lfHeight = -12;
    const auto font = platform::GdiFont::create(logFont, platform::FontFace{file, index, {"Fuzz"}});
    if (!font)
        return;
    font->textMetrics();
    font->outlineTextMetrics();
    const char32_t characters[] = {U' ', U'A', U'\u010D', U'\uF041', U'\U0001F600'};
    for (const char32_t c : characters)
        font->abcWidth(c);
    if (const auto face = font->fontData(0))
        platform::subsetFont(*face, characters);
    if (index == 0 && font->inCollection())
        useFace(file, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::InputFile input(".ttf");
    useFace(input.write(data, size), 0);
    return 0;
}
