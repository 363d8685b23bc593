#include "platform/gdi/FontCatalog.h"

#include "platform/gdi/FontCatalogCache_p.h"
#include "platform/text/Text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace {

// The metric-compatible stand-ins of the families that Windows documents are written in.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};

std::unique_ptr<FcConfig, ConfigDeleter> loadConfig(const std::optional<std::string>& configFile)
{
    if (!configFile) {
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config)
            throw std::runtime_error("Nelze načíst konfiguraci písem");
        return std::unique_ptr<FcConfig, ConfigDeleter>(config);
    }
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
    if (!config || !FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(configFile->c_str()), FcTrue)
        || !FcConfigBuildFonts(config.get()))
        throw std::runtime_error("Nelze načíst konfiguraci písem " + *configFile);
    return config;
}

std::optional<FontFace> faceOf(FcPattern* pattern)
{
    FcChar8* format = nullptr;
    FcBool outline = FcFalse;
    FcBool variable = FcFalse;
    if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch
        || std::string_view(reinterpret_cast<const char*>(format)) != "TrueType")
        return std::nullopt;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
        return std::nullopt;
    if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
        return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch
        || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch || index < 0 || index > 0xFFFF)
        return std::nullopt;
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    face.index = static_cast<std::uint32_t>(index);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        std::string name = reinterpret_cast<const char*>(family);
        if (!name.empty() && std::find(face.families.begin(), face.families.end(), name) == face.families.end())
            face.families.push_back(std::move(name));
    }
    if (face.families.empty())
        return std::nullopt;
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight);
    face.weight = static_cast<std::int32_t>(FcWeightToOpenTypeDouble(weight) + 0.5);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    face.italic = slant != FC_SLANT_ROMAN;
    double width = FC_WIDTH_NORMAL;
    FcPatternGetDouble(pattern, FC_WIDTH, 0, &width);
    face.width = static_cast<std::int32_t>(width + 0.5);
    return face;
}

} // namespace

bool sameFamilyName(std::string_view a, std::string_view b)
{
    return equalsIgnoringAsciiCase(a, b);
}

FontCatalog::FontCatalog(const std::optional<std::string>& configFile)
{
    config_->file = configFile;
    listFaces();
    indexFamilies();
}

FontCatalog::FontCatalog(std::vector<FontFace> faces) : faces_(std::move(faces))
{
    indexFamilies();
}

FcConfig* FontCatalog::config() const
{
    std::call_once(config_->once, [this] { config_->loaded = loadConfig(config_->file); });
    return config_->loaded.get();
}

void FontCatalog::listFaces()
{
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FAMILY, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_OUTLINE, FC_VARIABLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
    const std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config(), pattern.get(), objects.get()));
    if (!set)
        throw std::runtime_error("Nelze zjistit nainstalovaná písma");
    for (int i = 0; i < set->nfont; ++i)
        if (auto face = faceOf(set->fonts[i]))
            faces_.push_back(std::move(*face));
    // fontconfig lists in no particular order; files and indexes give a stable one.
    std::sort(faces_.begin(), faces_.end(), [](const FontFace& a, const FontFace& b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
}

void FontCatalog::indexFamilies()
{
    for (const FontFace& face : faces_)
        families_.insert(families_.end(), face.families.begin(), face.families.end());
    const auto installedFamily = [this](std::string_view name) {
        return std::any_of(families_.begin(), families_.end(),
                           [name](const std::string& family) { return sameFamilyName(family, name); });
    };
    for (const auto& [alias, target] : kAliases)
        if (!installedFamily(alias) && installedFamily(target))
            aliases_.emplace_back(alias, target);
    for (const auto& alias : aliases_)
        families_.push_back(alias.first);
    std::sort(families_.begin(), families_.end());
    families_.erase(std::unique(families_.begin(), families_.end()), families_.end());
}

std::shared_ptr<const FontCatalog> FontCatalog::installed()
{
    static std::once_flag once;
    static std::shared_ptr<const FontCatalog> catalog;
    std::call_once(once, [] {
        const FontCatalogCache cache;
        if (std::optional<std::vector<FontFace>> faces = cache.faces()) {
            catalog = std::shared_ptr<const FontCatalog>(new FontCatalog(std::move(*faces)));
            return;
        }
        const std::int64_t loadedAt = FontCatalogCache::now();
        const auto listed = std::make_shared<const FontCatalog>();
        cache.store(listed->config(), listed->faces(), loadedAt);
        catalog = listed;
    });
    return catalog;
}

std::optional<std::string> FontCatalog::resolveFamily(std::string_view name) const
{
    std::string_view wanted = name;
    for (const auto& [alias, target] : aliases_)
        if (sameFamilyName(alias, name))
            wanted = target;
    for (const FontFace& face : faces_)
        for (const std::string& family : face.families)
            if (sameFamilyName(family, wanted))
                return family;
    return std::nullopt;
}

std::vector<const FontFace*> FontCatalog::matchFaces(std::string_view family, std::int32_t weight, bool italic) const
{
    std::vector<const FontFace*> matches;
    const std::optional<std::string> resolved = resolveFamily(family);
    if (!resolved)
        return matches;
    for (const FontFace& face : faces_)
        if (std::find(face.families.begin(), face.families.end(), *resolved) != face.families.end())
            matches.push_back(&face);
    const std::int32_t wanted = weight <= 0 ? 400 : std::min(weight, 1000);
    const auto distance = [wanted](const FontFace* face) {
        const std::int32_t d = face->weight - wanted;
        // A bold request prefers heavier faces, a regular one lighter faces.
        return d >= 0 ? (wanted >= 600 ? 2 * d : 2 * d + 1) : (wanted >= 600 ? -2 * d + 1 : -2 * d);
    };
    std::stable_sort(matches.begin(), matches.end(), [&](const FontFace* a, const FontFace* b) {
        if ((a->italic == italic) != (b->italic == italic))
            return a->italic == italic;
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        return std::abs(a->width - 100) < std::abs(b->width - 100);
    });
    return matches;
}

std::optional<std::string> FontCatalog::familyWithCharacter(char32_t ch, std::string_view family, std::int32_t weight,
                                                            bool italic) const
{
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    if (!pattern || !wanted || !FcCharSetAddChar(wanted.get(), ch))
        return std::nullopt;
    const std::string name = resolveFamily(family).value_or(std::string(family));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddDouble(pattern.get(), FC_WEIGHT,
                       FcWeightFromOpenTypeDouble(weight <= 0 ? 400 : std::min(weight, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(config(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, ch)
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch)
            continue;
        const std::string_view fileName(reinterpret_cast<const char*>(file));
        const auto listed = std::find_if(faces_.begin(), faces_.end(), [&](const FontFace& face) {
            return face.file == fileName && face.index == static_cast<std::uint32_t>(index);
        });
        if (listed != faces_.end())
            return listed->families.front();
    }
    return std::nullopt;
}

} // namespace platform
