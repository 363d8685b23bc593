#include "platform/gdi/FontSubset.h"

#include <hb-subset.h>
#include <hb.h>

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
    hb_set_add(hb_subset_input_glyph_set(input.get()), 0);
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
