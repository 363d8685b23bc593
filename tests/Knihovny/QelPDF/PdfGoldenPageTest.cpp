// A page drawn as Lentor draws one (grid fonts, box lines) through the recording canvas and the
// installed fonts, rendered and saved without compression: its content stream is the one that
// the canvas, renderer and text-output rules give, worked out below by hand.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/FontTextMeasurer.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;

// A grid font as Lentor makes it: "Courier New" with the line height of 100 as its cell
// height and a glyph width a little below the cell.
LogFont GridFont(std::int32_t lfWidth, std::int32_t lfWeight = 0, std::uint8_t lfItalic = 0)
{
    LogFont lf;
    lf.lfFaceName = u"Courier New";
    lf.lfHeight = 100;
    lf.lfWidth = lfWidth;
    lf.lfWeight = lfWeight;
    lf.lfItalic = lfItalic;
    lf.lfOutPrecision = 7;
    lf.lfPitchAndFamily = 0x31;
    return lf;
}

// The streams of a saved file: the bytes between "stream" and "endstream".
std::vector<std::string> Streams(const std::string& file)
{
    std::vector<std::string> streams;
    for (std::size_t at = file.find("\nstream\n"); at != std::string::npos; at = file.find("\nstream\n", at + 1)) {
        const std::size_t begin = at + 8;
        const std::size_t end = file.find("\nendstream", begin);
        if (end == std::string::npos)
            break;
        streams.push_back(file.substr(begin, end - begin));
    }
    return streams;
}

// Liberation Mono (which "Courier New" stands for) has 2048 units per em, usWinAscent 1705,
// usWinDescent 615 and advances of 1229 (xAvgCharWidth 1229) in all its faces. At a cell
// height of 100 the em is 100 · 2048 / 2320 = 88.28: ascent round(73.49) = 73, cell height
// without internal leading round(88.28) = 88; a character advances lfWidth · 1229 / 1229 =
// lfWidth. At 600 units per inch a unit is 0.12 points and (x, y) is (0.12 x, 842 - 0.12 y).
//
// Text (TA_TOP | TA_LEFT, tpKerningFromAveragePosition): the font is 88 · 0.12 = 10.56 points;
// the PDF font measures 600/1000 em a character, so n characters are round(n · 6.336 / 0.12)
// = round(52.8 n) units against the metafile's n · lfWidth, and the scaling n · lfWidth · 100
// / round(52.8 n) lies outside 99 to 101 for every width here, so "Tz" is written before the
// text and "100 Tz" after it. The baseline lies 73 below the reference: "Td" at
// (0.12 x, 842 - 0.12 (y + 73)). Fonts are numbered in their order of first use: normal F0,
// bold F1, italic F2, the Unicode companion of F0 F3; the widths 33, 48 and 71 use F0. The
// text colour is written once.
//
// Lines (default pen): the first writes the colour, the empty dash, the round cap and the
// width 1 · 0.12 once; every line is its own "m", "l", "S".
const char* const kGoldenPage =
    "q\n"
    // (75, 75) "Faktura 2026/0042": 17 · 57 = 969 against round(897.6) = 898: 107.91 %.
    "/F0 10.56 Tf\n107.91 Tz\n0 0 0 rg\nBT\n9 824.24 Td\n(Faktura 2026/0042) Tj\nET\n100 Tz\n"
    // (75, 175) bold "Dodavatel:": 570 against 528: 107.95 %.
    "/F1 10.56 Tf\n107.95 Tz\nBT\n9 812.24 Td\n(Dodavatel:) Tj\nET\n100 Tz\n"
    // (735, 175) "Qelsoft s.r.o.": 798 against round(739.2) = 739: 107.98 %.
    "/F0 10.56 Tf\n107.98 Tz\nBT\n88.2 812.24 Td\n(Qelsoft s.r.o.) Tj\nET\n100 Tz\n"
    // (75, 275) italic "Splatnost 15.12.2026": 1140 against 1056: 107.95 %.
    "/F2 10.56 Tf\n107.95 Tz\nBT\n9 800.24 Td\n(Splatnost 15.12.2026) Tj\nET\n100 Tz\n"
    // (75, 375) width 33 "Polozka (ks) Cena": 561 against 898: 62.47 %; parentheses escaped.
    "/F0 10.56 Tf\n62.47 Tz\nBT\n9 788.24 Td\n(Polozka \\(ks\\) Cena) Tj\nET\n100 Tz\n"
    // (75, 475) width 48 "Celkem k uhrade": 720 against 792: 90.91 %; F0 is current.
    "90.91 Tz\nBT\n9 776.24 Td\n(Celkem k uhrade) Tj\nET\n100 Tz\n"
    // (75, 575) width 71 "Děkujeme": 568 against round(422.4) = 422: 134.6 %; "ě" lies
    // outside Windows-1252 and is glyph 0xDD of the companion font.
    "134.6 Tz\nBT\n9 764.24 Td\n(D) Tj\n/F3 10.56 Tf\n<00DD> Tj\n/F0 10.56 Tf\n(kujeme) Tj\nET\n100 Tz\n"
    // Box lines (75, 725)-(2475, 725)-(2475, 825) and (75, 725)-(75, 825).
    "0 0 0 RG\n[] 0 d\n1 J\n0.12 w\n9 755 m\n297 755 l\nS\n297 755 m\n297 743 l\nS\n9 755 m\n9 743 l\nS\n"
    // (135, 775) "Strana 1": 456 against 422: 108.06 %; F0 is current.
    "108.06 Tz\nBT\n16.2 740.24 Td\n(Strana 1) Tj\nET\n100 Tz\n"
    // (75, 825)-(2475, 825) with the pen already written.
    "9 743 m\n297 743 l\nS\n"
    "Q\n";

TEST(GoldenPage, LentorPageGivesTheHandDerivedContentStream)
{
    Metafile mf(4958, 7017);
    const FontTextMeasurer measurer;
    {
        MetafileCanvas canvas(mf, measurer);
        const std::uint32_t normal = canvas.createFont(GridFont(57));
        canvas.setTextColor(0);
        canvas.setBkMode(TRANSPARENT);
        canvas.setTextAlign(TA_TOP | TA_LEFT);
        canvas.selectObject(normal);
        canvas.textOut(75, 75, "Faktura 2026/0042");
        const std::uint32_t bold = canvas.createFont(GridFont(57, 700));
        canvas.selectObject(bold);
        canvas.textOut(75, 175, "Dodavatel:");
        canvas.selectObject(normal);
        canvas.textOut(735, 175, "Qelsoft s.r.o.");
        canvas.selectObject(canvas.createFont(GridFont(57, 0, 1)));
        canvas.textOut(75, 275, "Splatnost 15.12.2026");
        canvas.selectObject(canvas.createFont(GridFont(33)));
        canvas.textOut(75, 375, "Polozka (ks) Cena");
        canvas.selectObject(canvas.createFont(GridFont(48)));
        canvas.textOut(75, 475, "Celkem k uhrade");
        canvas.selectObject(canvas.createFont(GridFont(71)));
        canvas.textOut(75, 575, "Děkujeme");
        canvas.moveTo(75, 725);
        canvas.lineTo(2475, 725);
        canvas.lineTo(2475, 825);
        canvas.moveTo(75, 725);
        canvas.lineTo(75, 825);
        canvas.selectObject(normal);
        canvas.textOut(135, 775, "Strana 1");
        canvas.moveTo(75, 825);
        canvas.lineTo(2475, 825);
    }

    TPdfDocument doc;
    doc.SetScreenLogPixels(600);
    doc.SetCompressionMethod(cmNone);
    doc.AddPage();
    RenderMetaFile(doc.Canvas(), mf, 1, 1, 0, 0, tpKerningFromAveragePosition, 99, 101, tcClipReference);
    std::ostringstream file;
    doc.SaveToStream(file, std::chrono::sys_seconds{});

    std::vector<std::string> contents;
    for (const std::string& stream : Streams(file.str()))
        if (stream.starts_with("q\n"))
            contents.push_back(stream);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], kGoldenPage);
}

} // namespace
} // namespace qelpdf
