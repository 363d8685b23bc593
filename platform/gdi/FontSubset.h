#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The font file (a single TrueType face) cut down to the glyphs of the characters and the
// parts of their composite glyphs, as a font file: glyph ids are kept (HarfBuzz's hb-subset
// with HB_SUBSET_FLAGS_RETAIN_GIDS), glyph 0 is always kept with its outline, and only the
// tables a PDF viewer reads from an embedded program stay (no layout tables: a glyph that
// only the face's substitutions reach is never drawn, as the PDF writer draws the glyphs of
// characters). None when the subsetter fails; the caller then embeds the whole face.
std::optional<std::string> subsetFont(std::string_view fontFile, std::span<const char32_t> keep);

} // namespace platform
