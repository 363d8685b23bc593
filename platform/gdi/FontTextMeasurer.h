#pragma once

#include "platform/gdi/MetafileTextMeasurer.h"

#include <memory>

namespace platform {

// Measures text in the installed fonts (GdiFont over FontCatalog::installed()), so that a
// recorded page carries the advances its fonts really have: each UTF-16 unit advances by its
// character's A + B + C width in the font made from the LogFont, in the LogFont's own units
// (a surrogate pair measures as its character on the first unit, 0 on the second; a lone
// surrogate as the face's missing glyph); the ascent and descent are the font's. Fonts are
// made once per LogFont and kept. A font that cannot be made measures every unit as 0 wide,
// with ascent and descent 0; a font configuration that cannot be loaded raises
// std::runtime_error. One measurer may be used from several threads at once.
class FontTextMeasurer final : public MetafileTextMeasurer {
public:
    FontTextMeasurer();
    ~FontTextMeasurer() override;
    FontTextMeasurer(const FontTextMeasurer&) = delete;
    FontTextMeasurer& operator=(const FontTextMeasurer&) = delete;

    MetafileTextMeasure measure(const LogFont& font, std::u16string_view text) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

} // namespace platform
