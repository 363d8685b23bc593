// Documents written to files and judged by qpdf, poppler's pdfinfo, xmllint and lcms2.
#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "tests/support/ToolRun.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace qelpdf {
namespace {

using namespace std::string_literals;
using qelpdf_test::At;
using qelpdf_test::Contents;
using test_support::runTool;
using nlohmann::json;
namespace fs = std::filesystem;

// Pages with enough drawing that their contents are deflated.
void AddDrawnPages(TPdfDocument& doc, int count)
{
    for (int i = 0; i < count; ++i) {
        TPdfWrite& w = Contents(doc.AddPage()).Writer();
        for (int line = 0; line < 20; ++line)
            w.AddWithSpace(10.5 * line).AddWithSpace(20.25).Add("m ").AddWithSpace(300.0).AddWithSpace(700.75 - i).Add("l S\n");
    }
}

json QpdfJson(const std::string& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=qpdf", file});
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out)["qpdf"][1];
}

const json& ObjectValue(const json& objects, const std::string& reference)
{
    return objects.at("obj:" + reference).at("value");
}

class SavedFile : public ::testing::Test {
protected:
    std::string Save(TPdfDocument& doc, const std::string& name = "out.pdf")
    {
        const std::string file = (folder.path() / name).string();
        EXPECT_TRUE(doc.SaveToFile(file));
        return file;
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const test_support::TempFolder folder;
};

struct FormatCase {
    const char* name;
    TPdfFileFormat format;
    bool pdfa1;
    int pages;
    const char* version;
    bool objectStream;
};

void PrintTo(const FormatCase& row, std::ostream* out)
{
    *out << row.name;
}

class FormatMatrix : public SavedFile, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatMatrix, ToolsReadTheFileWithoutComplaint)
{
    const FormatCase& row = GetParam();
    TPdfDocument doc(0, row.pdfa1);
    doc.SetFileFormat(row.format);
    doc.Info().SetTitle("Přehled");
    AddDrawnPages(doc, row.pages);
    const std::string file = Save(doc);

    const auto check = runTool({"qpdf", "--check", file});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;

    const auto info = runTool({"pdfinfo", file});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.err, "");
    EXPECT_TRUE(std::regex_search(info.out, std::regex("\nPages: +" + std::to_string(row.pages) + "\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("\nPDF version: +" + std::string(row.version) + "\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("\nPage size: +595 x 842 pts \\(A4\\)\n"))) << info.out;

    const auto xref = runTool({"qpdf", "--show-xref", file});
    EXPECT_EQ(xref.status, 0) << xref.err;
    const std::regex compressed("compressed; stream = [0-9]+, index = ([0-9]+)");
    int stored = 0;
    int highestIndex = -1;
    for (auto it = std::sregex_iterator(xref.out.begin(), xref.out.end(), compressed); it != std::sregex_iterator(); ++it) {
        ++stored;
        highestIndex = std::max(highestIndex, std::stoi((*it)[1]));
    }
    if (row.objectStream) {
        EXPECT_EQ(stored, 3 + row.pages) << "catalog, information, page tree and every page";
        EXPECT_EQ(highestIndex, 2 + row.pages);
    } else {
        EXPECT_EQ(stored, 0) << xref.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, FormatMatrix,
                         ::testing::Values(FormatCase{"Pdf13", pdf13, false, 2, "1.3", false},
                                           FormatCase{"Pdf14", pdf14, false, 2, "1.4", false},
                                           FormatCase{"Pdf15", pdf15, false, 300, "1.5", true},
                                           FormatCase{"Pdf16", pdf16, false, 260, "1.6", true},
                                           FormatCase{"PdfA1", pdf13, true, 2, "1.4", false}));

// One entry of the round-trip dictionary and what qpdf's JSON shows for it.
struct RoundTripCase {
    const char* key;
    std::function<std::unique_ptr<TPdfObject>()> make;
    json expected;
};

std::string HexOfAllBytes()
{
    std::string hex;
    constexpr char digits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

TEST_F(SavedFile, QpdfJsonReadsBackNamesStringsAndNumbers)
{
    // Names are kept to valid UTF-8: qpdf shows a name's bytes as they are.
    const std::vector<RoundTripCase> rows = {
        {"NameBlankHash", [] { return std::make_unique<TPdfName>("A B#"); }, "/A B#"},
        {"NameDelimiters", [] { return std::make_unique<TPdfName>("%()/<>[]{}"); }, "/%()/<>[]{}"},
        {"NameControls", [] { return std::make_unique<TPdfName>("\x01\x1F\x7F" "end"); }, "/\x01\x1F\x7F" "end"},
        {"NameUtf8", [] { return std::make_unique<TPdfName>("Příliš"); }, "/Příliš"},
        {"Key With Blank", [] { return std::make_unique<TPdfNumber>(1); }, 1},
        {"AllBytes", [] { return std::make_unique<TPdfText>(test_support::allByteValues(1)); }, "b:" + HexOfAllBytes()},
        {"Delimiters", [] { return std::make_unique<TPdfText>("a(b)c\\d) (( \\\\"); }, "u:a(b)c\\d) (( \\\\"},
        {"ControlBytes", [] { return std::make_unique<TPdfText>("\r\n\t\b\f"); }, "u:\r\n\t\b\f"},
        {"Czech", [] { return std::make_unique<TPdfTextUTF8>("Příliš žluťoučký kůň úpěl ďábelské ódy"); },
         "u:Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"Quotes", [] { return std::make_unique<TPdfTextUTF8>("Jeho „velký“ den"); }, "u:Jeho „velký“ den"},
        {"QuotesAndCzech", [] { return std::make_unique<TPdfTextString>(u"‚Ahoj‘ – řekl"); }, "u:‚Ahoj‘ – řekl"},
        {"Euro", [] { return std::make_unique<TPdfTextUTF8>("Cena 100 €, sleva 5 %"); }, "u:Cena 100 €, sleva 5 %"},
        {"RealHalf", [] { return std::make_unique<TPdfReal>(0.5); }, 0.5},
        {"RealRounded", [] { return std::make_unique<TPdfReal>(12.346); }, 12.35},
        {"RealNegative", [] { return std::make_unique<TPdfReal>(-0.125); }, -0.13},
        {"RealWhole", [] { return std::make_unique<TPdfReal>(595.0); }, 595},
        {"RealNaN", [] { return std::make_unique<TPdfReal>(std::nan("")); }, 0},
        {"IntegerNegative", [] { return std::make_unique<TPdfNumber>(-5); }, -5},
        {"IntegerLargest", [] { return std::make_unique<TPdfNumber>(2147483647); }, 2147483647},
        {"IntegerSmallest", [] { return std::make_unique<TPdfNumber>(-2147483647 - 1); }, -2147483648LL},
    };
    TPdfDocument doc;
    auto& table = doc.Xref().AddObject(std::make_unique<TPdfDictionary>(&doc.Xref()));
    for (const RoundTripCase& row : rows)
        table.AddItem(row.key, row.make());
    doc.Root().Data()->AddItem("QelTable", table);
    doc.AddPage();
    const std::string file = Save(doc);

    const json objects = QpdfJson(file);
    const json& catalog = ObjectValue(objects, "1 0 R");
    const json& values = ObjectValue(objects, catalog.at("/QelTable").get<std::string>());
    EXPECT_EQ(values.size(), rows.size());
    for (const RoundTripCase& row : rows) {
        const std::string key = "/"s + row.key;
        ASSERT_TRUE(values.contains(key)) << key;
        if (row.expected.is_number_float())
            EXPECT_DOUBLE_EQ(values[key].get<double>(), row.expected.get<double>()) << key;
        else
            EXPECT_EQ(values[key], row.expected) << key;
    }
}

// pdfinfo's value of one information line.
std::string InfoLine(const std::string& text, const std::string& key)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("(^|\n)" + key + ": +([^\n]*)\n")))
        return "<none>";
    return match[2];
}

std::string XPathText(const std::string& file, const std::string& element)
{
    const auto result = runTool({"xmllint", "--xpath", "string(//*[local-name()='" + element + "'])", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with('\n'));
    return result.out.substr(0, result.out.size() - 1);
}

// In a PDF/A-1 document the information dictionary and the XMP packet say the same: the
// characters XML 1.0 cannot hold (C0 controls but tab, line feed and carriage return;
// U+FFFE, U+FFFF) are left out of both, whatever else the text holds.
TEST_F(SavedFile, PdfA1InformationEqualsItsXmpPacket)
{
    const struct {
        const char* info; // the information entry, as qpdf names it
        const char* xmp;  // the packet's element
        void (TPdfInfo::*set)(std::string_view);
        std::string text;
        std::string kept;
    } rows[] = {
        {"/Title", "title", &TPdfInfo::SetTitle, "Zisk\x01 a\x0B ztráta\x1F", "Zisk a ztráta"},
        {"/Author", "creator", &TPdfInfo::SetAuthor, "Jiří\x00 Novák"s, "Jiří Novák"},
        {"/Subject", "description", &TPdfInfo::SetSubject, "Výkaz\xEF\xBF\xBE \xEF\xBF\xBF" "A\tB", "Výkaz A\tB"},
        {"/Keywords", "Keywords", &TPdfInfo::SetKeywords, "účet\x0C" "nictví", "účetnictví"},
        {"/Creator", "CreatorTool", &TPdfInfo::SetCreator, "Lentor\x1B", "Lentor"},
    };
    TPdfDocument doc(0, true);
    for (const auto& row : rows)
        (doc.Info().*row.set)(row.text);
    AddDrawnPages(doc, 1);
    const std::string file = Save(doc);

    const auto meta = runTool({"pdfinfo", "-meta", file});
    ASSERT_EQ(meta.status, 0) << meta.err;
    const std::string metaFile = (folder.path() / "meta.xml").string();
    test_support::writeBytes(metaFile, meta.out);
    const json objects = QpdfJson(file);
    const json& info = ObjectValue(objects, objects.at("trailer").at("value").at("/Info").get<std::string>());
    for (const auto& row : rows) {
        const std::string xmp = XPathText(metaFile, row.xmp);
        EXPECT_EQ(xmp, row.kept) << row.xmp;
        ASSERT_TRUE(info.contains(row.info)) << row.info;
        EXPECT_EQ(info.at(row.info).get<std::string>(), "u:" + xmp) << row.info;
    }
}

TEST_F(SavedFile, PdfA1MetadataIsWellFormedAndMatchesTheInformation)
{
    TPdfDocument doc(0, true);
    doc.SetFileFormat(pdf16);
    doc.Info().SetCreationDate(At(2024, 3, 5, 7, 8, 9));
    doc.Info().SetTitle("Zisk & <ztráta> \x01rok");
    doc.Info().SetAuthor("Jiří Novák");
    doc.Info().SetSubject("Výkaz „A“");
    doc.Info().SetKeywords("účetnictví, výkaz");
    doc.Info().SetCreator("Lentor");
    AddDrawnPages(doc, 1);
    const std::string file = (folder.path() / "a.pdf").string();
    std::ofstream out(file, std::ios::binary);
    doc.SaveToStream(out, At(2024, 3, 6, 10, 20, 30));
    out.close();

    const auto info = runTool({"pdfinfo", "-isodates", file});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(InfoLine(info.out, "CreationDate"), "2024-03-05T07:08:09Z");
    EXPECT_EQ(InfoLine(info.out, "ModDate"), "2024-03-06T10:20:30Z");
    EXPECT_EQ(InfoLine(info.out, "Author"), "Jiří Novák");
    EXPECT_EQ(InfoLine(info.out, "Producer"), "Quelmar PDF engine 1.18.5109");
    EXPECT_EQ(InfoLine(info.out, "PDF version"), "1.6");

    const auto meta = runTool({"pdfinfo", "-meta", file});
    ASSERT_EQ(meta.status, 0) << meta.err;
    const std::string metaFile = (folder.path() / "meta.xml").string();
    test_support::writeBytes(metaFile, meta.out);
    const auto lint = runTool({"xmllint", "--noout", metaFile});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_EQ(lint.err, "");

    EXPECT_EQ(XPathText(metaFile, "CreateDate"), "2024-03-05T07:08:09Z");
    EXPECT_EQ(XPathText(metaFile, "ModifyDate"), "2024-03-06T10:20:30Z");
    EXPECT_EQ(XPathText(metaFile, "CreatorTool"), "Lentor");
    EXPECT_EQ(XPathText(metaFile, "title"), "Zisk & <ztráta> rok") << "the control character is left out";
    EXPECT_EQ(XPathText(metaFile, "creator"), "Jiří Novák");
    EXPECT_EQ(XPathText(metaFile, "description"), "Výkaz „A“");
    EXPECT_EQ(XPathText(metaFile, "Keywords"), "účetnictví, výkaz");
    EXPECT_EQ(XPathText(metaFile, "Producer"), "Quelmar PDF engine 1.18.5109");
    EXPECT_EQ(XPathText(metaFile, "part"), "1");
    EXPECT_EQ(XPathText(metaFile, "conformance"), "B");

    const json objects = QpdfJson(file);
    const json& catalog = ObjectValue(objects, "1 0 R");
    EXPECT_FALSE(catalog.contains("/MarkInfo"));
    EXPECT_FALSE(catalog.contains("/StructTreeRoot"));
    const json& intent = catalog.at("/OutputIntents").at(0);
    EXPECT_EQ(intent.at("/S"), "/GTS_PDFA1");
    const std::string profileRef = intent.at("/DestOutputProfile").get<std::string>();
    const auto profile = runTool({"qpdf", "--show-object=" + profileRef.substr(0, profileRef.find(' ')),
                                  "--filtered-stream-data", file});
    ASSERT_EQ(profile.status, 0) << profile.err;

    cmsHPROFILE icc = cmsOpenProfileFromMem(profile.out.data(), static_cast<cmsUInt32Number>(profile.out.size()));
    ASSERT_NE(icc, nullptr);
    EXPECT_EQ(cmsGetEncodedICCversion(icc), 0x02100000u);
    EXPECT_EQ(cmsGetDeviceClass(icc), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(icc), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(icc), cmsSigXYZData);
    EXPECT_TRUE(cmsIsMatrixShaper(icc));
    // The D50-adapted sRGB colorants as published with the IEC 61966-2-1 profiles.
    const struct {
        cmsTagSignature tag;
        double x, y, z;
    } colorants[] = {{cmsSigRedColorantTag, 0.4361, 0.2225, 0.0139},
                     {cmsSigGreenColorantTag, 0.3851, 0.7169, 0.0971},
                     {cmsSigBlueColorantTag, 0.1431, 0.0606, 0.7141}};
    for (const auto& colorant : colorants) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(icc, colorant.tag));
        ASSERT_NE(xyz, nullptr);
        EXPECT_NEAR(xyz->X, colorant.x, 0.0005);
        EXPECT_NEAR(xyz->Y, colorant.y, 0.0005);
        EXPECT_NEAR(xyz->Z, colorant.z, 0.0005);
    }
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, icc, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(transform, nullptr);
    const std::uint8_t colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 100, 200, 128, 128, 128, 250, 250, 5};
    std::uint8_t converted[sizeof colours];
    cmsDoTransform(transform, colours, converted, sizeof colours / 3);
    for (std::size_t i = 0; i < sizeof colours; ++i)
        EXPECT_NEAR(converted[i], colours[i], 1) << "channel " << i;
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(icc);
}


struct FailedSave {
    const char* name;
    std::function<bool(TPdfDocument&, const fs::path& folder)> save;
};

void PrintTo(const FailedSave& row, std::ostream* out)
{
    *out << row.name;
}

class SaveToFileFailure : public SavedFile, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(SaveToFileFailure, GivesFalseAndLeavesNoFile)
{
    test_support::writeBytes(folder.path() / "old.pdf", "old content");
    TPdfDocument doc;
    EXPECT_FALSE(GetParam().save(doc, folder.path()));
    EXPECT_EQ(Listing(), std::vector<std::string>{"old.pdf"});
    EXPECT_EQ(test_support::readBytes(folder.path() / "old.pdf"), "old content");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveToFileFailure,
    ::testing::Values(
        FailedSave{"MissingFolder",
                   [](TPdfDocument& doc, const fs::path& folder) {
                       doc.AddPage();
                       return doc.SaveToFile((folder / "missing" / "out.pdf").string());
                   }},
        FailedSave{"WriteFailure",
                   [](TPdfDocument& doc, const fs::path& folder) {
                       AddDrawnPages(doc, 3);
                       const test_support::FileSizeLimit limit(200);
                       return doc.SaveToFile((folder / "out.pdf").string());
                   }},
        FailedSave{"WriteFailureOverAnOldFile",
                   [](TPdfDocument& doc, const fs::path& folder) {
                       AddDrawnPages(doc, 3);
                       const test_support::FileSizeLimit limit(200);
                       return doc.SaveToFile((folder / "old.pdf").string());
                   }},
        FailedSave{"NoPage", [](TPdfDocument& doc, const fs::path& folder) {
                       return doc.SaveToFile((folder / "out.pdf").string());
                   }}));

TEST_F(SavedFile, SaveToFileReplacesTheTargetOnSuccess)
{
    test_support::writeBytes(folder.path() / "out.pdf", "old content");
    TPdfDocument doc;
    AddDrawnPages(doc, 1);
    const std::string file = Save(doc);
    EXPECT_EQ(Listing(), std::vector<std::string>{"out.pdf"});
    EXPECT_TRUE(test_support::readBytes(file).starts_with("%PDF-1.3\n"));
    EXPECT_FALSE(doc.SaveToFile(file)) << "a document is saved once";
    EXPECT_TRUE(test_support::readBytes(file).starts_with("%PDF-1.3\n"));
}

} // namespace
} // namespace qelpdf
