// Documents with TrueType text judged by qpdf, poppler (pdffonts, pdftotext, pdftoppm),
// mupdf and FreeType.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/codepage/CodePage.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "tests/support/Base64.h"
#include "tests/support/FreeTypeFace.h"
#include "tests/support/PdfWords.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace std::string_literals;
using nlohmann::json;
using qelpdf_test::Written;
using test_support::base64Decode;
using test_support::FreeTypeFace;
using test_support::runTool;

const std::string kLine = "Příliš žluťoučký kůň úpěl ďábelské ódy ČŘŠŽŤĎŇĚŮ";
constexpr float kSize = 18;
constexpr float kLeft = 20;
// Baselines of the normal, bold and italic lines.
constexpr float kBaselines[] = {760, 700, 640};
constexpr TPdfFontStyles kStyles[] = {0, pfsBold, pfsItalic};

// The saved file's objects with their stream data decoded, as qpdf reads them.
class PdfObjects {
public:
    explicit PdfObjects(const std::string& file)
    {
        const auto result = runTool({"qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline",
                                     "--decode-level=generalized", file});
        EXPECT_EQ(result.status, 0) << result.err;
        objects_ = json::parse(result.out)["qpdf"][1];
    }
    // The dictionary of an object (a stream's dictionary for a stream), by reference "N 0 R".
    const json& Dict(const std::string& reference) const
    {
        const json& object = objects_.at("obj:" + reference);
        return object.contains("stream") ? object["stream"]["dict"] : object["value"];
    }
    std::string Data(const std::string& reference) const
    {
        return base64Decode(objects_.at("obj:" + reference)["stream"]["data"].get<std::string>());
    }
    // References of the fonts drawn with: TrueType and Type0 fonts (not descendants).
    std::vector<std::string> Fonts() const
    {
        std::vector<std::string> fonts;
        for (const auto& [key, object] : objects_.items()) {
            if (!object.contains("value") || !object["value"].is_object())
                continue;
            const std::string subtype = object["value"].value("/Subtype", "");
            if (object["value"].value("/Type", "") == "/Font" && (subtype == "/TrueType" || subtype == "/Type0"))
                fonts.push_back(key.substr(4));
        }
        return fonts;
    }

private:
    json objects_;
};

// The pairs <glyph> <unicode> of a ToUnicode map.
std::map<unsigned, unsigned> BfChars(const std::string& cmap)
{
    std::map<unsigned, unsigned> pairs;
    const std::regex pair("<([0-9A-F]+)> <([0-9A-F]{4})>");
    for (auto it = std::sregex_iterator(cmap.begin(), cmap.end(), pair); it != std::sregex_iterator(); ++it)
        if ((*it)[1].length() != 4 || (*it)[1] != "0000" || (*it)[2] != "FFFF")
            pairs[std::stoul((*it)[1], nullptr, 16)] = std::stoul((*it)[2], nullptr, 16);
    return pairs;
}

class CzechLine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new test_support::TempFolder;
        file_ = (folder_->path() / "line.pdf").string();
        TPdfDocument doc;
        doc.SetEmbeddedTTF(true);
        doc.AddPage();
        TPdfCanvas& canvas = doc.Canvas();
        const std::u16string line = platform::utf8ToUtf16(kLine);
        for (int i = 0; i < 3; ++i) {
            canvas.SetFont("Courier New", kSize, kStyles[i], -1, -1, true);
            canvas.TextOutW(kLeft, kBaselines[i], line);
        }
        ASSERT_TRUE(doc.SaveToFile(file_));
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static test_support::TempFolder* folder_;
    static std::string file_;
};

test_support::TempFolder* CzechLine::folder_ = nullptr;
std::string CzechLine::file_;

TEST_F(CzechLine, PassesQpdfCheck)
{
    const auto result = runTool({"qpdf", "--check", file_});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
}

TEST_F(CzechLine, ListsEmbeddedSubsetFontsWithToUnicode)
{
    const auto result = runTool({"pdffonts", file_});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    int simple = 0;
    int cid = 0;
    const std::regex row(R"(^([A-Z]{6})\+LiberationMono(,Bold|,Italic)?\s+(TrueType|CID TrueType)\s+(WinAnsi|Identity-H)\s+yes\s+yes\s+yes\s+\d+\s+0$)");
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, row)) << line;
        if (match[3] == "TrueType" && match[4] == "WinAnsi")
            ++simple;
        else if (match[3] == "CID TrueType" && match[4] == "Identity-H")
            ++cid;
    }
    EXPECT_EQ(simple, 3);
    EXPECT_EQ(cid, 3);
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f' || line.back() == '\r'))
            line.pop_back();
        while (!line.empty() && line.front() == ' ')
            line.erase(0, 1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST_F(CzechLine, ExtractsTheExactLineWithPoppler)
{
    const auto result = runTool({"pdftotext", "-enc", "UTF-8", file_, "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TextLines(result.out), (std::vector<std::string>{kLine, kLine, kLine}));
}

TEST_F(CzechLine, ExtractsTheExactLineWithMupdf)
{
    const auto result = runTool({"mutool", "draw", "-q", "-F", "txt", "-o", "-", file_});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TextLines(result.out), (std::vector<std::string>{kLine, kLine, kLine}));
}

TEST_F(CzechLine, InksEveryCharacterCell)
{
    constexpr int dpi = 144;
    const std::string prefix = (folder_->path() / "page").string();
    const auto result = runTool({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", file_, prefix});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string image = test_support::readBytes(prefix + ".pgm");
    int width = 0;
    int height = 0;
    int maxValue = 0;
    std::istringstream header(image);
    std::string magic;
    header >> magic >> width >> height >> maxValue;
    ASSERT_EQ(magic, "P5");
    const std::size_t start = image.size() - static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto pixel = [&](int x, int y) { return static_cast<unsigned char>(image[start + y * width + x]); };
    const double scale = dpi / 72.0;
    const float cell = kSize * 0.6f;  // Liberation Mono advances 600 thousandths of the em
    const std::u32string line = platform::utf8ToUtf32(kLine);
    for (int row = 0; row < 3; ++row) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == U' ')
                continue;
            const int x0 = static_cast<int>((kLeft + cell * i) * scale) + 1;
            const int x1 = static_cast<int>((kLeft + cell * (i + 1)) * scale) - 1;
            const int y0 = static_cast<int>((842 - kBaselines[row] - kSize * 0.9) * scale);
            const int y1 = static_cast<int>((842 - kBaselines[row] + kSize * 0.25) * scale);
            int ink = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    ink += pixel(x, y) < 128;
            EXPECT_GT(ink, 10) << "line " << row << " character " << i;
        }
    }
}

TEST_F(CzechLine, EmbedsSmallValidFacesMappingEveryToUnicodePair)
{
    const PdfObjects objects(file_);
    const std::string installed = test_support::readBytes("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    int checked = 0;
    for (const std::string& font : objects.Fonts()) {
        const json& dict = objects.Dict(font);
        std::string descriptor;
        if (dict["/Subtype"] == "/Type0")
            descriptor = objects.Dict(dict["/DescendantFonts"][0].get<std::string>())["/FontDescriptor"];
        else
            descriptor = dict["/FontDescriptor"];
        const std::string program = objects.Data(objects.Dict(descriptor)["/FontFile2"].get<std::string>());
        const auto face = FreeTypeFace::fromBytes(program);
        ASSERT_TRUE(face.ok()) << font;
        EXPECT_EQ(face.get()->num_faces, 1);
        EXPECT_LT(program.size(), installed.size() / 4) << font;
        const auto pairs = BfChars(objects.Data(dict["/ToUnicode"].get<std::string>()));
        ASSERT_FALSE(pairs.empty()) << font;
        for (const auto& [code, unicode] : pairs) {
            const FT_UInt glyph = face.glyph(unicode);
            if (dict["/Subtype"] == "/Type0") {
                EXPECT_EQ(glyph, code) << font << " U+" << std::hex << unicode;
            }
            EXPECT_TRUE(unicode == 0x20 || face.hasOutline(glyph)) << font << " U+" << std::hex << unicode;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

// A document written with one font and read back through qpdf.
class FontFile : public ::testing::Test {
protected:
    FontFile() { doc.SetEmbeddedTTF(true); }

    // Draws the text in the family and style and saves the document.
    TPdfFontTrueType& Draw(const std::string& family, TPdfFontStyles style, const std::string& text,
                           bool fixedWidth = false)
    {
        if (!doc.CurrentPage())
            doc.AddPage();
        auto* font = dynamic_cast<TPdfFontTrueType*>(doc.Canvas().SetFont(family, 10, style, -1, -1, fixedWidth));
        EXPECT_TRUE(font) << family;
        doc.Canvas().TextOutW(10, 700, platform::utf8ToUtf16(text));
        return *font;
    }
    const PdfObjects& Saved()
    {
        file = (folder.path() / "font.pdf").string();
        EXPECT_TRUE(doc.SaveToFile(file));
        objects = std::make_unique<PdfObjects>(file);
        return *objects;
    }
    // The font of that subtype ("/TrueType" or "/Type0").
    const json& Font(const std::string& subtype) const
    {
        for (const std::string& font : objects->Fonts())
            if (objects->Dict(font)["/Subtype"] == subtype)
                return objects->Dict(font);
        throw std::runtime_error("no font " + subtype);
    }
    const json& Descriptor() const { return objects->Dict(Font("/TrueType")["/FontDescriptor"]); }
    const json& Descendant() const { return objects->Dict(Font("/Type0")["/DescendantFonts"][0].get<std::string>()); }
    std::string Program() const { return objects->Data(Descriptor()["/FontFile2"].get<std::string>()); }

    test_support::TempFolder folder;
    TPdfDocument doc;
    std::string file;
    std::unique_ptr<PdfObjects> objects;
};

// Expected widths from fontTools: advance x 1000 / unitsPerEm, rounded.
struct FaceRow {
    const char* family;
    TPdfFontStyles style;
    const char* text;
    const char* baseFont;
    std::map<int, int> widths;  // byte -> width in "Widths"
    int defaultWidth;           // "DW" of the descendant
    std::map<int, int> cidWidths;  // glyph -> width in "W"; empty: no "W" (fixed pitch)
    double italicAngle;
};

class FontMetricsTable : public FontFile, public ::testing::WithParamInterface<FaceRow> {};

TEST_P(FontMetricsTable, WritesTheFaceMetrics)
{
    const FaceRow& row = GetParam();
    Draw(row.family, row.style, row.text);
    Saved();
    const json& simple = Font("/TrueType");
    const std::string baseFont = simple["/BaseFont"];
    EXPECT_TRUE(std::regex_match(baseFont, std::regex(std::string("/[A-Z]{6}\\+") + row.baseFont))) << baseFont;
    EXPECT_EQ(Descriptor()["/FontName"], baseFont);
    EXPECT_EQ(Font("/Type0")["/BaseFont"], baseFont);
    const int first = simple["/FirstChar"];
    for (const auto& [byte, width] : row.widths)
        EXPECT_EQ(simple["/Widths"][byte - first], width) << "byte " << byte;
    EXPECT_EQ(simple["/Widths"].size(), std::size_t(simple["/LastChar"].get<int>() - first + 1));
    EXPECT_DOUBLE_EQ(Descriptor()["/ItalicAngle"].get<double>(), row.italicAngle);
    const json& cid = Descendant();
    EXPECT_EQ(cid["/DW"], row.defaultWidth);
    if (row.cidWidths.empty()) {
        EXPECT_FALSE(cid.contains("/W"));
    } else {
        std::map<int, int> written;
        for (std::size_t i = 0; i + 1 < cid["/W"].size(); i += 2)
            written[cid["/W"][i]] = cid["/W"][i + 1][0];
        EXPECT_EQ(written, row.cidWidths);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontMetricsTable,
    ::testing::Values(
        // Liberation Mono: every advance 1229 of 2048.
        FaceRow{"Courier New", 0, "AB \u010D", "LiberationMono", {{32, 600}, {65, 600}, {66, 600}}, 600, {}, 0},
        FaceRow{"Courier New", pfsItalic, "A\u0159", "LiberationMono,Italic", {{65, 600}}, 600, {}, -12},
        FaceRow{"Courier New", pfsBold, "A\u0159", "LiberationMono,Bold", {{65, 600}}, 600, {}, 0},
        // DejaVu Sans at 2048 units: A 1401, W 2025, space 651, Euro 1303, ccaron (glyph 207) 1126.
        FaceRow{"DejaVu Sans", 0, "AW \u20AC\u010D", "DejaVuSans", {{32, 318}, {65, 684}, {87, 989}, {128, 636}}, 318,
                {{207, 550}}, 0},
        // 1000 units per em, numberOfHMetrics 6: Rcaron is glyph 6 and takes the last advance.
        FaceRow{"Morvak Prop", 0, "AB \u010D\u0158", "MorvakProp", {{32, 250}, {65, 523}, {66, 611}}, 250,
                {{4, 444}, {6, 700}}, 0}));

TEST_F(FontFile, WritesOnlyTheWinAnsiFontForWindows1252Text)
{
    Draw("Courier New", 0, "Ahoj");
    Saved();
    EXPECT_EQ(objects->Fonts().size(), 1u);
    const json& simple = Font("/TrueType");
    EXPECT_EQ(simple["/FirstChar"], 65);
    EXPECT_EQ(simple["/LastChar"], 111);
    // Unused bytes between A and o are 0 wide.
    EXPECT_EQ(simple["/Widths"][1], 0);
    EXPECT_EQ(simple["/Widths"][104 - 65], 600);
}

TEST_F(FontFile, WritesRunsOfWinAnsiTextAndGlyphIds)
{
    doc.AddPage();
    TPdfCanvas& canvas = doc.Canvas();
    canvas.SetFont("Courier New", 10, 0, -1, -1, true);
    canvas.ShowText(u"Ahoj");
    canvas.ShowText(u"\u0158eka", true);
    // Rcaron is glyph 282 in Liberation Mono.
    EXPECT_EQ(Written(*doc.CurrentPage()),
              "/F0 10 Tf\n(Ahoj) Tj\n/F1 10 Tf\n<011A> '\n/F0 10 Tf\n(eka) Tj\n");
    Saved();
    EXPECT_EQ(BfChars(objects->Data(Font("/Type0")["/ToUnicode"].get<std::string>())),
              (std::map<unsigned, unsigned>{{0x011A, 0x0158}}));
}

TEST_F(FontFile, WritesTheToUnicodeMapInBlocksOf99)
{
    std::u16string text;
    for (char16_t c = 0x100; c < 0x180; ++c)
        if (!(c == 0x152 || c == 0x153 || c == 0x160 || c == 0x161 || c == 0x178 || c == 0x17D || c == 0x17E))
            text += c;
    for (char16_t c = 0x400; c < 0x41D; ++c)
        text += c;
    ASSERT_EQ(text.size(), 150u);
    doc.AddPage();
    doc.Canvas().SetFont("DejaVu Sans", 10, 0, -1, -1, false);
    doc.Canvas().TextOutW(10, 700, text);
    Saved();
    const std::string cmap = objects->Data(Font("/Type0")["/ToUnicode"].get<std::string>());
    EXPECT_NE(cmap.find("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n99 beginbfchar\n"),
              std::string::npos);
    EXPECT_NE(cmap.find("endbfchar\n51 beginbfchar\n"), std::string::npos);
    EXPECT_EQ(BfChars(cmap).size(), 150u);
}

TEST_F(FontFile, EmbedsTheWholeFaceWhenAsked)
{
    doc.SetEmbeddedWholeTTF(true);
    Draw("Courier New", 0, "A\u010D");
    Saved();
    const std::string installed = test_support::readBytes("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    EXPECT_EQ(Program(), installed);
    EXPECT_EQ(objects->Dict(Descriptor()["/FontFile2"].get<std::string>())["/Length1"], installed.size());
    EXPECT_EQ(Font("/TrueType")["/BaseFont"], "/LiberationMono");
}

TEST_F(FontFile, EmbedsTheWholeFaceWhenTheSubsetterFails)
{
    Draw("Morvak Odd Post", 0, "A");
    Saved();
    EXPECT_EQ(Program(), test_support::readBytes(std::string(GDI_FIXTURES) + "/fonts/MorvakOddPost.ttf"));
    EXPECT_EQ(Font("/TrueType")["/BaseFont"], "/MorvakOddPost");
}

TEST_F(FontFile, EmbedsACollectionFaceAsAFaceOfItsOwn)
{
    Draw("Morvak Pair Two", 0, "A");
    Saved();
    const auto face = FreeTypeFace::fromBytes(Program());
    ASSERT_TRUE(face.ok());
    EXPECT_EQ(face.get()->num_faces, 1);
    EXPECT_STREQ(face.get()->family_name, "Morvak Pair Two");
}

TEST_F(FontFile, EmbedsNothingForAnIgnoredFamily)
{
    doc.EmbeddedTTFIgnore().push_back("Courier New");
    Draw("Courier New", 0, "A");
    Saved();
    EXPECT_FALSE(Descriptor().contains("/FontFile2"));
}

TEST_F(FontFile, FindsSymbolCharactersInThePrivateUseArea)
{
    TPdfFontTrueType& font = Draw("Morvak Symbol", 0, "");
    // A is glyph 2 of 600 thousandths, mapped only at U+F041.
    const std::size_t index = font.FindOrAddUsedWideChar(u'A');
    ASSERT_TRUE(font.UnicodeFont());
    EXPECT_TRUE(font.UnicodeFont()->IsSymbolFont());
    EXPECT_EQ(font.UsedWide().at(index).Glyph, 2);
    EXPECT_EQ(font.UsedWide().at(index).Width, 600);
    // With the symbol map known, every character is written as a glyph run of its own.
    doc.Canvas().ShowText(u"AA");
    EXPECT_NE(Written(*doc.CurrentPage()).find("<0002> Tj\n<0002> Tj\n"), std::string::npos);
}

TEST_F(FontFile, LeavesTheMapOfADamagedOrForeignCmapEmpty)
{
    for (const char* family : {"Morvak Bad Cmap", "Morvak Format Six"}) {
        TPdfFontTrueType& font = Draw(family, 0, "A\u010D");
        ASSERT_TRUE(font.UnicodeFont()) << family;
        EXPECT_TRUE(font.UnicodeFont()->UsedWideChar().empty()) << family;
        EXPECT_EQ(font.UsedWide().at(0).Glyph, 0) << family;
    }
}

// Text has a length: a zero unit ends nothing, and a control character, which a TrueType font
// measures as the blank, is shown as one, so the characters after it keep their places.
// Courier New at 10 points: 6 points a character from x 10.
struct ControlTextRow {
    const char* label;
    bool wide; // UTF-16 text, else 8-bit text of the document's code page
};

void PrintTo(const ControlTextRow& row, std::ostream* out) { *out << row.label; }

class ControlText : public FontFile, public ::testing::WithParamInterface<ControlTextRow> {};

TEST_P(ControlText, ShowsEveryCharacterAtItsPlace)
{
    const std::string text = "AB"s + '\0' + "CD\tEF\x1B" "GH\x01";
    doc.AddPage();
    doc.Canvas().SetFont("Courier New", 10, 0, -1, -1, true);
    if (GetParam().wide)
        doc.Canvas().TextOutW(10, 700, platform::utf8ToUtf16(text));
    else
        doc.Canvas().TextOut(10, 700, text);
    Saved();
    const std::vector<test_support::PdfWord> words = test_support::pdfWords(file);
    ASSERT_EQ(words.size(), 4u);
    const char* expected[] = {"AB", "CD", "EF", "GH"};
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, expected[i]);
        EXPECT_NEAR(words[i].xMin, 10 + 18.0 * static_cast<double>(i), 0.05) << expected[i];
    }
    const json& simple = Font("/TrueType");
    EXPECT_EQ(simple["/FirstChar"], 32);
    EXPECT_EQ(simple["/Widths"][0], 600);
}

INSTANTIATE_TEST_SUITE_P(Texts, ControlText,
                         ::testing::Values(ControlTextRow{"Utf16", true}, ControlTextRow{"EightBit", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A font drawn only with control characters, or only with characters outside Windows-1252,
// has its required entries and a ToUnicode map, and its subset a character map.
class OddText : public FontFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(OddText, WritesCompleteFontsWithACharacterMap)
{
    Draw("Courier New", 0, GetParam(), true);
    Saved();
    for (const std::string& font : objects->Fonts()) {
        const json& dict = objects->Dict(font);
        EXPECT_TRUE(dict.contains("/ToUnicode")) << font;
        if (dict["/Subtype"] != "/TrueType")
            continue;
        for (const char* key : {"/FirstChar", "/LastChar", "/Widths"})
            EXPECT_TRUE(dict.contains(key)) << font << " " << key;
    }
    const auto face = FreeTypeFace::fromBytes(Program());
    ASSERT_TRUE(face.ok());
    EXPECT_GT(face.get()->num_charmaps, 0);
    const auto mutool = runTool({"mutool", "draw", "-q", "-F", "txt", "-o", "/dev/null", file});
    EXPECT_EQ(mutool.status, 0);
    // This mupdf is built without colour management and says so whenever it draws.
    EXPECT_EQ(std::regex_replace(mutool.err, std::regex("warning: ICC support is not available\n"), ""), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, OddText, ::testing::Values("\x03\t\x1B", "\u010C"));

TEST(FontRegistry, ListsEachFamilyOnceInFoldedOrder)
{
    TPdfDocument doc;
    const auto& families = doc.TrueTypeFonts();
    EXPECT_EQ(std::count(families.begin(), families.end(), "Liberation Mono"), 1);
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        std::string x = a, y = b;
        for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return x < y;
    }));
    const std::int32_t arial = doc.FindTrueTypeFamily("arial");
    ASSERT_GE(arial, 0);
    EXPECT_EQ(families[static_cast<std::size_t>(arial)], "Arial");
    EXPECT_EQ(doc.FindTrueTypeFamily("\xEF\xBD\x81rial"), -1);
    // No "Arial Unicode MS" and no family named "...Unicode..." among the test fonts.
    EXPECT_EQ(doc.FontFallBackName(), "");
    doc.SetFontFallBackName("DejaVu Sans");
    EXPECT_EQ(doc.FontFallBackName(), "DejaVu Sans");
}

struct Resolution {
    const char* name;
    bool fixedWidth;
    const char* file;
};

TEST(FontRegistry, ResolvesFamiliesToInstalledFiles)
{
    const Resolution rows[] = {
        {"Courier", true, "liberation2/LiberationMono-Regular.ttf"},
        {"courier new", false, "liberation2/LiberationMono-Regular.ttf"},
        {"HELVETICA Neue", false, "liberation2/LiberationSans-Regular.ttf"},
        {"Times", false, "liberation2/LiberationSerif-Regular.ttf"},
        {"No Such Family", false, "liberation2/LiberationSans-Regular.ttf"},
        {"DejaVu Sans", false, "dejavu/DejaVuSans.ttf"},
    };
    for (const Resolution& row : rows) {
        TPdfDocument doc;
        doc.AddPage();
        auto* font = dynamic_cast<TPdfFontTrueType*>(doc.Canvas().SetFont(row.name, 10, 0, -1, -1, row.fixedWidth));
        ASSERT_TRUE(font) << row.name;
        EXPECT_EQ(font->GdiFont()->fileName(), std::string("/usr/share/fonts/truetype/") + row.file) << row.name;
    }
}

TEST(FontRegistry, FallsBackToStandardFontsWithoutAReadableFace)
{
    TPdfDocument doc;
    doc.AddPage();
    // The damaged face is listed but cannot be read.
    EXPECT_EQ(doc.Canvas().SetFont("Morvak Broken", 10, 0, -1, -1, false)->Name(), "Helvetica");
    EXPECT_EQ(doc.Canvas().SetFont("Morvak Broken", 10, pfsBold, -1, -1, true)->Name(), "Courier-Bold");
}

TEST(FontRegistry, GivesShortNamesInRegistrationOrder)
{
    TPdfDocument doc;
    doc.AddPage();
    TPdfCanvas& canvas = doc.Canvas();
    const TPdfFont* fonts[] = {canvas.SetFont("Courier New", 10, 0, -1, -1, true),
                               canvas.SetFont("Courier New", 10, pfsBold, -1, -1, true),
                               canvas.SetFont("Arial", 10, 0, -1, -1, false)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fonts[i]->ShortCut(), "F" + std::to_string(i));
        EXPECT_EQ(fonts[i]->Data()->PdfNameByName("Name")->Value(), "F" + std::to_string(i));
    }
    EXPECT_EQ(canvas.SetFont("Courier New", 12, 0, -1, -1, true), fonts[0]);
}

TEST(FontRegistry, ReplacesFamiliesWithStandardFontsOnAnAnsiDocument)
{
    TPdfDocument central(1250);
    central.SetStandardFontsReplace(true);
    EXPECT_FALSE(central.StandardFontsReplace());

    TPdfDocument doc(1252);
    doc.SetStandardFontsReplace(true);
    ASSERT_TRUE(doc.StandardFontsReplace());
    doc.AddPage();
    TPdfFont* font = doc.Canvas().SetFont("aRiAl", 10, pfsBold, -1, -1, false);
    EXPECT_EQ(font->Name(), "Helvetica-Bold");
    EXPECT_EQ(font->TrueTypeFontsIndex(), 0);
    EXPECT_FALSE(font->Data()->ValueByName("Widths"));
    // Helvetica-Bold "a" is 556 thousandths of the em.
    EXPECT_FLOAT_EQ(doc.Canvas().TextWidth("a"), 5.56f);
    EXPECT_EQ(doc.Canvas().SetFont("Courier", 10, 0, -1, -1, false)->Name(), "Courier");
    EXPECT_FLOAT_EQ(doc.Canvas().TextWidth("\x80z"), 12.0f);
}

TEST(FontRegistry, CountsCharactersNoFontHasAs600)
{
    TPdfDocument doc;
    doc.AddPage();
    doc.Canvas().SetFont("Courier New", 10, 0, -1, -1, true);
    // U+4E00 is in neither Liberation Mono nor a fallback family (there is none).
    EXPECT_FLOAT_EQ(doc.Canvas().UnicodeTextWidth(u"A\u4E00\u010D"), 18.0f);
}

} // namespace
} // namespace qelpdf
