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
// of the document. TPdfDocument implements it and documents each member.
class TPdfFontRegistry : public virtual TPdfDocumentContext {
public:
    virtual const std::vector<std::string>& TrueTypeFonts() const = 0;
    virtual std::int32_t FindTrueTypeFamily(std::string_view AName) = 0;
    virtual std::int32_t FontFallBackIndex() const = 0;
    virtual std::int32_t FontFallBackIndexFor(char16_t AChar, const TPdfFontTrueType& AFont) = 0;
    virtual bool UseFontFallBack() const = 0;
    virtual TPdfFont& RegisterFont(std::unique_ptr<TPdfFont> AFont) = 0;
    virtual TPdfFont* FindStandardFont(std::string_view AName) const = 0;
    virtual TPdfFontTrueType* FindTrueTypeFont(std::int32_t AFamilyNumber, TPdfFontStyles AStyle,
                                               std::int32_t ACharSet) const = 0;
    virtual TPdfFontTrueType* FindFontByLogFont(const platform::LogFont& ALogFont) const = 0;
    virtual const platform::MemoryDC& SelectFontIntoDC(const TPdfFontTrueType& AFont) = 0;
    virtual const std::optional<platform::TextMetrics>& FontMetrics(const platform::LogFont& ALogFont) = 0;
    virtual std::string PostScriptFontName(const std::shared_ptr<const platform::GdiFont>& AFont,
                                           TPdfFontStyles AStyle) = 0;
    virtual bool StandardFontsReplace() const = 0;
    virtual bool EmbeddedTTF() const = 0;
    virtual bool EmbeddedWholeTTF() const = 0;
    virtual std::vector<std::string>& EmbeddedTTFIgnore() = 0;
    virtual bool UseUniscribe() const = 0;
    // The Windows character set of the code page.
    virtual std::int32_t CharSet() const = 0;
    // Whether the document is PDF/A-1b.
    virtual bool PDFA1() const = 0;
};

} // namespace qelpdf
