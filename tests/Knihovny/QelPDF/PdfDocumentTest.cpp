#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfObjectStream.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using qelpdf_test::OwnValue;
using namespace std::chrono;
using namespace std::string_literals;
using qelpdf_test::At;
using qelpdf_test::Contents;

std::string Saved(TPdfDocument& doc, sys_seconds modDate = At(2024, 3, 6, 10, 20, 30))
{
    std::ostringstream out;
    doc.SaveToStream(out, modDate);
    return out.str();
}

long Number(std::string_view text)
{
    long value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Checks a file with a classic cross-reference table: "startxref" names the offset of
// "xref", and every entry in use lands on "N 0 obj".
void ExpectTableOffsetsLand(const std::string& pdf)
{
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    ASSERT_TRUE(pdf.ends_with("\n%%EOF\n"));
    const long xref = Number(std::string_view(pdf).substr(startxref + 10));
    ASSERT_GT(xref, 0);
    ASSERT_EQ(pdf.compare(static_cast<std::size_t>(xref), 7, "xref\n0 "), 0);
    std::size_t at = static_cast<std::size_t>(xref) + 7;
    const long count = Number(std::string_view(pdf).substr(at));
    at = pdf.find('\n', at) + 1;
    ASSERT_EQ(pdf.compare(at, 20, "0000000000 65535 f \n"), 0);
    for (long n = 1; n < count; ++n) {
        const std::string line = pdf.substr(at + 20 * static_cast<std::size_t>(n), 20);
        ASSERT_EQ(line.substr(10), " 00000 n \n") << "entry " << n;
        const long offset = Number(line);
        EXPECT_EQ(pdf.compare(static_cast<std::size_t>(offset), std::to_string(n).size() + 7,
                              std::to_string(n) + " 0 obj\n"),
                  0)
            << "entry " << n << " at " << offset;
    }
    EXPECT_EQ(pdf.compare(at + 20 * static_cast<std::size_t>(count), 8, "trailer\n"), 0);
}

// Two A4 pages with fixed dates, uncompressed.
void FillGoldenDocument(TPdfDocument& doc)
{
    doc.SetCompressionMethod(cmNone);
    doc.Info().SetCreationDate(At(2024, 3, 5, 7, 8, 9));
    doc.Info().SetTitle("Faktura 2024/17");
    doc.Info().SetAuthor("Jiří Novák");
    Contents(doc.AddPage()).Writer().Add("0 0 m 595 842 l S\n");
    doc.AddPage();
}

TEST(TPdfDocumentGolden, TwoA4PagesEqualTheHandWrittenFile)
{
    TPdfDocument doc;
    FillGoldenDocument(doc);
    const std::string pdf = Saved(doc);
    EXPECT_EQ(pdf, test_support::readBytes(TEST_FIXTURES "/two-pages.pdf"));
    ExpectTableOffsetsLand(pdf);
}

// Begins saving the uncompressed document page by page, draws on a first page and flushes.
void BeginSaveAndFlushADrawnPage(TPdfDocument& doc, std::ostream& out)
{
    doc.SetCompressionMethod(cmNone);
    doc.SaveToStreamDirectBegin(out, At(2024, 3, 6, 10, 20, 30));
    Contents(doc.AddPage()).Writer().Add("1 0 0 RG\n");
    doc.SaveToStreamDirectPageFlush();
}

TEST(TPdfDocumentGolden, PageFlushesWriteContentsFirstAndOffsetsStillLand)
{
    TPdfDocument doc;
    std::ostringstream out;
    BeginSaveAndFlushADrawnPage(doc, out);
    EXPECT_EQ(out.str(), "") << "the writer still holds the bytes";
    Contents(doc.AddPage()).Writer().Add("0 1 0 RG\n");
    doc.SaveToStreamDirectPageFlush(true);
    doc.SaveToStreamDirectEnd();
    const std::string pdf = out.str();
    const auto at = [&pdf](const std::string& text) { return pdf.find(text); };
    EXPECT_LT(at("\n5 0 obj\n"), at("\n6 0 obj\n")) << "contents of page 1, then page 2 flushed now";
    EXPECT_LT(at("\n6 0 obj\n"), at("\n7 0 obj\n"));
    EXPECT_LT(at("\n7 0 obj\n"), at("\n1 0 obj\n")) << "the catalog is kept to the end";
    EXPECT_LT(at("\n3 0 obj\n"), at("\n4 0 obj\n")) << "the end writes in number order";
    ExpectTableOffsetsLand(pdf);
}

TEST(TPdfDocumentGolden, AKeptPageReleasedAtALaterFlushIsWrittenByThatFlush)
{
    TPdfDocument doc;
    std::ostringstream out;
    BeginSaveAndFlushADrawnPage(doc, out);
    doc.SaveToStreamDirectPageFlush(true);
    doc.AddPage();
    doc.SaveToStreamDirectEnd();
    const std::string pdf = out.str();
    const auto at = [&pdf](const std::string& text) { return pdf.find(text); };
    EXPECT_LT(at("\n5 0 obj\n"), at("\n4 0 obj\n")) << "the contents, then the page released by the second flush";
    EXPECT_LT(at("\n4 0 obj\n"), at("\n1 0 obj\n")) << "the catalog is kept to the end";
    EXPECT_LT(at("\n1 0 obj\n"), at("\n6 0 obj\n")) << "the end writes in number order";
    EXPECT_LT(at("\n6 0 obj\n"), at("\n7 0 obj\n"));
    EXPECT_EQ(pdf.find("\n4 0 obj\n", at("\n4 0 obj\n") + 1), std::string::npos) << "written once";
    ExpectTableOffsetsLand(pdf);
}

TEST(TPdfDocument, NewDocumentHoldsCatalogInformationAndPageTree)
{
    TPdfDocument doc;
    EXPECT_EQ(doc.Xref().ItemCount(), 4);
    EXPECT_EQ(doc.Root().Data()->ObjectNumber(), 1);
    EXPECT_EQ(doc.Info().Data()->ObjectNumber(), 2);
    EXPECT_EQ(doc.CurrentPages().ObjectNumber(), 3);
    EXPECT_EQ(doc.CurrentPage(), nullptr);
    TPdfPage& page = doc.AddPage();
    EXPECT_EQ(page.ObjectNumber(), 4);
    EXPECT_EQ(Contents(page).ObjectNumber(), 5);
    EXPECT_EQ(doc.CurrentPage(), &page);
    EXPECT_EQ(doc.RawPages(), std::vector<TPdfPage*>{&page});
    EXPECT_EQ(doc.CodePage(), 1250u);
    EXPECT_EQ(doc.CharSet(), 238);

    const std::string pdf = Saved(doc);
    EXPECT_TRUE(pdf.starts_with("%PDF-1.3\n1 0 obj\n"));
    EXPECT_EQ(pdf.find("/ID"), std::string::npos);
    EXPECT_NE(pdf.find("\n0 6\n"), std::string::npos);
}

TEST(TPdfDocument, CharacterSetFollowsTheCodePage)
{
    EXPECT_EQ(TPdfDocument(1252).CharSet(), 0);
    EXPECT_EQ(TPdfDocument(1251).CharSet(), 204);
    EXPECT_EQ(TPdfDocument(932).CharSet(), 128);
}

struct PaperCase {
    TPDFPaperSize size;
    std::uint32_t width, height;
};

class PaperSizes : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSizes, SetTheDefaultPageInPoints)
{
    TPdfDocument doc;
    doc.SetDefaultPaperSize(GetParam().size);
    EXPECT_EQ(doc.DefaultPageWidth(), GetParam().width);
    EXPECT_EQ(doc.DefaultPageHeight(), GetParam().height);
    TPdfPage& page = doc.AddPage();
    EXPECT_EQ(OwnValue(*page.ValueByName("MediaBox")),
              "[0 0 " + std::to_string(GetParam().width) + " " + std::to_string(GetParam().height) + "]");
}

INSTANTIATE_TEST_SUITE_P(Table, PaperSizes,
                         ::testing::Values(PaperCase{psA4, 595, 842}, PaperCase{psA5, 419, 595},
                                           PaperCase{psA3, 842, 1190}, PaperCase{psA2, 1190, 1683},
                                           PaperCase{psA1, 1683, 2382}, PaperCase{psA0, 2382, 3369},
                                           PaperCase{psLetter, 612, 792}, PaperCase{psLegal, 612, 1008}));

TEST(TPdfDocument, LandscapeSwapsAndOwnSizesAreUserDefined)
{
    TPdfDocument doc;
    doc.SetDefaultPaperSize(psLetter);
    doc.SetDefaultPageLandscape(true);
    EXPECT_EQ(doc.DefaultPageWidth(), 792u);
    EXPECT_EQ(doc.DefaultPageHeight(), 612u);
    EXPECT_TRUE(doc.DefaultPageLandscape());
    doc.SetDefaultPageLandscape(true);
    EXPECT_EQ(doc.DefaultPageWidth(), 792u);
    EXPECT_EQ(doc.DefaultPaperSize(), psLetter);
    doc.SetDefaultPageWidth(100);
    EXPECT_EQ(doc.DefaultPaperSize(), psUserDefined);
    doc.SetDefaultPaperSize(psUserDefined);
    EXPECT_EQ(doc.DefaultPageWidth(), 100u);
}

TEST(TPdfDocument, GeneratePdf15File)
{
    TPdfDocument doc;
    doc.SetGeneratePDF15File(false);
    EXPECT_EQ(doc.FileFormat(), pdf14);
    doc.SetGeneratePDF15File(true);
    EXPECT_EQ(doc.FileFormat(), pdf15);
    EXPECT_TRUE(doc.GeneratePDF15File());
    doc.SetFileFormat(pdf16);
    doc.SetGeneratePDF15File(false);
    EXPECT_EQ(doc.FileFormat(), pdf16);
}

struct FailedStep {
    const char* name;
    std::function<void(TPdfDocument&, std::ostream&)> step;
    const char* message;
};

void PrintTo(const FailedStep& row, std::ostream* out)
{
    *out << row.name;
}

class SaveStepsOutOfOrder : public ::testing::TestWithParam<FailedStep> {};

TEST_P(SaveStepsOutOfOrder, RaiseInvalidOperation)
{
    TPdfDocument doc;
    std::ostringstream out;
    try {
        GetParam().step(doc, out);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveStepsOutOfOrder,
    ::testing::Values(
        FailedStep{"NoPage", [](TPdfDocument& doc, std::ostream& out) { doc.SaveToStream(out); },
                   "TPdfDocument.Document is null"},
        FailedStep{"SecondSave",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.AddPage();
                       doc.SaveToStream(out);
                       doc.SaveToStream(out);
                   },
                   "SaveToStreamDirectBegin: document already saved"},
        FailedStep{"BeginTwice",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.SaveToStreamDirectBegin(out);
                       doc.SaveToStreamDirectBegin(out);
                   },
                   "SaveToStreamDirectBegin called twice"},
        FailedStep{"FlushWithoutSave",
                   [](TPdfDocument& doc, std::ostream&) {
                       doc.AddPage();
                       doc.SaveToStreamDirectPageFlush();
                   },
                   "SaveToStreamDirectPageFlush"},
        FailedStep{"FlushWithoutPage",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.SaveToStreamDirectBegin(out);
                       doc.SaveToStreamDirectPageFlush();
                   },
                   "SaveToStreamDirectPageFlush"},
        FailedStep{"EndWithoutBegin", [](TPdfDocument& doc, std::ostream&) { doc.SaveToStreamDirectEnd(); },
                   "SaveToStreamDirectEnd"},
        FailedStep{"EndTwice",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.SaveToStreamDirectBegin(out);
                       doc.SaveToStreamDirectEnd();
                       doc.SaveToStreamDirectEnd();
                   },
                   "SaveToStreamDirectEnd"},
        FailedStep{"PdfA1DuringSave",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.SaveToStreamDirectBegin(out);
                       doc.SetPDFA1(true);
                   },
                   "SetPDFA1"},
        FailedStep{"NewDocDuringSave",
                   [](TPdfDocument& doc, std::ostream& out) {
                       doc.SaveToStreamDirectBegin(out);
                       doc.NewDoc();
                   },
                   "NewDoc"}));

TEST(TPdfDocument, NewDocStartsAgainAndMaySaveAgain)
{
    TPdfDocument doc;
    doc.AddPage();
    Saved(doc);
    doc.NewDoc();
    EXPECT_EQ(doc.Xref().ItemCount(), 4);
    EXPECT_TRUE(doc.RawPages().empty());
    doc.AddPage();
    EXPECT_NO_THROW(Saved(doc));
}

TEST(TPdfDocumentPdfA1, HeaderIdentifierAndCatalogEntries)
{
    TPdfDocument doc;
    doc.AddPage();
    doc.SetPDFA1(true);
    EXPECT_TRUE(doc.RawPages().empty()) << "the setter starts a new document";
    EXPECT_EQ(doc.FileFormat(), pdf14);
    doc.AddPage();
    const std::string pdf = Saved(doc);
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"));
    const std::size_t id = pdf.find("/ID[<");
    ASSERT_NE(id, std::string::npos);
    const std::string first = pdf.substr(id + 4, 34);
    EXPECT_EQ(pdf.substr(id + 4 + 34, 36), " " + first + "]");
    EXPECT_EQ(first.find_first_not_of("<>0123456789ABCDEF"), std::string::npos) << first;

    const std::string catalog = OwnValue(*doc.Root().Data());
    EXPECT_EQ(catalog, "<</Type/Catalog/PageLayout/SinglePage/Pages 3 0 R/OutputIntents[<</Type/OutputIntent"
                       "/S/GTS_PDFA1/OutputConditionIdentifier(sRGB)/RegistryName(http://www.color.org)"
                       "/DestOutputProfile 4 0 R>>]/Metadata 5 0 R>>");
    EXPECT_NE(pdf.find("\n5 0 obj\n<</Length "), std::string::npos);
    EXPECT_NE(pdf.find("/Subtype/XML/Type/Metadata>>\nstream\n<?xpacket begin="), std::string::npos);
    ExpectTableOffsetsLand(pdf);
}

TEST(TPdfDocumentPdfA1, KeepsTheClassicTableForLaterVersions)
{
    TPdfDocument doc(0, true);
    doc.SetFileFormat(pdf15);
    doc.AddPage();
    const std::string pdf = Saved(doc);
    EXPECT_TRUE(pdf.starts_with("%PDF-1.5\n"));
    EXPECT_EQ(pdf.find("/XRef"), std::string::npos);
    EXPECT_EQ(pdf.find("/ObjStm"), std::string::npos);
    ExpectTableOffsetsLand(pdf);
}

TEST(TPdfDocumentPdfA1, ExplicitIdentifierIsWrittenInUpperCase)
{
    TPdfDocument doc(0, true);
    doc.SetFileID({0x00, 0x01, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xFF});
    doc.AddPage();
    EXPECT_NE(Saved(doc).find("/ID[<0001ABCDEF102030405060708090A0FF> <0001ABCDEF102030405060708090A0FF>]>>"),
              std::string::npos);
}

TEST(TPdfDocumentStreams, Pdf15MovesKeptDictionariesIntoTheObjectStream)
{
    TPdfDocument doc;
    doc.SetFileFormat(pdf15);
    std::ostringstream out;
    doc.SaveToStreamDirectBegin(out);
    TPdfPage& flushed = doc.AddPage();
    doc.SaveToStreamDirectPageFlush(true);
    TPdfPage& kept = doc.AddPage();
    doc.SaveToStreamDirectEnd();
    const TPdfXrefEntry& flushedEntry = doc.Xref().GetItem(flushed.ObjectNumber());
    EXPECT_EQ(flushedEntry.ObjectStreamIndex(), -1);
    EXPECT_GT(flushedEntry.ByteOffset(), 0);
    const TPdfXrefEntry& keptEntry = doc.Xref().GetItem(kept.ObjectNumber());
    EXPECT_GE(keptEntry.ObjectStreamIndex(), 0);
    EXPECT_EQ(keptEntry.ByteOffset(), TPdfXrefEntry::kInObjectStream);
    EXPECT_EQ(doc.Xref().GetItem(Contents(kept).ObjectNumber()).ObjectStreamIndex(), -1) << "streams stay outside";
    EXPECT_EQ(doc.Trailer().ObjectStream()->ObjectCount(), 4) << "catalog, info, page tree, kept page";
    const std::string pdf = out.str();
    EXPECT_EQ(pdf.find("\nxref\n"), std::string::npos);
    EXPECT_EQ(pdf.find("trailer"), std::string::npos);
    const std::string xrefStart = std::to_string(doc.Trailer().XrefAddress());
    EXPECT_TRUE(pdf.ends_with("\nstartxref\n" + xrefStart + "\n%%EOF\n"));
    const std::string definition = std::to_string(doc.Trailer().CrossReference()->ObjectNumber()) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(static_cast<std::size_t>(doc.Trailer().XrefAddress()), definition.size(), definition), 0);
}

TEST(TPdfCatalog, PageLayoutAndModes)
{
    TPdfDocument doc;
    TPdfCatalog& catalog = doc.Root();
    EXPECT_EQ(catalog.PageLayout(), plSinglePage);
    catalog.SetPageLayout(plTwoColumnLeft);
    EXPECT_EQ(OwnValue(*catalog.Data()), "<</Type/Catalog/PageLayout/TwoColumnLeft/Pages 3 0 R>>");
    EXPECT_EQ(catalog.PageLayout(), plTwoColumnLeft);
    EXPECT_EQ(catalog.PageMode(), pmUseNone);
    catalog.SetPageMode(pmUseThumbs);
    catalog.SetPageMode(pmFullScreen);
    EXPECT_EQ(catalog.PageMode(), pmFullScreen);
    catalog.Data()->AddItemText("PageMode", "UseThumbs");
    EXPECT_EQ(catalog.PageMode(), pmUseNone) << "a string is not a name";
}

TEST(TPdfCatalog, NonFullScreenPageMode)
{
    TPdfDocument doc;
    TPdfCatalog& catalog = doc.Root();
    catalog.SetNonFullScreenPageMode(pmUseNone);
    EXPECT_EQ(OwnValue(*catalog.Data()->ValueByName("ViewerPreferences")), "<<>>");
    catalog.SetNonFullScreenPageMode(pmUseOutlines);
    catalog.SetNonFullScreenPageMode(pmUseThumbs);
    EXPECT_EQ(OwnValue(*catalog.Data()->ValueByName("ViewerPreferences")), "<</NonFullScreenPageMode/UseThumbs>>");
    EXPECT_EQ(catalog.NonFullScreenPageMode(), pmUseThumbs);
    catalog.SetNonFullScreenPageMode(pmFullScreen);
    EXPECT_EQ(catalog.NonFullScreenPageMode(), pmUseNone);
}

TEST(TPdfCatalog, ViewerPreferences)
{
    TPdfDocument doc;
    TPdfCatalog& catalog = doc.Root();
    catalog.SetViewerPreference({});
    EXPECT_EQ(catalog.Data()->ValueByName("ViewerPreferences"), nullptr);
    catalog.SetViewerPreference({vpFitWindow, vpEnforcePrintScaling});
    EXPECT_EQ(OwnValue(*catalog.Data()->ValueByName("ViewerPreferences")),
              "<</FitWindow true/PrintScaling/None/Enforce[/PrintScaling]>>");
    EXPECT_EQ(catalog.ViewerPreference(), (TPdfViewerPreferences{vpFitWindow, vpEnforcePrintScaling}));
    EXPECT_EQ(doc.FileFormat(), pdf16);
    catalog.SetViewerPreference({vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpCenterWindow});
    EXPECT_EQ(OwnValue(*catalog.Data()->ValueByName("ViewerPreferences")),
              "<</HideToolbar true/HideMenubar true/HideWindowUI true/CenterWindow true>>");
    catalog.SetViewerPreference({});
    EXPECT_EQ(OwnValue(*catalog.Data()->ValueByName("ViewerPreferences")), "<<>>");
    doc.AddPage();
    EXPECT_TRUE(Saved(doc).starts_with("%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"));
}

TEST(TPdfCatalog, PagesMustBeAPageTreeNode)
{
    TPdfDocument doc;
    TPdfDictionary& other = doc.Xref().AddObject(std::make_unique<TPdfDictionary>(&doc.Xref()));
    other.AddItem("Type", "Page");
    doc.Root().SetPages(other);
    EXPECT_EQ(&doc.Root().Pages(), &doc.CurrentPages());

    TPdfDictionary bare(nullptr);
    TPdfCatalog catalog(nullptr);
    catalog.SetData(&bare);
    EXPECT_TRUE(bare.SaveAtTheEnd());
    try {
        catalog.Pages();
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "GetPages");
    }
    EXPECT_FALSE(TPdfCatalog(nullptr).HasData());
}

TEST(TPdfInfo, TextsAndDates)
{
    TPdfDocument doc;
    TPdfInfo& info = doc.Info();
    info.SetTitle("Návrh");
    info.SetSubject("Předmět");
    info.SetTitle("Faktura 2024/17");
    EXPECT_EQ(info.Title(), "Faktura 2024/17");
    EXPECT_EQ(info.Subject(), "Předmět");
    EXPECT_EQ(info.Author(), "");
    info.SetCreationDate(At(2024, 3, 5, 7, 8, 9));
    info.SetKeywords("");
    EXPECT_EQ(OwnValue(*info.Data()),
              "<</Producer(Quelmar PDF engine 1.18.5109)/Subject<FEFF0050015900650064006D011B0074>"
              "/Title(Faktura 2024/17)/CreationDate(D:20240305070809Z)/Keywords()>>");
    EXPECT_EQ(info.CreationDate(), At(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(info.ModDate(), std::nullopt);
    info.Data()->AddItemText("ModDate", "D:2024");
    EXPECT_EQ(info.ModDate(), std::nullopt);
    info.SetTitle("Účet č. 5");
    EXPECT_EQ(OwnValue(*info.Data()->ValueByName("Title")), "<FEFF00DA010D006500740020010D002E00200035>");
}

struct TextStateCase {
    const char* name;
    std::function<void(TPdfPage&, float)> set;
    std::function<float(const TPdfPage&)> get;
    float value;
    const char* refusal;  // nullptr when the value is taken
};

void PrintTo(const TextStateCase& row, std::ostream* out)
{
    *out << row.name;
}

class PageTextState : public ::testing::TestWithParam<TextStateCase> {};

TEST_P(PageTextState, TakesValuesInRangeAndRefusesOthers)
{
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    const TextStateCase& row = GetParam();
    if (!row.refusal) {
        row.set(page, row.value);
        EXPECT_EQ(row.get(page), row.value);
        return;
    }
    row.set(page, 1);
    try {
        row.set(page, row.value);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), row.refusal);
    }
    EXPECT_EQ(row.get(page), 1) << "a refused value keeps the old one";
}

const auto kCharSpace = [](TPdfPage& p, float v) { p.SetCharSpace(v); };
const auto kGetCharSpace = [](const TPdfPage& p) { return p.CharSpace(); };
const auto kWordSpace = [](TPdfPage& p, float v) { p.SetWordSpace(v); };
const auto kGetWordSpace = [](const TPdfPage& p) { return p.WordSpace(); };
const auto kLeading = [](TPdfPage& p, float v) { p.SetLeading(v); };
const auto kGetLeading = [](const TPdfPage& p) { return p.Leading(); };
const auto kFontSize = [](TPdfPage& p, float v) { p.SetFontSize(v); };
const auto kGetFontSize = [](const TPdfPage& p) { return p.FontSize(); };

INSTANTIATE_TEST_SUITE_P(
    Ranges, PageTextState,
    ::testing::Values(TextStateCase{"CharSpaceLowest", kCharSpace, kGetCharSpace, -30, nullptr},
                      TextStateCase{"CharSpaceHighest", kCharSpace, kGetCharSpace, 300, nullptr},
                      TextStateCase{"CharSpaceBelow", kCharSpace, kGetCharSpace, -30.5f, "SetCharSpace"},
                      TextStateCase{"CharSpaceAbove", kCharSpace, kGetCharSpace, 300.5f, "SetCharSpace"},
                      TextStateCase{"CharSpaceNaN", kCharSpace, kGetCharSpace, std::nanf(""), "SetCharSpace"},
                      TextStateCase{"WordSpaceZero", kWordSpace, kGetWordSpace, 0, nullptr},
                      TextStateCase{"WordSpaceNegative", kWordSpace, kGetWordSpace, -0.1f, "SetWordSpace"},
                      TextStateCase{"LeadingHighest", kLeading, kGetLeading, 300, nullptr},
                      TextStateCase{"LeadingAbove", kLeading, kGetLeading, 300.5f, "SetLeading"},
                      TextStateCase{"LeadingNegative", kLeading, kGetLeading, -1, "SetLeading"},
                      TextStateCase{"FontSizeHighest", kFontSize, kGetFontSize, 2000, nullptr},
                      TextStateCase{"FontSizeAbove", kFontSize, kGetFontSize, 2000.5f, "SetFontSize"}));

TEST(TPdfPage, HorizontalScalingIsClamped)
{
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    EXPECT_EQ(page.HorizontalScaling(), 0);
    page.SetHorizontalScaling(5);
    EXPECT_EQ(page.HorizontalScaling(), 10);
    page.SetHorizontalScaling(400);
    EXPECT_EQ(page.HorizontalScaling(), 300);
    page.SetHorizontalScaling(std::nanf(""));
    EXPECT_EQ(page.HorizontalScaling(), 10);
    page.SetHorizontalScaling(55.5f);
    EXPECT_EQ(page.HorizontalScaling(), 55.5f);
}

TEST(TPdfPage, SizeLandscapeAndResources)
{
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    EXPECT_EQ(page.PageWidth(), 595);
    EXPECT_EQ(page.PageHeight(), 842);
    EXPECT_FALSE(page.PageLandscape());
    page.SetPageLandscape(true);
    EXPECT_EQ(OwnValue(*page.ValueByName("MediaBox")), "[0 0 842 595]");
    EXPECT_TRUE(page.PageLandscape());
    page.SetPageLandscape(true);
    EXPECT_EQ(page.PageWidth(), 842);
    EXPECT_TRUE(page.SaveAtTheEnd());
    EXPECT_EQ(OwnValue(*page.PageResource("ProcSet")), "[/PDF/Text/ImageC]");
    EXPECT_EQ(page.PageResource("Pattern"), nullptr);
    page.RemoveItem("MediaBox");
    EXPECT_EQ(page.PageWidth(), 0);
    EXPECT_THROW(page.SetPageWidth(1), EPdfInvalidOperation);
}

// A stand-in security handler: inverts every byte and records the object it was asked for.
class InvertingHandler : public TPdfEncryption {
public:
    explicit InvertingHandler(std::vector<std::int32_t>& objects, int& attached)
        : objects_(objects), attached_(attached) {}

    void AttachDocument(TPdfDocumentContext&) override { ++attached_; }
    void WriteEncrypted(std::int32_t ObjectNumber, std::int32_t, const std::uint8_t* Source, std::uint8_t* Destination,
                        std::size_t Count) override
    {
        objects_.push_back(ObjectNumber);
        for (std::size_t i = 0; i < Count; ++i)
            Destination[i] = static_cast<std::uint8_t>(~Source[i]);
    }

private:
    std::vector<std::int32_t>& objects_;
    int& attached_;
};

std::string Inverted(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

TEST(TPdfDocumentEncryption, StringsAndStreamsGoThroughTheHandler)
{
    std::vector<std::int32_t> objects;
    int attached = 0;
    TPdfDocument doc(0, false, std::make_unique<InvertingHandler>(objects, attached));
    EXPECT_EQ(attached, 1);
    doc.Info().SetTitle("Č");
    EXPECT_THROW(doc.SetPDFA1(true), EPdfInvalidOperation);
    EXPECT_FALSE(doc.PDFA1());
    EXPECT_EQ(doc.Info().Title(), "Č") << "the refused setter kept the document";
    EXPECT_EQ(attached, 1);
    doc.SetCompressionMethod(cmNone);
    doc.SetFileFormat(pdf15);
    Contents(doc.AddPage()).Writer().Add("abc");
    const std::string pdf = Saved(doc);

    TPdfWrite escaped(nullptr);
    escaped.AddEscape(Inverted("Quelmar PDF engine 1.18.5109"));
    EXPECT_NE(pdf.find("/Producer(" + escaped.ToPDFString() + ")"), std::string::npos);
    EXPECT_NE(pdf.find("/Title<0100FEF3>"), std::string::npos) << "FE FF 01 0C inverted";
    EXPECT_NE(pdf.find("stream\n" + Inverted("abc") + "\nendstream"), std::string::npos);
    EXPECT_NE(pdf.find("/Type/Catalog/PageLayout/SinglePage"), std::string::npos) << "names stay plain";
    EXPECT_EQ(pdf.find("/ObjStm"), std::string::npos) << "no object stream with a handler";
    EXPECT_NE(pdf.find("/Type/XRef"), std::string::npos);
    EXPECT_NE(pdf.find("/ID[<"), std::string::npos);
    EXPECT_EQ(objects, (std::vector<std::int32_t>{2, 2, 2, 2, 5})) << "info strings, then the contents";
}

TEST(TPdfDocumentEncryption, RefusesPdfA1AtConstruction)
{
    std::vector<std::int32_t> objects;
    int attached = 0;
    try {
        TPdfDocument doc(0, true, std::make_unique<InvertingHandler>(objects, attached));
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "PDF/A-1 not allowed when encryption is enabled");
    }
    EXPECT_EQ(attached, 0);
}

} // namespace
} // namespace qelpdf
