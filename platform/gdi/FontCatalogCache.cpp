#include "platform/gdi/FontCatalogCache_p.h"

#include "platform/binary/ByteCursor.h"
#include "platform/files/Files.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kMagic = "MORVAK-FONTS\x01";
// What chooses fontconfig's configuration and the folders it reads.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME"};
// A watched file changed less than this before the load may have changed during it.
constexpr std::int64_t kSettleNanoseconds = 2'000'000'000;
constexpr std::int64_t kMissing = -1;

struct StrListDone {
    void operator()(FcStrList* list) const { FcStrListDone(list); }
};

// The modification time of a file or folder in nanoseconds; kMissing when there is none.
std::int64_t modified(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return kMissing;
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

void appendNumber(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out.push_back(static_cast<char>(value & 0xFF));
}

void appendText(std::string& out, std::string_view text)
{
    appendNumber(out, text.size(), 4);
    out.append(text);
}

std::string readText(LittleEndianCursor& cursor)
{
    const std::uint32_t size = cursor.u32();
    return std::string(cursor.bytes(size));
}

// The files, configured folders and font folders of the configuration.
std::vector<std::string> watchedPaths(FcConfig* config)
{
    std::vector<std::string> paths;
    for (FcStrList* (*list)(FcConfig*) : {FcConfigGetConfigFiles, FcConfigGetConfigDirs, FcConfigGetFontDirs}) {
        const std::unique_ptr<FcStrList, StrListDone> names(list(config));
        if (!names)
            continue;
        while (const FcChar8* name = FcStrListNext(names.get()))
            paths.emplace_back(reinterpret_cast<const char*>(name));
    }
    return paths;
}

std::optional<FontFace> readFace(LittleEndianCursor& cursor)
{
    FontFace face;
    face.file = readText(cursor);
    face.index = cursor.u32();
    face.weight = cursor.i32();
    face.italic = cursor.u8() != 0;
    face.width = cursor.i32();
    const std::uint32_t families = cursor.u32();
    if (!cursor.fits(families, 4))
        return std::nullopt;
    for (std::uint32_t i = 0; i < families; ++i)
        face.families.push_back(readText(cursor));
    if (cursor.failed() || face.file.empty() || face.families.empty() || face.index > 0xFFFF)
        return std::nullopt;
    return face;
}

} // namespace

FontCatalogCache::FontCatalogCache()
{
    std::string folder;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
        folder = cache;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        folder = std::string(home) + "/.cache";
    else
        return;
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        environment_.append(name).append(value != nullptr ? "=" : "!").append(value != nullptr ? value : "");
        environment_.push_back('\0');
    }
    char key[16];
    const auto end = std::to_chars(key, key + sizeof key, std::hash<std::string>{}(environment_), 16).ptr;
    path_ = folder + "/morvak/fontconfig-" + std::string(key, end) + ".cache";
}

std::int64_t FontCatalogCache::now()
{
    std::timespec time{};
    std::timespec_get(&time, TIME_UTC);
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::optional<std::vector<FontFace>> FontCatalogCache::faces() const
{
    if (path_.empty() || !fileExists(path_))
        return std::nullopt;
    std::string content;
    try {
        content = readFile(path_);
    } catch (const FileError&) {
        return std::nullopt;
    }
    LittleEndianCursor cursor(content);
    if (cursor.bytes(kMagic.size()) != kMagic || cursor.u32() != static_cast<std::uint32_t>(FcGetVersion())
        || readText(cursor) != environment_)
        return std::nullopt;
    const std::uint32_t watched = cursor.u32();
    if (!cursor.fits(watched, 12))
        return std::nullopt;
    for (std::uint32_t i = 0; i < watched; ++i) {
        const std::string path = readText(cursor);
        const auto time = static_cast<std::int64_t>(cursor.u64());
        if (cursor.failed() || modified(path) != time)
            return std::nullopt;
    }
    const std::uint32_t count = cursor.u32();
    if (!cursor.fits(count, 21))
        return std::nullopt;
    std::vector<FontFace> faces;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<FontFace> face = readFace(cursor);
        if (!face)
            return std::nullopt;
        faces.push_back(std::move(*face));
    }
    if (cursor.failed() || cursor.remaining() != 0)
        return std::nullopt;
    return faces;
}

void FontCatalogCache::store(FcConfig* config, const std::vector<FontFace>& faces, std::int64_t loadedAt) const
{
    if (path_.empty())
        return;
    std::string content(kMagic);
    appendNumber(content, static_cast<std::uint32_t>(FcGetVersion()), 4);
    appendText(content, environment_);
    const std::vector<std::string> watched = watchedPaths(config);
    appendNumber(content, watched.size(), 4);
    for (const std::string& path : watched) {
        const std::int64_t time = modified(path);
        if (time > loadedAt - kSettleNanoseconds)
            return;
        appendText(content, path);
        appendNumber(content, static_cast<std::uint64_t>(time), 8);
    }
    appendNumber(content, faces.size(), 4);
    for (const FontFace& face : faces) {
        appendText(content, face.file);
        appendNumber(content, face.index, 4);
        appendNumber(content, static_cast<std::uint32_t>(face.weight), 4);
        appendNumber(content, face.italic ? 1 : 0, 1);
        appendNumber(content, static_cast<std::uint32_t>(face.width), 4);
        appendNumber(content, face.families.size(), 4);
        for (const std::string& family : face.families)
            appendText(content, family);
    }
    try {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
        atomicWrite(path_, content);
    } catch (const std::exception&) {
        // Without a cache the next run loads the configuration again.
    }
}

} // namespace platform
