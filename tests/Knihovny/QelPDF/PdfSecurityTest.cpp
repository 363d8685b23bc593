// The standard security handler: encrypted documents judged by qpdf and poppler's pdftotext
// with the user, the owner and a wrong password.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using qelpdf_test::At;
using test_support::runTool;

const std::u16string kText = u"Příliš žluťoučký kůň úpěl ďábelské ódy";
const std::u16string kUser = u"uzivatel";
const std::u16string kOwner = u"vlastnik";

// A page of Czech text in an embedded TrueType font, dated so that two runs write the same.
void FillDocument(TPdfDocument& doc)
{
    doc.SetEmbeddedTTF(true);
    doc.Info().SetCreationDate(At(2024, 3, 5, 7, 8, 9));
    doc.Info().SetTitle("Účet č. 5");
    doc.AddPage();
    doc.Canvas().SetFont("Courier New", 14, 0, -1, -1, true);
    doc.Canvas().TextOutW(40, 700, kText);
}

std::string SavedBytes(TPdfDocument& doc)
{
    std::ostringstream out;
    doc.SaveToStream(out, At(2024, 3, 6, 10, 20, 30));
    return out.str();
}

// The "name: value" and "name = value" lines of qpdf --show-encryption, and each other line
// as a name with an empty value.
std::map<std::string, std::string> EncryptionReport(const std::string& file, const std::string& password)
{
    const auto result = runTool({"qpdf", "--show-encryption", "--password=" + password, file});
    EXPECT_EQ(result.status, 0) << result.err;
    std::map<std::string, std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) {
        lines[line];
        const auto at = line.find_first_of(":=");
        if (at == std::string::npos || at < 2)
            continue;
        const auto start = line.find_first_not_of(' ', at + 1);
        lines[line.substr(0, at - (line[at - 1] == ' '))] = start == std::string::npos ? "" : line.substr(start);
    }
    return lines;
}

struct PermissionCase {
    const char* name;
    TPdfEncryptionLevel level;
    TPdfEncryptionPermissions permissions;
    const char* revision;
    const char* flags;
    // qpdf's verdicts on the revision-3 permissions, for 128-bit keys.
    std::map<std::string, std::string> verdicts;
};

void PrintTo(const PermissionCase& row, std::ostream* out)
{
    *out << row.name;
}

class Permissions : public ::testing::TestWithParam<PermissionCase> {
protected:
    const test_support::TempFolder folder;
};

TEST_P(Permissions, QpdfReportsRevisionKeyAndEachPermission)
{
    const PermissionCase& row = GetParam();
    const std::string file = (folder.path() / "sifrovany.pdf").string();
    {
        TPdfDocument doc(0, false, TPdfEncryption::New(row.level, kUser, kOwner, row.permissions));
        FillDocument(doc);
        ASSERT_TRUE(doc.SaveToFile(file));
    }
    for (const std::u16string& password : {kUser, kOwner}) {
        const std::string text(password.begin(), password.end());
        auto report = EncryptionReport(file, text);
        EXPECT_TRUE(report.contains(password == kUser ? "Supplied password is user password"
                                                      : "Supplied password is owner password"))
            << text;
        EXPECT_EQ(report["R"], row.revision) << text;
        EXPECT_EQ(report["P"], row.flags) << text;
        for (const auto& [permission, verdict] : row.verdicts)
            EXPECT_EQ(report[permission], verdict) << permission << " with " << text;
    }
    const auto json = runTool({"qpdf", "--json=2", "--json-key=encrypt", "--password=" + std::string("uzivatel"), file});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find(row.level == elRC4_40 ? "\"bits\": 40" : "\"bits\": 128"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"userpasswordmatched\": true"), std::string::npos);

    EXPECT_TRUE(EncryptionReport(file, "spatne").contains("Incorrect password supplied"));
    const std::string decrypted = (folder.path() / "desifrovany.pdf").string();
    const auto wrong = runTool({"qpdf", "--decrypt", "--password=spatne", file, decrypted});
    EXPECT_NE(wrong.status, 0);
    EXPECT_NE(wrong.err.find("invalid password"), std::string::npos) << wrong.err;
}

const std::map<std::string, std::string> kNone = {
    {"extract for accessibility", "not allowed"}, {"extract for any purpose", "not allowed"},
    {"print low resolution", "not allowed"},      {"print high resolution", "not allowed"},
    {"modify document assembly", "not allowed"},  {"modify forms", "not allowed"},
    {"modify annotations", "not allowed"},        {"modify other", "not allowed"}};

std::map<std::string, std::string> Allowing(std::initializer_list<const char*> allowed)
{
    std::map<std::string, std::string> verdicts = kNone;
    for (const char* permission : allowed)
        verdicts[permission] = "allowed";
    return verdicts;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Permissions,
    ::testing::Values(
        PermissionCase{"rc4_40_none", elRC4_40, {}, "2", "-64", {}},
        PermissionCase{"rc4_40_print_edit", elRC4_40, {epPrinting, epGeneralEditing}, "2", "-52", {}},
        PermissionCase{"rc4_128_none", elRC4_128, {}, "3", "-3904", kNone},
        PermissionCase{"rc4_128_print_copy", elRC4_128, {epPrinting, epContentCopy}, "3", "-3884",
                       Allowing({"print low resolution", "extract for any purpose"})},
        PermissionCase{"rc4_128_forms_assembly", elRC4_128, {epFillingForms, epDocumentAssembly, epAuthoringComment},
                       "3", "-2592", Allowing({"modify forms", "modify document assembly", "modify annotations"})},
        PermissionCase{"rc4_128_all", elRC4_128,
                       {epPrinting, epGeneralEditing, epContentCopy, epAuthoringComment, epFillingForms,
                        epContentExtraction, epDocumentAssembly, epPrintingHighResolution},
                       "3", "-4",
                       Allowing({"extract for accessibility", "extract for any purpose", "print low resolution",
                                 "print high resolution", "modify document assembly", "modify forms",
                                 "modify annotations", "modify other"})}),
    [](const auto& info) { return std::string(info.param.name); });

class EncryptedFile : public ::testing::TestWithParam<TPdfEncryptionLevel> {
protected:
    // Saved with a fixed modification date, so that both files carry the same information.
    std::string Save(TPdfDocument& doc, const std::string& name)
    {
        const std::string file = (folder.path() / name).string();
        std::ofstream(file, std::ios::binary) << SavedBytes(doc);
        return file;
    }
    const test_support::TempFolder folder;
};

TEST_P(EncryptedFile, DecryptsToThePlainDocumentAndGivesItsCzechText)
{
    TPdfDocument plain;
    FillDocument(plain);
    const std::string plainFile = Save(plain, "plain.pdf");
    TPdfDocument encrypted(0, false, TPdfEncryption::New(GetParam(), kUser, kOwner, {epPrinting}));
    FillDocument(encrypted);
    const std::string encryptedFile = Save(encrypted, "encrypted.pdf");

    // Object 5 is the page's contents, 2 the information dictionary.
    for (const char* object : {"5", "2"}) {
        const auto expected = runTool({"qpdf", "--show-object=" + std::string(object), "--filtered-stream-data", plainFile});
        ASSERT_EQ(expected.status, 0) << expected.err;
        for (const char* password : {"uzivatel", "vlastnik"}) {
            const auto got = runTool({"qpdf", "--password=" + std::string(password), "--show-object=" + std::string(object),
                                      "--filtered-stream-data", encryptedFile});
            ASSERT_EQ(got.status, 0) << got.err;
            EXPECT_EQ(got.out, expected.out) << "object " << object << " with " << password;
        }
    }
    const std::string decrypted = (folder.path() / "decrypted.pdf").string();
    const auto decrypt = runTool({"qpdf", "--decrypt", "--password=vlastnik", encryptedFile, decrypted});
    ASSERT_EQ(decrypt.status, 0) << decrypt.err;
    EXPECT_EQ(runTool({"qpdf", "--check", decrypted}).status, 0);
    EXPECT_EQ(runTool({"qpdf", "--show-encryption", decrypted}).out.find("R ="), std::string::npos);

    const auto text = runTool({"pdftotext", "-enc", "UTF-8", "-upw", "uzivatel", encryptedFile, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Příliš žluťoučký kůň úpěl ďábelské ódy"), std::string::npos) << text.out;
    const auto owner = runTool({"pdftotext", "-enc", "UTF-8", "-opw", "vlastnik", encryptedFile, "-"});
    EXPECT_NE(owner.out.find("Příliš žluťoučký kůň"), std::string::npos) << owner.err;
    const auto refused = runTool({"pdftotext", "-upw", "spatne", encryptedFile, "-"});
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.out.find("Příliš"), std::string::npos);
    const auto info = runTool({"pdfinfo", "-upw", "uzivatel", encryptedFile});
    EXPECT_NE(info.out.find("Účet č. 5"), std::string::npos) << info.out << info.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, EncryptedFile, ::testing::Values(elRC4_40, elRC4_128),
                         [](const auto& info) { return info.param == elRC4_40 ? "rc4_40" : "rc4_128"; });

TEST(TPdfEncryption, DictionaryEntriesAndHeader)
{
    TPdfDocument doc(0, false, TPdfEncryption::New(elRC4_40, u"", kOwner, {}));
    EXPECT_EQ(doc.FileFormat(), pdf14) << "a PDF 1.3 document is raised to 1.4";
    doc.AddPage();
    const std::string pdf = SavedBytes(doc);
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(pdf.find("/Encrypt<</Filter/Standard/V 1/R 2/Length 40/P -64/O("), std::string::npos);
    EXPECT_NE(pdf.find(")/U("), std::string::npos);
}

TEST(TPdfEncryption, NewAndItsRefusals)
{
    EXPECT_EQ(TPdfEncryption::New(elNone, kUser, kOwner, {}), nullptr);
    try {
        TPdfEncryption::New(elRC4_128, kUser, u"", {});
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "TPdfEncryptionRC4MD5 expect a non void owner password");
    }
    // "č" and "ř" have no PDFDocEncoding byte; "€" and "é" have.
    EXPECT_THROW(TPdfEncryption::New(elRC4_128, u"účet", kOwner, {}), EPdfInvalidValue);
    EXPECT_THROW(TPdfEncryption::New(elRC4_40, kUser, u"heslo ř", {}), EPdfInvalidValue);
    EXPECT_NE(TPdfEncryption::New(elRC4_40, u"€é", kOwner, {}), nullptr);
}

// PDFDocEncoding puts "€" at A0 where Windows-1252 has 80: poppler, given the raw bytes,
// takes only the first.
TEST(TPdfEncryption, PasswordsAreTakenInPdfDocEncoding)
{
    const test_support::TempFolder folder;
    const std::string file = (folder.path() / "euro.pdf").string();
    {
        TPdfDocument doc(0, false, TPdfEncryption::New(elRC4_128, u"cena€", u"vlastník", {}));
        doc.AddPage();
        ASSERT_TRUE(doc.SaveToFile(file));
    }
    const auto user = runTool({"pdfinfo", "-upw", "cena\xA0", file});
    EXPECT_EQ(user.status, 0) << user.err;
    EXPECT_NE(user.out.find("Encrypted:       yes"), std::string::npos) << user.out;
    const auto windows = runTool({"pdfinfo", "-upw", "cena\x80", file});
    EXPECT_NE(windows.status, 0);
    EXPECT_NE(windows.err.find("Incorrect password"), std::string::npos) << windows.err;
    EXPECT_EQ(runTool({"pdfinfo", "-opw", "vlastn\xEDk", file}).status, 0);
}

// A new document gets a new encryption dictionary in its own trailer.
TEST(TPdfEncryption, NewDocStartsAFreshEncryptionDictionary)
{
    const test_support::TempFolder folder;
    const std::string file = (folder.path() / "znovu.pdf").string();
    TPdfDocument doc(0, false, TPdfEncryption::New(elRC4_128, kUser, kOwner, {epPrinting}));
    doc.AddPage();
    doc.NewDoc();
    FillDocument(doc);
    ASSERT_TRUE(doc.SaveToFile(file));
    auto report = EncryptionReport(file, "uzivatel");
    EXPECT_EQ(report["R"], "3");
    EXPECT_EQ(report["P"], "-3900");
    const auto text = runTool({"pdftotext", "-enc", "UTF-8", "-upw", "uzivatel", file, "-"});
    EXPECT_NE(text.out.find("Příliš žluťoučký kůň"), std::string::npos) << text.err;
}

} // namespace
} // namespace qelpdf
