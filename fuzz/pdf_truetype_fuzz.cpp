// libFuzzer entry for the PDF writer's own reading of TrueType tables: any input is opened as
// a font file, made a TrueType font of a document, drawn with in 8-bit and in UTF-16 text
// (which reads its character map and metrics tables for the Unicode companion font) and
// embedded when the document is written. A file that is refused gives no font; anything else
// (a crash, a sanitizer report, an exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "fuzz/InputFile.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/GdiFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::InputFile input(".ttf");
    qelpdf::TPdfDocument document;
    document.SetEmbeddedTTF(true);
    document.AddPage();
    platform::LogFont logFont;
    logFont.lfHeight = -1000;
    logFont.lfCharSet = static_cast<std::uint8_t>(document.CharSet());
    auto gdiFont = platform::GdiFont::create(logFont, platform::FontFace{input.write(data, size), 0, {"Fuzz"}});
    if (!gdiFont)
        return 0;
    auto& font = static_cast<qelpdf::TPdfFontTrueType&>(
        document.RegisterFont(std::make_unique<qelpdf::TPdfFontTrueType>(document, 0, 0, logFont, std::move(gdiFont))));
    qelpdf::TPdfCanvas& canvas = document.Canvas();
    canvas.SetPDFFont(&font, 12);
    canvas.TextOut(50, 700, "Faktura \x8A\x9E \x80 1");
    const std::u16string_view wide = u"Příliš žluťoučký kůň \u20AC \uF041 \U0001F600";
    canvas.TextOutW(50, 680, wide);
    canvas.UnicodeTextWidth(wide);
    font.FindUsedGlyph(1);
    std::ostringstream out;
    document.SaveToStream(out);
    return 0;
}
