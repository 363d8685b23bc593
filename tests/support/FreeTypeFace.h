#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

namespace test_support {

// The first face of a font opened with FreeType, from a file or from the file's bytes, with
// its own FreeType library. A face FreeType cannot open is not ok() and maps no glyphs.
class FreeTypeFace {
public:
    static FreeTypeFace fromFile(const std::filesystem::path& file);
    static FreeTypeFace fromBytes(std::string bytes);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool ok() const { return face_ != nullptr; }
    FT_Face get() const { return face_; }
    // The glyph the face's character map gives the character, 0 where it gives none.
    FT_UInt glyph(char32_t ch) const;
    // Whether the glyph has ink: an outline with points.
    bool hasOutline(FT_UInt glyph) const;

private:
    explicit FreeTypeFace(const std::filesystem::path& file);
    explicit FreeTypeFace(std::string bytes);

    // FreeType reads a face opened from bytes in place while the face lives.
    std::string bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

} // namespace test_support
