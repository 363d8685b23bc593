// Characters a font lacks drawn from a fallback face, and the fonts of PDF/A-1 documents,
// judged by poppler (pdffonts, pdftotext), fontconfig (fc-list), qpdf and FreeType.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/Base64.h"
#include "tests/support/FreeTypeFace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using nlohmann::json;
using test_support::base64Decode;
using test_support::FreeTypeFace;
using test_support::runTool;

// Neither Liberation Mono (Courier New) has U+2603 SNOWMAN nor U+2713 CHECK MARK.
const std::string kMissing = "Sníh ☃ a ✓";
const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

struct FontRow {
    std::string name;  // without the subset tag
    std::string type;
    bool embedded;
};

std::vector<FontRow> PdfFonts(const std::string& file)
{
    const auto result = runTool({"pdffonts", file});
    EXPECT_EQ(result.status, 0) << result.err;
    static const std::regex row(R"(^(?:[A-Z]{6}\+)?(\S+)\s+(TrueType|CID TrueType|Type 1)\s+\S+\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)");
    std::vector<FontRow> rows;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, row)) << line;
        if (!match.empty())
            rows.push_back({match[1], match[2], match[3] == "yes"});
    }
    return rows;
}

std::string PdfText(const std::string& file)
{
    const auto result = runTool({"pdftotext", "-enc", "UTF-8", file, "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string text = result.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// The families fontconfig lists as holding the character, blanks dropped as in /BaseFont.
std::set<std::string> FamiliesWith(char32_t ch)
{
    std::ostringstream charset;
    charset << ":charset=" << std::hex << static_cast<std::uint32_t>(ch);
    const auto result = runTool({"fc-list", charset.str(), "family"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::set<std::string> families;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');) {
            std::erase(name, ' ');
            families.insert(name);
        }
    }
    return families;
}

// A document with one line in Courier New, saved.
class FontDocument : public ::testing::Test {
protected:
    std::string Save(TPdfDocument& doc, const std::string& text, const std::string& family = "Courier New")
    {
        doc.SetEmbeddedTTF(true);
        doc.AddPage();
        doc.Canvas().SetFont(family, 14, 0, -1, -1, true);
        doc.Canvas().TextOutW(20, 780, platform::utf8ToUtf16(text));
        const std::string file = (folder.path() / "font.pdf").string();
        EXPECT_TRUE(doc.SaveToFile(file));
        return file;
    }

    test_support::TempFolder folder;
};

// The file holds kMissing in Courier New: every font embedded, besides Liberation Mono a CID
// face that fontconfig lists as having one of the missing characters, and the text extracts.
void ExpectTheMissingCharactersFromAFallbackFace(const std::string& file)
{
    const std::set<std::string> snowman = FamiliesWith(U'\u2603');
    const std::set<std::string> check = FamiliesWith(U'\u2713');
    bool fallback = false;
    for (const FontRow& row : PdfFonts(file)) {
        EXPECT_TRUE(row.embedded) << row.name;
        const std::string family = row.name.substr(0, row.name.find(','));
        if (family != "LiberationMono") {
            EXPECT_EQ(row.type, "CID TrueType") << row.name;
            EXPECT_TRUE(snowman.contains(family) || check.contains(family)) << row.name;
            fallback = true;
        }
    }
    EXPECT_TRUE(fallback);
    EXPECT_EQ(PdfText(file), kMissing);
}

class FallbackFace : public FontDocument, public ::testing::WithParamInterface<bool> {};

TEST_P(FallbackFace, DrawsTheMissingCharactersFromAnEmbeddedFaceThatHasThem)
{
    TPdfDocument doc(0, GetParam());
    ExpectTheMissingCharactersFromAFallbackFace(Save(doc, kMissing));
}

// The same line as a metafile's text record (EMR_EXTTEXTOUTW in a Courier New font).
TEST_P(FallbackFace, MetafileTextDrawsTheMissingCharactersFromAnEmbeddedFace)
{
    using namespace qelpdf_test;
    TPdfDocument doc(0, GetParam());
    doc.SetEmbeddedTTF(true);
    doc.SetScreenLogPixels(72);
    doc.AddPage();
    platform::Metafile metafile;
    metafile.loadFromBytes(Emf({Font(1, -14, 400, u"Courier New"), R(EMR_SELECTOBJECT, {1}),
                                qelpdf_test::Text(20, 60, u"Sníh \u2603 a \u2713", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9})}));
    RenderMetaFile(doc.Canvas(), metafile);
    const std::string file = (folder.path() / "metafile.pdf").string();
    ASSERT_TRUE(doc.SaveToFile(file));
    ExpectTheMissingCharactersFromAFallbackFace(file);
}

INSTANTIATE_TEST_SUITE_P(Documents, FallbackFace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PdfA1" : "Pdf13"; });

TEST_F(FontDocument, RaisesInPdfA1ForACharacterNoInstalledFaceHas)
{
    // No face of the tests' fonts holds U+4E00.
    ASSERT_TRUE(FamiliesWith(U'\u4E00').empty());
    TPdfDocument doc(0, true);
    doc.AddPage();
    doc.Canvas().SetFont("Courier New", 14, 0, -1, -1, true);
    try {
        doc.Canvas().TextOutW(20, 780, u"A\u4E00");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "PDFA/1 expects font fallback to be enabled, and the required font is not available on this system");
    }
}

// Every CID subset of a PDF/A-1 document with Czech text (in each of two fonts' Unicode
// variants) has a CIDSet whose bits are exactly the glyphs present in its embedded program:
// glyph 0, the glyphs of the text's characters and every glyph with an outline.
TEST_F(FontDocument, ListsTheGlyphsOfEachCidSubsetInItsCidSet)
{
    TPdfDocument doc(0, true);
    doc.SetEmbeddedTTF(true);
    doc.AddPage();
    for (const char* family : {"Courier New", "Arial"}) {
        doc.Canvas().SetFont(family, 14, 0, -1, -1, false);
        doc.Canvas().TextOutW(20, 780, platform::utf8ToUtf16(kCzech));
    }
    const std::string file = (folder.path() / "cidset.pdf").string();
    ASSERT_TRUE(doc.SaveToFile(file));
    const auto qpdf = runTool({"qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline",
                               "--decode-level=generalized", file});
    ASSERT_EQ(qpdf.status, 0) << qpdf.err;
    const json objects = json::parse(qpdf.out)["qpdf"][1];
    const auto object = [&objects](const std::string& reference) -> const json& {
        return objects.at("obj:" + reference);
    };
    const auto data = [&object](const std::string& reference) {
        return base64Decode(object(reference)["stream"]["data"].get<std::string>());
    };
    int checked = 0;
    for (const auto& [key, value] : objects.items()) {
        if (!value.contains("value") || !value["value"].is_object() ||
            value["value"].value("/Subtype", "") != "/CIDFontType2")
            continue;
        const json& descriptor = object(value["value"]["/FontDescriptor"].get<std::string>())["value"];
        ASSERT_TRUE(descriptor.contains("/CIDSet")) << key;
        const std::string bits = data(descriptor["/CIDSet"].get<std::string>());
        const auto face = FreeTypeFace::fromBytes(data(descriptor["/FontFile2"].get<std::string>()));
        ASSERT_TRUE(face.ok()) << key;
        std::set<unsigned> expected = {0};
        for (const char32_t ch : platform::utf8ToUtf32(kCzech))
            expected.insert(face.glyph(ch));
        for (FT_Long glyph = 0; glyph < face.get()->num_glyphs; ++glyph)
            if (face.hasOutline(static_cast<FT_UInt>(glyph)))
                expected.insert(static_cast<unsigned>(glyph));
        std::set<unsigned> listed;
        for (std::size_t cid = 0; cid < bits.size() * 8; ++cid)
            if (static_cast<unsigned char>(bits[cid / 8]) & (0x80 >> (cid % 8)))
                listed.insert(static_cast<unsigned>(cid));
        EXPECT_EQ(listed, expected) << key;
        EXPECT_EQ(bits.size(), (*expected.rbegin() + 8) / 8) << key;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

struct StandardCase {
    const char* family;
    const char* face;  // the metric-compatible face embedded for it
};

class PdfA1StandardFont : public FontDocument, public ::testing::WithParamInterface<StandardCase> {};

TEST_P(PdfA1StandardFont, EmbedsTheMetricCompatibleFace)
{
    TPdfDocument doc(1252, true);
    doc.SetStandardFontsReplace(true);
    ASSERT_TRUE(doc.StandardFontsReplace());
    const std::string file = Save(doc, "Faktura 15", GetParam().family);
    const std::vector<FontRow> rows = PdfFonts(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, GetParam().face);
    EXPECT_EQ(rows[0].type, "TrueType");
    EXPECT_TRUE(rows[0].embedded);
    EXPECT_EQ(PdfText(file), "Faktura 15");
}

INSTANTIATE_TEST_SUITE_P(Families, PdfA1StandardFont,
                         ::testing::Values(StandardCase{"Times New Roman", "LiberationSerif"},
                                           StandardCase{"Helvetica", "LiberationSans"},
                                           StandardCase{"Courier", "LiberationMono"}),
                         [](const auto& info) { return std::string(info.param.face); });

} // namespace
} // namespace qelpdf
