#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The font file (a single TrueType face) cut down to the glyphs of the characters, as a font
// file: glyph ids are kept (HarfBuzz's hb-subset with HB_SUBSET_FLAGS_RETAIN_GIDS), glyph 0
// is always kept with its outline, and so is every glyph that a kept character's glyph is
// replaced with by the face's substitutions. None when the subsetter fails; the caller then embeds the whole face.
std::optional<std::string> subsetFont(std::string_view fontFile, std::span<const char32_t> keep);

} // namespace platform
