#include "platform/gdi/MemoryDC.h"

#include <utility>

namespace platform {

std::shared_ptr<const GdiFont> MemoryDC::selectFont(std::shared_ptr<const GdiFont> font)
{
    return std::exchange(font_, std::move(font));
}

std::optional<TextMetrics> MemoryDC::textMetrics() const
{
    if (!font_)
        return std::nullopt;
    return font_->textMetrics();
}

std::optional<OutlineTextMetrics> MemoryDC::outlineTextMetrics() const
{
    if (!font_)
        return std::nullopt;
    return font_->outlineTextMetrics();
}

std::optional<AbcWidth> MemoryDC::abcWidth(char32_t ch) const
{
    if (!font_)
        return std::nullopt;
    return font_->abcWidth(ch);
}

std::optional<std::int32_t> MemoryDC::advanceWidth(char32_t ch) const
{
    if (!font_)
        return std::nullopt;
    return font_->advanceWidth(ch);
}

std::optional<std::string_view> MemoryDC::fontData(std::uint32_t table) const
{
    if (!font_)
        return std::nullopt;
    return font_->fontData(table);
}

} // namespace platform
