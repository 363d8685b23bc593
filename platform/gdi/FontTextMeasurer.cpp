#include "platform/gdi/FontTextMeasurer.h"

#include "platform/gdi/GdiFont.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A font made from a LogFont, its metrics and the advances measured so far; no font when it
// cannot be made.
struct MeasuringFont {
    std::shared_ptr<const GdiFont> font;
    TextMetrics metrics;
    // The advances of the first characters by code, those not measured yet absent; the
    // others by character.
    std::array<std::optional<std::int32_t>, 0x300> firstAdvances{};
    std::unordered_map<char32_t, std::int32_t> advances;

    std::int32_t advance(char32_t ch)
    {
        if (ch < firstAdvances.size()) {
            std::optional<std::int32_t>& known = firstAdvances[ch];
            if (!known)
                known = measured(ch);
            return *known;
        }
        const auto [found, added] = advances.try_emplace(ch, 0);
        if (added)
            found->second = measured(ch);
        return found->second;
    }

    std::int32_t measured(char32_t ch) const { return font->advanceWidth(ch); }
};

} // namespace

struct FontTextMeasurer::Cache {
    std::mutex mutex;
    std::map<LogFont, MeasuringFont> fonts;
    // The entry measured last: texts mostly come in runs of one font.
    std::map<LogFont, MeasuringFont>::iterator last = fonts.end();

    MeasuringFont& fontFor(const LogFont& logFont)
    {
        if (last != fonts.end() && last->first == logFont)
            return last->second;
        last = fonts.find(logFont);
        if (last == fonts.end()) {
            MeasuringFont made{GdiFont::create(logFont), {}, {}, {}};
            if (made.font)
                made.metrics = made.font->textMetrics();
            last = fonts.emplace(logFont, std::move(made)).first;
        }
        return last->second;
    }
};

FontTextMeasurer::FontTextMeasurer() : cache_(std::make_unique<Cache>())
{
}

FontTextMeasurer::~FontTextMeasurer() = default;

MetafileTextMeasure FontTextMeasurer::measure(const LogFont& font, std::u16string_view text) const
{
    MetafileTextMeasure result;
    result.advances.assign(text.size(), 0);
    // GdiFont is used by one thread at a time.
    const std::lock_guard lock(cache_->mutex);
    MeasuringFont& measuring = cache_->fontFor(font);
    if (!measuring.font)
        return result;
    result.ascent = measuring.metrics.tmAscent;
    result.descent = measuring.metrics.tmDescent;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        const bool pair = isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        if (pair)
            ch = 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
        result.advances[i] = measuring.advance(ch);
        if (pair)
            ++i;
    }
    return result;
}

} // namespace platform
