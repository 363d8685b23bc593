// TPdfDocument: the installed TrueType families, the fallback family and the font registry.
#include "Knihovny/QelPDF/PdfDocument.h"

#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfTTF_p.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/FontTableReader.h"
#include "platform/gdi/LogFont.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <utility>

namespace qelpdf {

namespace {

// A UTF-16 unit in upper case for the letters up to U+00FF (the Latin-1 upper-case table).
char16_t UpperLatin1(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

bool SameFaceName(std::u16string_view a, std::u16string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return UpperLatin1(x) == UpperLatin1(y); });
}

// The Windows PostScript name (id 6, platform 3, encoding 1, English 1033) of a "name"
// table in Windows-1252; none when the table has no such record or it lies outside.
std::optional<std::string> WindowsPostScriptName(std::string_view table)
{
    platform::FontTableReader reader(table);
    const std::uint16_t format = reader.u16();
    const std::uint16_t count = reader.u16();
    const std::uint16_t storage = reader.u16();
    if (reader.failed() || format != 0 || !reader.fits(count, 12))
        return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t platformId = reader.u16();
        const std::uint16_t encodingId = reader.u16();
        const std::uint16_t language = reader.u16();
        const std::uint16_t nameId = reader.u16();
        const std::uint16_t length = reader.u16();
        const std::uint16_t offset = reader.u16();
        if (nameId != 6 || platformId != 3 || encodingId != 1 || language != 1033)
            continue;
        platform::FontTableReader text(table);
        text.seek(std::uint64_t{storage} + offset);
        if (!text.fits(length, 1))
            return std::nullopt;
        std::string name;
        for (std::uint16_t k = 0; k < length / 2; ++k)
            name += static_cast<char>(WinAnsiByte(text.u16()).value_or('?'));
        return name;
    }
    return std::nullopt;
}

} // namespace

std::int32_t TPdfDocument::FindTrueTypeFamily(std::string_view AName)
{
    if (!FTrueTypeFontLastName.empty() && platform::compareIgnoringAsciiCase(AName, FTrueTypeFontLastName) == 0)
        return FTrueTypeFontLastIndex;
    const auto found = std::lower_bound(FTrueTypeFonts.begin(), FTrueTypeFonts.end(), AName,
                                        [](const std::string& family, std::string_view name) {
                                            return platform::compareIgnoringAsciiCase(family, name) < 0;
                                        });
    if (found == FTrueTypeFonts.end() || platform::compareIgnoringAsciiCase(*found, AName) != 0)
        return -1;
    FTrueTypeFontLastName = AName;
    FTrueTypeFontLastIndex = static_cast<std::int32_t>(found - FTrueTypeFonts.begin());
    return FTrueTypeFontLastIndex;
}

std::string TPdfDocument::FontFallBackName() const
{
    return fFontFallBackIndex < 0 ? std::string() : FTrueTypeFonts[static_cast<std::size_t>(fFontFallBackIndex)];
}

void TPdfDocument::SetFontFallBackName(std::string_view AName)
{
    fFontFallBackIndex = FindTrueTypeFamily(AName);
}

std::int32_t TPdfDocument::FontFallBackIndexFor(char16_t AChar, const TPdfFontTrueType& AFont)
{
    if (fFontFallBackIndex >= 0)
        return fFontFallBackIndex;
    const auto key = std::make_tuple(AFont.TrueTypeFontsIndex(), AFont.Style(), AChar);
    if (const auto known = fFontFallBackFor.find(key); known != fFontFallBackFor.end())
        return known->second;
    const std::string& family = FTrueTypeFonts[static_cast<std::size_t>(AFont.TrueTypeFontsIndex() - 1)];
    const std::optional<std::string> found = platform::FontCatalog::installed()->familyWithCharacter(
        AChar, family, (AFont.Style() & pfsBold) ? platform::FW_BOLD : platform::FW_NORMAL,
        (AFont.Style() & pfsItalic) != 0);
    const std::int32_t index = found ? FindTrueTypeFamily(*found) : -1;
    fFontFallBackFor.emplace(key, index);
    return index;
}

TPdfFont& TPdfDocument::RegisterFont(std::unique_ptr<TPdfFont> AFont)
{
    TPdfFont& font = *AFont;
    // Appended rather than "F" + the number, on which gcc 12 warns falsely when optimizing.
    font.SetShortCut(std::string("F").append(std::to_string(FFontList.size())));
    font.Data()->AddItem("Name", std::string_view(font.ShortCut()));
    if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(&font); trueType && !trueType->Unicode())
        FWinAnsiTrueTypeFonts.push_back(trueType);
    FFontList.push_back(std::move(AFont));
    return font;
}

TPdfFont* TPdfDocument::FindStandardFont(std::string_view AName) const
{
    for (const auto& font : FFontList)
        if (font->TrueTypeFontsIndex() == 0 && font->Name() == AName)
            return font.get();
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindTrueTypeFont(std::int32_t AFamilyNumber, TPdfFontStyles AStyle,
                                                 std::int32_t ACharSet) const
{
    if (AFamilyNumber < 0)
        return nullptr;
    for (TPdfFontTrueType* trueType : FWinAnsiTrueTypeFonts)
        if (trueType->TrueTypeFontsIndex() == AFamilyNumber && trueType->Style() == AStyle
            && trueType->LogFont().lfCharSet == ACharSet)
            return trueType;
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindFontByLogFont(const platform::LogFont& ALogFont) const
{
    for (TPdfFontTrueType* trueType : FWinAnsiTrueTypeFonts)
        if (trueType->LogFont().lfWeight == ALogFont.lfWeight && trueType->LogFont().lfItalic == ALogFont.lfItalic
            && SameFaceName(trueType->LogFont().lfFaceName, ALogFont.lfFaceName))
            return trueType;
    return nullptr;
}

const platform::MemoryDC& TPdfDocument::SelectFontIntoDC(const TPdfFontTrueType& AFont)
{
    FDC.selectFont(AFont.GdiFont());
    return FDC;
}

const std::optional<platform::TextMetrics>& TPdfDocument::FontMetrics(const platform::LogFont& ALogFont)
{
    auto found = fFontMetrics.find(ALogFont);
    if (found == fFontMetrics.end()) {
        std::optional<platform::TextMetrics> metrics;
        if (const auto font = platform::GdiFont::create(ALogFont))
            metrics = font->textMetrics();
        found = fFontMetrics.emplace(ALogFont, metrics).first;
    }
    return found->second;
}

std::string TPdfDocument::PostScriptFontName(const std::shared_ptr<const platform::GdiFont>& AFont,
                                             TPdfFontStyles AStyle)
{
    const std::string& family = AFont->familyName();
    std::string name;
    for (const char c : family)
        if (c > ' ' && c < 127)
            name += c;
    if ((AStyle & pfsBold) && (AStyle & pfsItalic))
        name += ",BoldItalic";
    else if (AStyle & pfsItalic)
        name += ",Italic";
    else if (AStyle & pfsBold)
        name += ",Bold";
    if (std::any_of(family.begin(), family.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        FDC.selectFont(AFont);
        if (const auto table = ReadTrueTypeTable(FDC, "name"))
            if (auto postScript = WindowsPostScriptName(*table))
                name = std::move(*postScript);
    }
    return name;
}

} // namespace qelpdf
