#include "platform/gdi/FontSubset.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <memory>

namespace platform {

namespace {

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

bool hasTable(hb_face_t* face, const char* tag)
{
    const Blob table(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
    return hb_blob_get_length(table.get()) > 0;
}

// The tables a PDF viewer reads from an embedded TrueType program: the outlines and their
// metrics, the hinting programs, the character map of a simple font, and the naming and
// classing tables. Layout tables (substitutions, positioning, kerning) are never read from
// an embedded font: the content stream places every glyph.
constexpr std::array kKeptTables{"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                 "loca", "maxp", "name", "OS/2", "post", "prep"};

// Every table of the face outside kKeptTables into the input's drop set.
void dropOtherTables(hb_face_t* face, hb_subset_input_t* input)
{
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    std::array<hb_tag_t, 32> tags{};
    unsigned int start = 0;
    unsigned int count = tags.size();
    while (hb_face_get_table_tags(face, start, &count, tags.data()), count > 0) {
        for (unsigned int i = 0; i < count; ++i)
            if (std::none_of(kKeptTables.begin(), kKeptTables.end(),
                             [tag = tags[i]](const char* kept) { return hb_tag_from_string(kept, 4) == tag; }))
                hb_set_add(drop, tags[i]);
        start += count;
        count = tags.size();
    }
}

} // namespace

std::optional<std::string> subsetFont(std::string_view fontFile, std::span<const char32_t> keep)
{
    const Blob blob(hb_blob_create_or_fail(fontFile.data(), static_cast<unsigned int>(fontFile.size()),
                                           HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    if (!blob)
        return std::nullopt;
    const Face face(hb_face_create(blob.get(), 0));
    const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input || !hasTable(face.get(), "glyf"))
        return std::nullopt;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t ch : keep)
        hb_set_add(unicodes, ch);
    // Glyph 0 is not asked for: hb-subset keeps it anyway, and any glyph asked for would make
    // it match the face's whole character map against the glyphs.
    dropOtherTables(face.get(), input.get());
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset || !hasTable(subset.get(), "glyf") || !hasTable(subset.get(), "loca")
        || !hasTable(subset.get(), "head"))
        return std::nullopt;
    const Blob result(hb_face_reference_blob(subset.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(result.get(), &length);
    if (length == 0)
        return std::nullopt;
    return std::string(data, length);
}

} // namespace platform
