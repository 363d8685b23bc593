#include "platform/gdi/TextShaper.h"

#include "platform/gdi/GdiFont.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace platform {

namespace {

struct CodePoint {
    char32_t value;
    std::size_t offset; // in UTF-16 units
    std::size_t length;
};

std::vector<CodePoint> codePoints(std::u16string_view text)
{
    std::vector<CodePoint> points;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            points.push_back({0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), i, 2});
            i += 2;
        } else {
            points.push_back({unit, i, 1});
            ++i;
        }
    }
    return points;
}

bool complexScript(hb_script_t script)
{
    // clang-format off
    switch (script) {
    case HB_SCRIPT_COMMON: case HB_SCRIPT_INHERITED: case HB_SCRIPT_UNKNOWN: case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK: case HB_SCRIPT_CYRILLIC: case HB_SCRIPT_HAN: case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
        return false;
    default:
        return true;
    }
    // clang-format on
}

struct Item {
    std::size_t first; // code points
    std::size_t end;
    FriBidiLevel level;
    hb_script_t script;
};

struct FontDeleter {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

std::unique_ptr<hb_font_t, FontDeleter> harfBuzzFont(const GdiFont& font)
{
    const std::string& bytes = font.fileBytes();
    hb_blob_t* blob = hb_blob_create(bytes.data(), static_cast<unsigned int>(bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, font.faceIndex());
    std::unique_ptr<hb_font_t, FontDeleter> hbFont(hb_font_create(face));
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return hbFont;
}

// The embedding level of each code point by the Unicode bidirectional algorithm; none when
// FriBidi cannot resolve them.
std::optional<std::vector<FriBidiLevel>> bidiLevels(const std::vector<CodePoint>& points, bool rightToLeft)
{
    const auto count = static_cast<FriBidiStrIndex>(points.size());
    std::vector<FriBidiChar> chars;
    for (const CodePoint& point : points)
        chars.push_back(point.value);
    std::vector<FriBidiCharType> types(points.size());
    std::vector<FriBidiBracketType> brackets(points.size());
    std::vector<FriBidiLevel> levels(points.size());
    fribidi_get_bidi_types(chars.data(), count, types.data());
    fribidi_get_bracket_types(chars.data(), count, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) == 0)
        return std::nullopt;
    return levels;
}

// Runs of code points of one level and one script, neutral characters joining the run they
// stand in; none when no run is right-to-left or of a complex script.
std::optional<std::vector<Item>> complexItems(const std::vector<CodePoint>& points,
                                              const std::vector<FriBidiLevel>& levels)
{
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<Item> items;
    bool complex = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        hb_script_t script = hb_unicode_script(unicode, points[i].value);
        const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
        if (!items.empty() && items.back().level == levels[i]
            && (neutral || items.back().script == script || items.back().script == HB_SCRIPT_COMMON)) {
            if (!neutral)
                items.back().script = script;
            items.back().end = i + 1;
        } else {
            items.push_back({i, i + 1, levels[i], neutral ? HB_SCRIPT_COMMON : script});
        }
        complex = complex || (levels[i] & 1) || complexScript(script);
    }
    if (!complex)
        return std::nullopt;
    return items;
}

// The items' visual order: from the highest level down to the lowest odd one, every run of
// items at that level or above is reversed.
std::vector<std::size_t> visualOrder(const std::vector<Item>& items)
{
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    int highest = 0;
    int lowestOdd = std::numeric_limits<int>::max();
    for (const Item& item : items) {
        highest = std::max(highest, static_cast<int>(item.level));
        if (item.level & 1)
            lowestOdd = std::min(lowestOdd, static_cast<int>(item.level));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (items[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && items[order[end]].level >= level)
                ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

// The item's text and its glyphs as HarfBuzz shapes them in the item's direction and script.
ShapedItem shapeItem(hb_font_t* hbFont, std::u16string_view text, const std::vector<CodePoint>& points,
                     const Item& item)
{
    const std::size_t from = points[item.first].offset;
    const std::size_t to = points[item.end - 1].offset + points[item.end - 1].length;
    ShapedItem out;
    out.text = std::u16string(text.substr(from, to - from));
    out.rightToLeft = item.level & 1;
    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(out.text.data()),
                        static_cast<int>(out.text.size()), 0, -1);
    hb_buffer_set_direction(buffer.get(), out.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), item.script == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : item.script);
    hb_buffer_set_language(buffer.get(), hb_language_get_default());
    hb_buffer_set_flags(buffer.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_shape(hbFont, buffer.get(), nullptr, 0);
    unsigned int glyphCount = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &glyphCount);
    for (unsigned int g = 0; g < glyphCount; ++g)
        out.glyphs.push_back(static_cast<std::uint16_t>(infos[g].codepoint));
    return out;
}

} // namespace

std::optional<std::vector<ShapedItem>> shapeText(const GdiFont& font, std::u16string_view text, bool rightToLeft)
{
    const std::vector<CodePoint> points = codePoints(text);
    if (points.empty())
        return std::nullopt;
    const std::optional<std::vector<FriBidiLevel>> levels = bidiLevels(points, rightToLeft);
    if (!levels)
        return std::nullopt;
    const std::optional<std::vector<Item>> items = complexItems(points, *levels);
    if (!items)
        return std::nullopt;
    const auto hbFont = harfBuzzFont(font);
    std::vector<ShapedItem> shaped;
    for (const std::size_t index : visualOrder(*items))
        shaped.push_back(shapeItem(hbFont.get(), text, points, (*items)[index]));
    return shaped;
}

} // namespace platform
