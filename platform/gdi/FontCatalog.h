#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace platform {

// One installed face: its file, its index inside a collection, and what selects it.
struct FontFace {
    std::string file;
    std::uint32_t index = 0;
    // Every family name the face answers to, the first being its main one.
    std::vector<std::string> families;
    // OpenType weight class (400 regular, 700 bold).
    std::int32_t weight = 400;
    bool italic = false;
    // Width in percent of normal (100).
    std::int32_t width = 100;
};

// The installed TrueType faces (outlines in a "glyf" table; CFF and Type 1 faces are not
// listed, a PDF FontFile2 cannot carry them), taken once from fontconfig or from the faces it
// gave an earlier run (FontCatalogCache) while its configuration is unchanged. "Courier New",
// "Arial" and "Times New Roman" are listed as families of their own where no family of that
// name is installed, standing for the metric-compatible Liberation Mono, Sans and Serif.
class FontCatalog {
public:
    // The faces of a fontconfig configuration file; without one, of the system's
    // configuration (which honours FONTCONFIG_FILE). Raises std::runtime_error when the
    // configuration cannot be loaded.
    explicit FontCatalog(const std::optional<std::string>& configFile = std::nullopt);

    // The catalog of the system's configuration, made on first use and shared. Its faces come
    // from the cache of an earlier run while that is valid; the configuration itself is then
    // loaded only when familyWithCharacter needs it.
    static std::shared_ptr<const FontCatalog> installed();

    // Every family name once, aliases included, in ascending byte order.
    const std::vector<std::string>& families() const { return families_; }
    const std::vector<FontFace>& faces() const { return faces_; }

    // The installed family that a name stands for: the family itself (ASCII letters compared
    // without case), or the family of its alias; none when neither is installed.
    std::optional<std::string> resolveFamily(std::string_view name) const;
    // The faces of a family (resolved as above) from the best match for the weight and the
    // italic flag to the worst: italic flag first, then the nearest weight (a bold request
    // preferring heavier faces; a weight of 0 or less counts as 400, above 1000 as 1000),
    // then the width nearest to normal. Empty for an unknown family.
    std::vector<const FontFace*> matchFaces(std::string_view family, std::int32_t weight, bool italic) const;
    // The listed family that fontconfig prefers, for a text in the family (resolved as above)
    // of that weight and italic flag, among the faces that hold the character; none when no
    // listed face holds it.
    std::optional<std::string> familyWithCharacter(char32_t ch, std::string_view family, std::int32_t weight,
                                                   bool italic) const;

private:
    // The configuration, loaded once when first asked for.
    struct Config {
        std::optional<std::string> file;
        std::once_flag once;
        std::shared_ptr<FcConfig> loaded;
    };

    explicit FontCatalog(std::vector<FontFace> faces);
    FcConfig* config() const;
    void listFaces();
    void indexFamilies();

    std::shared_ptr<Config> config_ = std::make_shared<Config>();
    std::vector<FontFace> faces_;
    std::vector<std::string> families_;
    std::vector<std::pair<std::string, std::string>> aliases_;
};

// Whether the two names are equal with ASCII letters A to Z folded to lower case.
bool sameFamilyName(std::string_view a, std::string_view b);

} // namespace platform
