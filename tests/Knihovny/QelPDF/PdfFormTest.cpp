// Metafiles as form XObjects: one form stream drawn on several pages, judged by qpdf's object
// tree, poppler's pixels and text; the naming of XObjects on its own.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfForm.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;
using namespace qelpdf_test;
using nlohmann::json;
using test_support::runTool;

constexpr std::int32_t kFormWidth = 200;
constexpr std::int32_t kFormHeight = 100;
constexpr int kPages = 3;
// Where each page draws the form: its bottom-left corner in points.
constexpr float kFormX = 50;
constexpr float kFormY = 300;

std::optional<PrinterResolution> NoPrinter()
{
    return std::nullopt;
}

// A metafile of 200 x 100 units: a red rectangle (20, 10)-(120, 60) without an outline and
// "Form" in Courier New at (130, 20).
Metafile FormMetafile()
{
    EmfHeader header;
    header.frameRight = kFormWidth * 100;
    header.frameBottom = kFormHeight * 100;
    Metafile mf;
    mf.loadFromBytes(Emf({R(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0}), R(EMR_SELECTOBJECT, {1}),
                          R(EMR_SELECTOBJECT, {NULL_PEN}), R(EMR_RECTANGLE, {20, 10, 120, 60}),
                          Font(2, -20, 400, u"Courier New"), R(EMR_SELECTOBJECT, {2}),
                          Text(130, 20, u"Form", {12, 12, 12, 12})},
                         4, header));
    return mf;
}

// Three pages, each drawing the form named "Frm" at (50, 300), saved into a folder.
class FormDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPdfDocumentGDI doc(false, 0, false, nullptr, NoPrinter);
        doc.SetCompressionMethod(cmNone);
        ASSERT_EQ(doc.AddXObject("Frm", std::make_unique<TPdfForm>(doc, FormMetafile())), 0);
        for (int i = 0; i < kPages; ++i) {
            doc.AddPage();
            doc.Canvas().DrawXObject(kFormX, kFormY, 1, 1, "Frm");
        }
        ASSERT_TRUE(doc.SaveToFile(Pdf()));
    }

    std::string Pdf() const { return (folder_.path() / "form.pdf").string(); }

    json Qpdf(const std::string& key) const
    {
        const auto r = runTool({"qpdf", "--json=2", "--json-key=" + key, Pdf()});
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(r.out);
    }

    // The dictionary of an object ("N 0 R") of qpdf's object tree: a stream's or the value.
    static json Dictionary(const json& objects, const std::string& ref)
    {
        const json& object = objects.at("obj:" + ref);
        return object.contains("stream") ? object["stream"]["dict"] : object["value"];
    }

    // The "Resources" of a page's or form's dictionary, given directly or by reference.
    static json Resources(const json& objects, const json& dict)
    {
        const json& resources = dict["/Resources"];
        return resources.is_string() ? Dictionary(objects, resources) : resources;
    }

    std::string FilteredStream(const std::string& ref) const
    {
        const auto r = runTool({"qpdf", "--show-object=" + ref.substr(0, ref.find(' ')), "--filtered-stream-data", Pdf()});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    test_support::TempFolder folder_;
};

TEST_F(FormDocument, PassesQpdfCheck)
{
    const auto r = runTool({"qpdf", "--check", Pdf()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(FormDocument, EveryPageDrawsTheOneFormStream)
{
    const json objects = Qpdf("qpdf")["qpdf"][1];
    const json pages = Qpdf("pages")["pages"];
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(kPages));
    std::set<std::string> forms;
    for (const json& page : pages) {
        const json dict = Dictionary(objects, page["object"]);
        const json resources = Resources(objects, dict);
        ASSERT_TRUE(resources["/XObject"].contains("/Frm")) << resources.dump();
        const std::string form = resources["/XObject"]["/Frm"];
        forms.insert(form);
        const json formDict = Dictionary(objects, form);
        EXPECT_EQ(formDict["/Type"], "/XObject");
        EXPECT_EQ(formDict["/Subtype"], "/Form");
        EXPECT_EQ(formDict["/BBox"], json::parse("[0, 0, 200, 100]"));
        EXPECT_EQ(formDict["/Matrix"], json::parse("[1, 0, 0, 1, 0, 0]"));
        // The form's font is the page's too, under the same name and object.
        const json formFonts = Resources(objects, formDict)["/Font"];
        ASSERT_EQ(formFonts.size(), 1u) << formDict.dump();
        EXPECT_EQ(resources["/Font"], formFonts);
        ASSERT_EQ(page["contents"].size(), 1u);
        EXPECT_NE(FilteredStream(page["contents"][0]).find("/Frm Do"), std::string::npos);
    }
    EXPECT_EQ(forms.size(), 1u);
    std::size_t formStreams = 0;
    for (const auto& [key, object] : objects.items())
        if (object.contains("stream") && object["stream"]["dict"].value("/Subtype", "") == "/Form")
            ++formStreams;
    EXPECT_EQ(formStreams, 1u);
}

// Poppler at 72 dpi, one pixel a point, row 0 at the top of the A4 page: the rectangle lies at
// x 70 to 170, rows 842 - 390 to 842 - 340.
TEST_F(FormDocument, RendersTheDrawingOnEveryPage)
{
    for (int page = 1; page <= kPages; ++page) {
        const std::string prefix = (folder_.path() / ("page" + std::to_string(page))).string();
        const auto r = runTool({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                                "-singlefile", Pdf(), prefix});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string ppm = test_support::readBytes(prefix + ".ppm");
        std::istringstream header(ppm);
        std::string magic;
        int width = 0;
        int height = 0;
        header >> magic >> width >> height;
        ASSERT_EQ(magic, "P6");
        const std::string pixels = ppm.substr(ppm.size() - static_cast<std::size_t>(width) * height * 3);
        const auto pixel = [&](int x, int y) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            return static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[at])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[at + 1])) << 8 |
                   static_cast<unsigned char>(pixels[at + 2]);
        };
        EXPECT_EQ(pixel(72, 454), 0xFF0000u) << "page " << page;
        EXPECT_EQ(pixel(168, 500), 0xFF0000u) << "page " << page;
        EXPECT_EQ(pixel(67, 477), 0xFFFFFFu) << "page " << page;
        EXPECT_EQ(pixel(173, 477), 0xFFFFFFu) << "page " << page;
        EXPECT_EQ(pixel(120, 449), 0xFFFFFFu) << "page " << page;
        EXPECT_EQ(pixel(120, 505), 0xFFFFFFu) << "page " << page;
    }
}

TEST_F(FormDocument, TextOfTheFormIsOnEveryPage)
{
    for (int page = 1; page <= kPages; ++page) {
        const auto r = runTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), Pdf(), "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Form"), std::string::npos) << "page " << page << ": " << r.out;
    }
}

// A form made of a metafile with an outline, a bookmark "cil" and links, made and drawn on the
// first of two pages of a document with outlines. The form has no page, so its comments are
// ignored; the name stays free for the pages: a link on the first page made after the form
// and a bookmark of that name on the second find each other, the file holds no other
// annotation, and nothing leads to a page the file does not have.
TEST(FormComments, AreIgnoredAndLeaveTheirNamesToThePages)
{
    EmfHeader header;
    header.frameRight = kFormWidth * 100;
    header.frameBottom = kFormHeight * 100;
    Metafile mf;
    mf.loadFromBytes(Emf({R(EMR_MOVETOEX, {0, 40}), Comment(pgcOutline, Level(1, "Ve formuláři")),
                          Comment(pgcBookmark, "cil"), Comment(pgcLink, LinkRect(20, 10, 120, 60) + "cil"),
                          Comment(pgcLinkNoBorder, LinkRect(20, 70, 120, 90) + "jinde"),
                          R(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0}), R(EMR_SELECTOBJECT, {1}),
                          R(EMR_SELECTOBJECT, {NULL_PEN}), R(EMR_RECTANGLE, {20, 10, 120, 60})},
                         4, header));
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "komentare.pdf").string();
    {
        TPdfDocumentGDI doc(true, 0, false, nullptr, NoPrinter);
        doc.SetCompressionMethod(cmNone);
        doc.AddPage();
        doc.AddXObject("Frm", std::make_unique<TPdfForm>(doc, mf));
        doc.Canvas().DrawXObject(kFormX, kFormY, 1, 1, "Frm");
        doc.CreateLink({100, 700, 200, 750}, "cil");
        doc.AddPage();
        doc.CreateBookMark(500, "cil");
        ASSERT_TRUE(doc.SaveToFile(pdf));
    }
    const auto check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const auto mutool = [&pdf](const std::string& what) {
        const auto r = runTool({"mutool", "show", pdf, what});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    EXPECT_EQ(mutool("outline"), "");
    // The page's own link is its one annotation, and it leads to the second page.
    const std::string annotations = mutool("pages/1/Annots");
    EXPECT_EQ(std::count(annotations.begin(), annotations.end(), 'R'), 1) << annotations;
    EXPECT_EQ(mutool("pages/2/Annots"), "null\n");
    const std::string pages = mutool("pages");
    const std::string second = "page 2 = ";
    const std::size_t at = pages.find(second);
    ASSERT_NE(at, std::string::npos) << pages;
    const std::string secondPage = pages.substr(at + second.size(), pages.find('\n', at) - at - second.size());
    EXPECT_EQ(mutool("pages/1/Annots/1/Dest"), "[ " + secondPage + " /XYZ 0 500 0 ]\n") << pages;
    const auto tree = runTool({"qpdf", "--json=2", "--json-key=qpdf", pdf});
    ASSERT_EQ(tree.status, 0) << tree.err;
    const json objects = json::parse(tree.out)["qpdf"][1];
    std::size_t annotationObjects = 0;
    for (const auto& [key, object] : objects.items())
        if (object.contains("value") && object["value"].is_object() && object["value"].value("/Type", "") == "/Annot")
            ++annotationObjects;
    EXPECT_EQ(annotationObjects, 1u);
}

class RegisterXObjectTest : public ::testing::Test {
protected:
    // A stream of the object table with the "Type" given.
    TPdfXObject& Stream(const char* type)
    {
        TPdfXObject& object = doc_.Xref().AddObject(std::make_unique<TPdfXObject>(doc_));
        object.Attributes().AddItem("Type", type);
        object.Attributes().AddItem("Subtype", "Form");
        return object;
    }

    TPdfDocument doc_;
};

TEST_F(RegisterXObjectTest, NamesAnObjectOnce)
{
    TPdfXObject& first = Stream("XObject");
    EXPECT_EQ(doc_.RegisterXObject(&first, "A"), 0);
    EXPECT_EQ(doc_.RegisterXObject(&first, "B"), -1);
    EXPECT_EQ(doc_.GetXObject("A"), &first);
    EXPECT_EQ(doc_.GetXObject("B"), nullptr);
    TPdfXObject& second = Stream("XObject");
    EXPECT_EQ(doc_.RegisterXObject(&second, "B"), 1);
    EXPECT_EQ(doc_.GetXObject("B"), &second);
}

TEST_F(RegisterXObjectTest, RejectsWhatCannotBeNamed)
{
    TPdfXObject& named = Stream("XObject");
    doc_.RegisterXObject(&named, "A");
    TPdfXObject& other = Stream("XObject");
    TPdfXObject& notXObject = Stream("Page");
    TPdfXObject direct(doc_);
    direct.Attributes().AddItem("Type", "XObject");
    const auto message = [this](TPdfXObject* object, const char* name) {
        try {
            doc_.RegisterXObject(object, name);
        } catch (const EPdfInvalidValue& e) {
            return std::string(e.what());
        } catch (const EPdfInvalidOperation& e) {
            return "operation " + std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message(nullptr, "B"), "RegisterXObject: no AObject");
    EXPECT_EQ(message(&notXObject, "B"), "RegisterXObject: no XObject");
    EXPECT_EQ(message(&other, "A"), "RegisterXObject: dup name A");
    EXPECT_EQ(message(&direct, "B"), "operation RegisterXObject");
    EXPECT_EQ(doc_.GetXObject("B"), nullptr);
}

} // namespace
} // namespace qelpdf
