#include "Knihovny/QelPDF/PdfDocumentGDI.h"

#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/gdi/FontTextMeasurer.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using test_support::runTool;

platform::LogFont Courier()
{
    platform::LogFont font;
    font.lfFaceName = u"Courier";
    font.lfHeight = 100;
    font.lfWidth = 57;
    return font;
}

// Writes the text in Courier at the canvas's top-left margin of 1/8 inch at 600 units.
void DrawText(platform::MetafileCanvas& canvas, const std::string& text)
{
    canvas.selectObject(canvas.createFont(Courier()));
    canvas.textOut(75, 75, text);
}

std::optional<platform::PrinterResolution> NoPrinter()
{
    return std::nullopt;
}

class GdiDocumentTest : public ::testing::Test {
protected:
    // A document at 600 units per inch that asks no printer.
    static std::unique_ptr<TPdfDocumentGDI> Document()
    {
        auto doc = std::make_unique<TPdfDocumentGDI>(false, 0, false, nullptr, NoPrinter);
        doc->SetScreenLogPixels(600);
        doc->SetEmbeddedTTF(true);
        return doc;
    }

    // Saves the document into the folder and gives the file's path.
    std::string Save(TPdfDocumentGDI& doc) const
    {
        std::ostringstream out;
        doc.SaveToStream(out);
        const std::string path = (folder_.path() / "doc.pdf").string();
        test_support::writeBytes(path, out.str());
        return path;
    }

    // pdftotext of one page, its trailing line end and page break dropped.
    static std::string PageText(const std::string& pdf, int page)
    {
        const std::string number = std::to_string(page);
        const test_support::ToolResult result = runTool({"pdftotext", "-f", number, "-l", number, pdf, "-"});
        EXPECT_EQ(result.status, 0) << result.err;
        std::string text = result.out;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
            text.pop_back();
        return text;
    }

    const test_support::TempFolder folder_;
};

struct SizeCase {
    const char* label;
    TPDFPaperSize paper;
    std::int32_t dpi;
    TSize expected; // MulDiv(points, dpi, 72) to the nearest unit
};

void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.label; }

class CanvasSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CanvasSizeTest, IsThePageInCanvasUnits)
{
    TPdfDocumentGDI doc(false, 0, false, nullptr, NoPrinter);
    doc.SetScreenLogPixels(GetParam().dpi);
    doc.SetDefaultPaperSize(GetParam().paper);
    doc.AddPage();
    const TSize size = doc.VCLCanvasSize();
    EXPECT_EQ(size.cx, GetParam().expected.cx);
    EXPECT_EQ(size.cy, GetParam().expected.cy);
}

INSTANTIATE_TEST_SUITE_P(Rows, CanvasSizeTest, ::testing::Values(
    // 595 × 600 / 72 = 4958.3, 842 × 600 / 72 = 7016.7
    SizeCase{"A4At600", psA4, 600, {4958, 7017}},
    SizeCase{"LetterAt600", psLetter, 600, {5100, 6600}},
    // 419 × 96 / 72 = 558.7, 595 × 96 / 72 = 793.3
    SizeCase{"A5At96", psA5, 96, {559, 793}},
    SizeCase{"A4At72", psA4, 72, {595, 842}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GdiDocumentTest, WithoutAPageThereIsNoCanvasAndNothingToSave)
{
    const auto doc = Document();
    EXPECT_EQ(doc->VCLCanvasSize().cx, 0);
    EXPECT_EQ(doc->VCLCanvasSize().cy, 0);
    EXPECT_THROW(doc->VCLCanvas(), EPdfInvalidOperation);
    std::ostringstream out;
    try {
        doc->SaveToStream(out);
        ADD_FAILURE() << "saved without a page";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "TPdfDocument.Document is null");
    }
}

// The one page's canvas is still open at the save; its drawing is rendered all the same.
TEST_F(GdiDocumentTest, TheOpenLastPageIsRendered)
{
    const auto doc = Document();
    doc->AddPage();
    DrawText(doc->VCLCanvas(), "Účet č. 7");
    const std::string pdf = Save(*doc);
    EXPECT_EQ(runTool({"qpdf", "--check", pdf}).status, 0);
    EXPECT_EQ(PageText(pdf, 1), "Účet č. 7");
}

// Page 2 never asked for its canvas: it is written empty among the other objects, and the
// pages drawn before and after it keep their own drawing.
TEST_F(GdiDocumentTest, APageNeverDrawnOnIsWrittenEmpty)
{
    const auto doc = Document();
    doc->AddPage();
    DrawText(doc->VCLCanvas(), "Jedna");
    doc->AddPage();
    doc->AddPage();
    platform::MetafileCanvas& third = doc->VCLCanvas();
    DrawText(third, "Tři");
    third.moveTo(75, 300);
    third.lineTo(4000, 300);
    const std::string pdf = Save(*doc);

    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(runTool({"pdfinfo", pdf}).out.find("\nPages:           3\n"), std::string::npos);
    EXPECT_EQ(PageText(pdf, 1), "Jedna");
    EXPECT_EQ(PageText(pdf, 2), "");
    EXPECT_EQ(PageText(pdf, 3), "Tři");
}

// A finished page cannot be drawn on again: the canvas of the newest page is the only one.
TEST_F(GdiDocumentTest, AddingAPageGivesANewCanvas)
{
    const auto doc = Document();
    doc->AddPage();
    DrawText(doc->VCLCanvas(), "A");
    doc->AddPage();
    platform::MetafileCanvas& second = doc->VCLCanvas();
    EXPECT_EQ(&second, &doc->VCLCanvas());
    DrawText(second, "B");
    const std::string pdf = Save(*doc);
    EXPECT_EQ(PageText(pdf, 1), "A");
    EXPECT_EQ(PageText(pdf, 2), "B");
}

// Saving page by page: each flush renders the newest page's open drawing into its content.
TEST_F(GdiDocumentTest, AFlushWritesTheOpenPageAtOnce)
{
    const auto doc = Document();
    std::ostringstream out;
    doc->AddPage();
    DrawText(doc->VCLCanvas(), "První");
    doc->SaveToStreamDirectBegin(out);
    doc->SaveToStreamDirectPageFlush();
    doc->AddPage();
    DrawText(doc->VCLCanvas(), "Druhá");
    doc->SaveToStreamDirectPageFlush();
    doc->SaveToStreamDirectEnd();
    const std::string pdf = (folder_.path() / "streamed.pdf").string();
    test_support::writeBytes(pdf, out.str());

    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(PageText(pdf, 1), "První");
    EXPECT_EQ(PageText(pdf, 2), "Druhá");
}

// A flush that writes the page too closes it: it is in the file at once and lets go of its
// entries, no page is current and drawing on needs a new page. Its content, deflated
// meanwhile, follows with the next flush, which lets go of it; the last one with the end.
TEST_F(GdiDocumentTest, AFlushOfTheCurrentPageWritesAndClosesIt)
{
    const auto doc = Document();
    std::ostringstream out;
    doc->SaveToStreamDirectBegin(out);
    TPdfPage& first = doc->AddPage();
    const std::int32_t firstContents = first.ValueByName("Contents")->ObjectNumber();
    DrawText(doc->VCLCanvas(), "První");
    doc->SaveToStreamDirectPageFlush(true);
    EXPECT_GT(doc->Xref().GetItem(first.ObjectNumber()).ByteOffset(), 0);
    EXPECT_LE(doc->Xref().GetItem(firstContents).ByteOffset(), 0);
    EXPECT_NE(doc->Xref().GetObject(firstContents), nullptr);
    EXPECT_EQ(first.ItemCount(), 0);
    EXPECT_EQ(doc->CurrentPage(), nullptr);
    EXPECT_THROW(doc->VCLCanvas(), EPdfInvalidOperation);
    EXPECT_EQ(doc->VCLCanvasSize().cx, 0);

    TPdfPage& second = doc->AddPage();
    const std::int32_t secondContents = second.ValueByName("Contents")->ObjectNumber();
    DrawText(doc->VCLCanvas(), "Druhá");
    doc->SaveToStreamDirectPageFlush(true);
    EXPECT_GT(doc->Xref().GetItem(firstContents).ByteOffset(), 0);
    EXPECT_EQ(doc->Xref().GetObject(firstContents), nullptr);
    EXPECT_LE(doc->Xref().GetItem(secondContents).ByteOffset(), 0);
    EXPECT_NE(doc->Xref().GetObject(secondContents), nullptr);
    doc->AddPage();
    doc->SaveToStreamDirectEnd();
    EXPECT_GT(doc->Xref().GetItem(secondContents).ByteOffset(), 0);
    const std::string pdf = (folder_.path() / "closed.pdf").string();
    test_support::writeBytes(pdf, out.str());

    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(PageText(pdf, 1), "První");
    EXPECT_EQ(PageText(pdf, 2), "Druhá");
    EXPECT_EQ(PageText(pdf, 3), "");
    const test_support::ToolResult fonts = runTool({"pdffonts", pdf});
    EXPECT_NE(fonts.out.find("+LiberationMono"), std::string::npos) << fonts.out;
}

// The pages' content deflated on a thread of its own while the next page is drawn, or as it
// is written: the same file.
TEST_F(GdiDocumentTest, DeflatingAheadLeavesTheFileAsItIs)
{
    std::string files[2];
    for (const bool ahead : {false, true}) {
        const auto doc = Document();
        doc->SetDeflateAhead(ahead);
        std::ostringstream out;
        doc->SaveToStreamDirectBegin(out, std::chrono::sys_seconds{});
        for (const char* text : {"První strana", "Druhá strana", "Třetí strana"}) {
            doc->AddPage();
            platform::MetafileCanvas& canvas = doc->VCLCanvas();
            canvas.selectObject(canvas.createFont(Courier()));
            for (int line = 0; line < 20; ++line)
                canvas.textOut(75, 75 + 100 * line, text);
            doc->SaveToStreamDirectPageFlush(true);
        }
        doc->SaveToStreamDirectEnd();
        files[ahead] = out.str();
    }
    EXPECT_EQ(files[false], files[true]);
    const std::string pdf = (folder_.path() / "deflated.pdf").string();
    test_support::writeBytes(pdf, files[false]);
    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(files[false].find("/Filter/FlateDecode"), std::string::npos);
    EXPECT_EQ(PageText(pdf, 3).rfind("Třetí strana\n", 0), 0u) << PageText(pdf, 3);
}

// A drawing recorded elsewhere stands for the page's own, whether the page is flushed while
// saving or the document saved at the end; the page then offers no canvas of its own.
TEST_F(GdiDocumentTest, APageDrawnElsewhereIsRenderedAsItsOwn)
{
    platform::FontTextMeasurer measurer;
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "flushed while saving" : "saved at the end");
        const auto doc = Document();
        std::ostringstream out;
        if (streamed)
            doc->SaveToStreamDirectBegin(out);
        doc->AddPage();
        DrawText(doc->VCLCanvas(), "Vlastní");
        const TSize size = doc->VCLCanvasSize();
        auto metafile = std::make_unique<platform::Metafile>(size.cx, size.cy);
        {
            platform::MetafileCanvas canvas(*metafile, measurer);
            DrawText(canvas, "Jinde");
        }
        doc->SetPageMetafile(std::move(metafile));
        EXPECT_THROW(doc->VCLCanvas(), EPdfInvalidOperation);
        EXPECT_THROW(doc->SetPageMetafile(nullptr), EPdfInvalidOperation);
        if (streamed) {
            doc->SaveToStreamDirectPageFlush(true);
            EXPECT_THROW(doc->SetPageMetafile(std::make_unique<platform::Metafile>(size.cx, size.cy)),
                         EPdfInvalidOperation);
            doc->SaveToStreamDirectEnd();
        } else {
            doc->SaveToStream(out);
        }
        const std::string pdf = (folder_.path() / "elsewhere.pdf").string();
        test_support::writeBytes(pdf, out.str());
        const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(PageText(pdf, 1), "Jinde");
    }
}

// Two pages recorded elsewhere (metafiles of 595 x 842 units at 72 units per inch), each with
// an outline comment at the height 100 of its metafile: with outlines the document's tree
// lists both, each leading to its page; without, the document has none.
class GdiOutlineTest : public GdiDocumentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GdiOutlineTest, PageCommentsMakeTheOutlineTreeWhenItIsUsed)
{
    TPdfDocumentGDI doc(GetParam(), 0, false, nullptr, NoPrinter);
    doc.SetScreenLogPixels(72);
    for (const char* title : {"Kapitola 1", "Kapitola 2"}) {
        doc.AddPage();
        auto metafile = std::make_unique<platform::Metafile>();
        metafile->loadFromBytes(qelpdf_test::Emf({qelpdf_test::R(platform::EMR_MOVETOEX, {0, 100}),
                                                  qelpdf_test::Comment(pgcOutline, qelpdf_test::Level(1, title))}));
        doc.SetPageMetafile(std::move(metafile));
    }
    const std::string pdf = Save(doc);
    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const test_support::ToolResult outline = runTool({"mutool", "show", pdf, "outline"});
    ASSERT_EQ(outline.status, 0) << outline.err;
    if (GetParam()) {
        EXPECT_NE(outline.out.find("\"Kapitola 1\"\t#page=1"), std::string::npos) << outline.out;
        EXPECT_NE(outline.out.find("\"Kapitola 2\"\t#page=2"), std::string::npos) << outline.out;
    } else {
        EXPECT_EQ(outline.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GdiOutlineTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithOutlines" : "WithoutOutlines"; });

// The code page, PDF/A-1 and the security handler reach the document as TPdfDocument takes
// them.
TEST_F(GdiDocumentTest, CodePagePdfA1AndEncryptionReachTheDocument)
{
    const TPdfDocumentGDI western(false, 1252, false, nullptr, NoPrinter);
    EXPECT_EQ(western.CodePage(), 1252u);
    EXPECT_EQ(western.CharSet(), 0);
    const TPdfDocumentGDI central(false, 1250, false, nullptr, NoPrinter);
    EXPECT_EQ(central.CharSet(), 238);

    TPdfDocumentGDI archival(false, 0, true, nullptr, NoPrinter);
    archival.AddPage();
    DrawText(archival.VCLCanvas(), "Archiv");
    const std::string archived = Save(archival);
    const test_support::ToolResult catalog = runTool({"mutool", "show", archived, "trailer/Root/Metadata/Subtype"});
    EXPECT_EQ(catalog.out, "/XML\n") << catalog.err;
    EXPECT_EQ(test_support::readBytes(archived).rfind("%PDF-1.4\n", 0), 0u);

    TPdfDocumentGDI secret(false, 0, false, TPdfEncryption::New(elRC4_128, u"uzivatel", u"vlastnik", {epPrinting}),
                           NoPrinter);
    secret.AddPage();
    DrawText(secret.VCLCanvas(), "Tajné");
    const std::string encrypted = Save(secret);
    const test_support::ToolResult shown = runTool({"qpdf", "--show-encryption", "--password=uzivatel", encrypted});
    EXPECT_NE(shown.out.find("R = 3"), std::string::npos) << shown.out << shown.err;
    const test_support::ToolResult text = runTool({"pdftotext", "-upw", "uzivatel", encrypted, "-"});
    EXPECT_NE(text.out.find("Tajné"), std::string::npos) << text.out << text.err;
}

struct ResolutionCase {
    const char* label;
    std::optional<platform::PrinterResolution> asked;
    std::int32_t x;
    std::int32_t y;
};

void PrintTo(const ResolutionCase& row, std::ostream* out) { *out << row.label; }

class PrinterResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

// The source is asked once; without an answer the resolution is 300 × 300.
TEST_P(PrinterResolutionTest, IsAskedOnce)
{
    int calls = 0;
    TPdfDocumentGDI doc(false, 0, false, nullptr, [&calls, this] {
        ++calls;
        return GetParam().asked;
    });
    for (int i = 0; i < 2; ++i) {
        const TPoint resolution = doc.GetDefaultPrinterResolution();
        EXPECT_EQ(resolution.X, GetParam().x);
        EXPECT_EQ(resolution.Y, GetParam().y);
    }
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrinterResolutionTest, ::testing::Values(
    ResolutionCase{"ThePrintersOwn", platform::PrinterResolution{600, 1200}, 600, 1200},
    ResolutionCase{"NoDefaultPrinter", std::nullopt, 300, 300}),
    [](const auto& info) { return std::string(info.param.label); });

// CUPS's default destination cannot be asked when its scheduler is not there.
TEST(CupsPrinterResolutionTest, WithoutASchedulerTheDocumentTakes300)
{
    const test_support::TempFolder folder;
    ASSERT_EQ(::setenv("CUPS_SERVER", (folder.path() / "chybi.sock").c_str(), 1), 0);
    EXPECT_EQ(platform::defaultPrinterResolution(), std::nullopt);
    TPdfDocumentGDI doc;
    EXPECT_EQ(doc.GetDefaultPrinterResolution().X, 300);
    EXPECT_EQ(doc.GetDefaultPrinterResolution().Y, 300);
    ::unsetenv("CUPS_SERVER");
}

} // namespace
} // namespace qelpdf
