#pragma once

#include "platform/gdi/GdiFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A memory device context for measuring text: a resolution and the one font selected into
// it. Every query answers for the selected font and gives nothing while none is selected.
class MemoryDC {
public:
    // Device units per inch, as the screen's (96).
    std::int32_t logPixelsY() const { return 96; }

    // Selects the font (nullptr selects none); gives the font that was selected before.
    std::shared_ptr<const GdiFont> selectFont(std::shared_ptr<const GdiFont> font);
    const std::shared_ptr<const GdiFont>& selectedFont() const { return font_; }

    std::optional<TextMetrics> textMetrics() const;
    std::optional<OutlineTextMetrics> outlineTextMetrics() const;
    std::optional<AbcWidth> abcWidth(char32_t ch) const;
    std::optional<std::int32_t> advanceWidth(char32_t ch) const;
    // GdiFont::fontData of the selected font.
    std::optional<std::string_view> fontData(std::uint32_t table) const;

private:
    std::shared_ptr<const GdiFont> font_;
};

} // namespace platform
