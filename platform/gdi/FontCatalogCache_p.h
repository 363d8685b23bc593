#pragma once

#include "platform/gdi/FontCatalog.h"

#include <optional>
#include <vector>

namespace platform {

// The faces of the system's fontconfig configuration kept between runs in the user's cache
// folder, so that a run finds its fonts without parsing the configuration. The faces hold
// while the environment that chooses the configuration is the same and every configuration
// file, configured folder and font folder that fontconfig read is as it was then (the files
// that FcConfigUptoDate watches): installing or removing a font changes its folder.
class FontCatalogCache {
public:
    // Takes the cache file's name from XDG_CACHE_HOME or HOME and the environment; without
    // either folder there is no cache.
    FontCatalogCache();

    // The faces stored for this environment, when the cache file is there, can be read and
    // is still valid.
    std::optional<std::vector<FontFace>> faces() const;
    // Stores the faces listed from the configuration, which was loaded at `loadedAt`
    // (nanoseconds of the file system's clock). Nothing is stored when there is no cache
    // folder, when it cannot be written, or when a watched file changed so shortly before the
    // load that the faces may predate it.
    void store(FcConfig* config, const std::vector<FontFace>& faces, std::int64_t loadedAt) const;

    // The present time on the clock of the files' modification times, in nanoseconds.
    static std::int64_t now();

private:
    std::string path_;
    std::string environment_;
};

} // namespace platform
