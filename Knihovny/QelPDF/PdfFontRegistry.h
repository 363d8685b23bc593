#pragma once

#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfFont.h"
#include "platform/gdi/MemoryDC.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelpdf {

class TPdfFontTrueType;

// The installed TrueType families and the fonts of a document, with what choosing, measuring
// and embedding them depends on: what the canvas, its text runs and the TrueType fonts ask
// of the document. TPdfDocument implements it.
class TPdfFontRegistry : public virtual TPdfDocumentContext {
public:
    // The installed TrueType families, each once, sorted; a family is known by its index here.
    virtual const std::vector<std::string>& TrueTypeFonts() const = 0;
    // The index of the family (ASCII letters compared without case), -1 when not installed.
    virtual std::int32_t FindTrueTypeFamily(std::string_view AName) = 0;
    // The index of the family that draws characters a font lacks, -1 when there is none.
    virtual std::int32_t FontFallBackIndex() const = 0;
    // The family drawing a character that AFont lacks: the fallback family when there is one,
    // else the installed family that fontconfig prefers for the font's family and style among
    // those holding the character; -1 when none holds it.
    virtual std::int32_t FontFallBackIndexFor(char16_t AChar, const TPdfFontTrueType& AFont) = 0;
    // Whether the fallback family draws missing characters; PDF/A-1 forces it on.
    virtual bool UseFontFallBack() const = 0;
    // Takes the font, gives it the short name "F" + the number of fonts before it (also as its
    // dictionary's "Name") and appends it to the document's fonts.
    virtual TPdfFont& RegisterFont(std::unique_ptr<TPdfFont> AFont) = 0;
    // The first font that is not TrueType and whose name is AName, or nullptr.
    virtual TPdfFont* FindStandardFont(std::string_view AName) const = 0;
    // The first WinAnsi TrueType font of family number AFamilyNumber (index + 1) with that
    // style set and character set, or nullptr.
    virtual TPdfFontTrueType* FindTrueTypeFont(std::int32_t AFamilyNumber, TPdfFontStyles AStyle,
                                               std::int32_t ACharSet) const = 0;
    // The first WinAnsi TrueType font made from a record of the same weight, italic flag and
    // face name (letters up to U+00FF compared without case), or nullptr.
    virtual TPdfFontTrueType* FindFontByLogFont(const platform::LogFont& ALogFont) const = 0;
    // The measuring context with the font's GDI font selected.
    virtual const platform::MemoryDC& SelectFontIntoDC(const TPdfFontTrueType& AFont) = 0;
    // The metrics of the installed font made from the LogFont, none when it cannot be made;
    // the font of each LogFont is made once.
    virtual const std::optional<platform::TextMetrics>& FontMetrics(const platform::LogFont& ALogFont) = 0;
    // The /BaseFont name of a TrueType font: the family of the face really drawn with, blanks
    // and bytes outside printable ASCII dropped, then ",Bold", ",Italic" or ",BoldItalic"; for
    // a family name beyond ASCII the face's Windows PostScript name (English) instead.
    virtual std::string PostScriptFontName(const std::shared_ptr<const platform::GdiFont>& AFont,
                                           TPdfFontStyles AStyle) = 0;
    // Whether the standard Type1 fonts stand in for Times New Roman, Arial and Courier New;
    // only an ANSI document answers true.
    virtual bool StandardFontsReplace() const = 0;
    // Whether TrueType font programs are embedded (as subsets unless EmbeddedWholeTTF).
    virtual bool EmbeddedTTF() const = 0;
    // Whether an embedded TrueType font program is embedded whole rather than as a subset.
    virtual bool EmbeddedWholeTTF() const = 0;
    // Family names (as listed in TrueTypeFonts, compared exactly) never embedded.
    virtual std::vector<std::string>& EmbeddedTTFIgnore() = 0;
    // Whether text with right-to-left or complex scripts is shaped.
    virtual bool UseUniscribe() const = 0;
    // The Windows character set of the code page.
    virtual std::int32_t CharSet() const = 0;
    // Whether the document is PDF/A-1b.
    virtual bool PDFA1() const = 0;
};

} // namespace qelpdf
