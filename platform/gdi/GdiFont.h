#pragma once

#include "platform/gdi/LogFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class FontCatalog;
struct FontFace;

// The metrics of a font in device units, as the Windows TEXTMETRICW record holds them.
struct TextMetrics {
    std::int32_t tmHeight = 0;
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmInternalLeading = 0;
    std::int32_t tmExternalLeading = 0;
    std::int32_t tmAveCharWidth = 0;
    std::int32_t tmMaxCharWidth = 0;
    std::int32_t tmWeight = 0;
    std::uint8_t tmItalic = 0;
    std::uint8_t tmUnderlined = 0;
    std::uint8_t tmStruckOut = 0;
    // TMPF_TRUETYPE | TMPF_VECTOR, TMPF_FIXED_PITCH for a variable-pitch face, a FF_ family.
    std::uint8_t tmPitchAndFamily = 0;
    std::uint8_t tmCharSet = 0;
};

// A rectangle of the font box in device units, y growing upwards.
struct FontBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The outline metrics of a font in device units, as OUTLINETEXTMETRICW holds them.
struct OutlineTextMetrics {
    TextMetrics otmTextMetrics;
    std::uint32_t otmEMSquare = 0;
    // Typographic ascent (positive) and descent (negative) and line gap.
    std::int32_t otmAscent = 0;
    std::int32_t otmDescent = 0;
    std::uint32_t otmLineGap = 0;
    // In tenths of a degree, negative for a face leaning right.
    std::int32_t otmItalicAngle = 0;
    std::int32_t otmsCapEmHeight = 0;
    FontBox otmrcFontBox;
};

// The advance of a character split as the Windows ABC record does: the space before the
// glyph's ink (A), the ink (B), the space after it (C).
struct AbcWidth {
    std::int32_t abcA = 0;
    std::int32_t abcB = 0;
    std::int32_t abcC = 0;
};

// A font made from a LogFont: one installed face, read once from its file, at one size.
// Measuring, table reading and embedding all use that one face. A font is used by one thread
// at a time.
class GdiFont {
public:
    // The best face of the named family for the weight and the italic flag (see
    // FontCatalog::matchFaces); a name that is empty or not installed takes "Courier New" for
    // a fixed pitch, "Times New Roman" for the roman family and "Arial" otherwise. A face
    // whose file cannot be read or whose tables are damaged is skipped for the next one.
    // Gives nullptr when no face is left. The catalog's files are read once per program and
    // shared by the fonts made from them.
    static std::shared_ptr<const GdiFont> create(const LogFont& logFont, const FontCatalog& catalog);
    // The same over FontCatalog::installed().
    static std::shared_ptr<const GdiFont> create(const LogFont& logFont);
    // The given face of a font file at the LogFont's size, whatever its family. Gives nullptr
    // when the file cannot be read, is not a TrueType face or its tables are damaged.
    static std::shared_ptr<const GdiFont> create(const LogFont& logFont, const FontFace& face);

    ~GdiFont();
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    const LogFont& logFont() const;
    // The face's file and its index inside a collection (0 for a single font).
    const std::string& fileName() const;
    std::uint32_t faceIndex() const;
    // Whether the file is a TrueType collection.
    bool inCollection() const;
    // The face's own family name.
    const std::string& familyName() const;
    std::uint16_t unitsPerEm() const;

    TextMetrics textMetrics() const;
    OutlineTextMetrics outlineTextMetrics() const;
    // The ABC widths of a character; a character the face lacks measures as glyph 0.
    AbcWidth abcWidth(char32_t ch) const;
    // The advance of a character, the sum of its ABC widths, read without loading its outline.
    std::int32_t advanceWidth(char32_t ch) const;

    // The font data: table 0 gives the face as a font file of its own (the whole file for a
    // single font, the face rebuilt without the collection for a collection face, built on
    // the first request); the tag "ttcf" the whole collection file; any other tag that table
    // of the face. None when the table is absent ("ttcf" of a single font) or the face cannot
    // be rebuilt. The bytes are the font's own, not copied, valid while the font lives.
    std::optional<std::string_view> fontData(std::uint32_t table) const;
    // The whole file as read.
    const std::string& fileBytes() const;
    // fontData(0) cut down to the glyphs of the characters by subsetFont; nullptr when the
    // subsetter fails. The last subsets of installed faces are kept for the program's run,
    // as their files are: a document that uses the same characters of a face as one before
    // it is given the same bytes without cutting the face again.
    std::shared_ptr<const std::string> subset(std::span<const char32_t> keep) const;

private:
    struct Impl;
    explicit GdiFont(std::unique_ptr<Impl> impl);
    static std::shared_ptr<const GdiFont> open(const LogFont& logFont, const FontFace& face,
                                               std::shared_ptr<const std::string> bytes, bool installed);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
