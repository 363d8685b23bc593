#include "tests/support/FreeTypeFace.h"

#include <utility>

namespace test_support {

FreeTypeFace FreeTypeFace::fromFile(const std::filesystem::path& file)
{
    return FreeTypeFace(file);
}

FreeTypeFace FreeTypeFace::fromBytes(std::string bytes)
{
    return FreeTypeFace(std::move(bytes));
}

FreeTypeFace::FreeTypeFace(const std::filesystem::path& file)
{
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file.c_str(), 0, &face) == 0)
        face_ = face;
}

FreeTypeFace::FreeTypeFace(std::string bytes) : bytes_(std::move(bytes))
{
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library_) == 0
        && FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                              static_cast<FT_Long>(bytes_.size()), 0, &face) == 0)
        face_ = face;
}

FreeTypeFace::~FreeTypeFace()
{
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

FT_UInt FreeTypeFace::glyph(char32_t ch) const
{
    return face_ ? FT_Get_Char_Index(face_, ch) : 0;
}

bool FreeTypeFace::hasOutline(FT_UInt glyph) const
{
    return face_ && FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) == 0 && face_->glyph->outline.n_points > 0;
}

} // namespace test_support
