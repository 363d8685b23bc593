// Outlines, named destinations, links and optional content: the objects written, and files
// judged by mupdf, qpdf and poppler's pdftoppm.
#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using qelpdf_test::OwnValue;
using nlohmann::json;
using qelpdf_test::Written;
using test_support::runTool;

std::string Catalog(TPdfDocument& doc)
{
    return OwnValue(*doc.Root().Data());
}

// qpdf's JSON objects of the file, by "obj:N 0 R".
json QpdfObjects(const std::string& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=qpdf", file});
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out)["qpdf"][1];
}

const json& Value(const json& objects, const std::string& reference)
{
    return objects.at("obj:" + reference).at("value");
}

// Outlines.

TEST(TPdfOutline, LevelsNestByComparison)
{
    TPdfDocument doc(0, false, nullptr, true);
    doc.AddPage();
    TPdfOutlineEntry* first = doc.CreateOutline(u"Úvod", 1, 800);
    TPdfOutlineEntry* second = doc.CreateOutline(u"Příjmy", 2, 700);
    TPdfOutlineEntry* third = doc.CreateOutline(u"Výdaje", 2, 600.9f);
    TPdfOutlineEntry* fourth = doc.CreateOutline(u"Závěr", 1, -1);
    ASSERT_TRUE(first && second && third && fourth);
    EXPECT_EQ(second->Parent(), first);
    EXPECT_EQ(third->Parent(), first);
    EXPECT_EQ(second->Next(), third);
    EXPECT_EQ(fourth->Parent(), &doc.OutlineRoot());
    EXPECT_EQ(first->Next(), fourth);
    EXPECT_EQ(doc.OutlineRoot().Count(), 4);
    EXPECT_EQ(third->Dest()->Top(), 600) << "truncated";
    EXPECT_EQ(fourth->Dest(), nullptr) << "a negative position makes no destination";
    EXPECT_EQ(Catalog(doc), "<</Type/Catalog/PageLayout/SinglePage/Outlines 2 0 R/Pages 4 0 R>>");

    doc.OutlineRoot().Save();
    // 1 catalog, 2 outline root, 3 information, 4 page tree, 5 page, 6 contents, 7 to 10
    // the entries.
    EXPECT_EQ(OwnValue(*doc.OutlineRoot().Data()), "<</Type/Outlines/Count 4/First 7 0 R/Last 10 0 R>>");
    EXPECT_EQ(OwnValue(*first->Data()),
              "<</Parent 2 0 R/Count -2/Title(\xDAvod)/Dest[5 0 R/XYZ 0 800 0]/First 8 0 R/Last 9 0 R/Next 10 0 R>>");
    EXPECT_EQ(OwnValue(*third->Data()), "<</Parent 7 0 R/Count 0/Title(V\xFD" "daje)/Dest[5 0 R/XYZ 0 600 0]/Prev 8 0 R>>");
    EXPECT_EQ(OwnValue(*second->Data()),
              "<</Parent 7 0 R/Count 0/Title<FEFF0050015900ED006A006D0079>/Dest[5 0 R/XYZ 0 700 0]/Next 9 0 R>>")
        << "ř is not in PDFDocEncoding";
    EXPECT_EQ(OwnValue(*fourth->Data()), "<</Parent 2 0 R/Count 0/Title<FEFF005A00E10076011B0072>/Prev 7 0 R>>");
}

TEST(TPdfOutline, WithoutOutlinesThereIsNoTree)
{
    TPdfDocument doc;
    doc.AddPage();
    EXPECT_EQ(doc.CreateOutline(u"Úvod", 1, 10), nullptr);
    EXPECT_THROW(doc.OutlineRoot(), EPdfInvalidOperation);
    EXPECT_EQ(doc.Root().Data()->ValueByName("Outlines"), nullptr);
}

TEST(TPdfOutline, EntriesNeedAParentAndAPage)
{
    try {
        TPdfOutlineEntry entry(nullptr, 0);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), "CreateEntry");
    }
    TPdfDocument doc(0, false, nullptr, true);
    EXPECT_THROW(doc.CreateOutline(u"Úvod", 1, 10), EPdfInvalidOperation);
    EXPECT_NE(doc.CreateOutline(u"Bez cíle", 1, -1), nullptr);
}

// Destinations.

TEST(TPdfDestination, ArraysByType)
{
    TPdfDocument doc;
    EXPECT_THROW(doc.CreateDestination(), EPdfInvalidOperation);
    doc.AddPage();
    TPdfDestination& d = doc.CreateDestination();
    d.SetLeft(10);
    d.SetTop(20);
    d.SetRight(-5);
    d.SetBottom(30);
    EXPECT_EQ(d.Right(), -1);
    const std::vector<std::pair<TPdfDestinationType, std::string>> cases = {
        {dtXYZ, "[4 0 R/XYZ 10 20 1]"}, {dtFit, "[4 0 R/Fit]"},           {dtFitB, "[4 0 R/FitB]"},
        {dtFitH, "[4 0 R/FitH 20]"},    {dtFitBH, "[4 0 R/FitBH 20]"},    {dtFitV, "[4 0 R/FitV 10]"},
        {dtFitBV, "[4 0 R/FitBV 10]"},  {dtFitR, "[4 0 R/FitR 10 30 null 20]"}};
    for (const auto& [type, expected] : cases) {
        d.SetDestinationType(type);
        EXPECT_EQ(OwnValue(*d.GetValue()), expected);
    }
    EXPECT_EQ(d.PageWidth(), 595);
    EXPECT_EQ(d.PageHeight(), 842);
}

TEST(TPdfDestination, Zoom)
{
    TPdfDocument doc;
    doc.AddPage();
    TPdfDestination& d = doc.CreateDestination();
    d.SetZoom(10);
    EXPECT_EQ(d.Zoom(), 10);
    try {
        d.SetZoom(10.5f);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), "Zoom>10");
    }
    try {
        d.SetZoom(-0.5f);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), "Zoom<0");
    }
    EXPECT_EQ(d.Zoom(), 10);
}

TEST(TPdfDestination, OpenActionIsStoredWhenTheSaveBegins)
{
    TPdfDocument doc;
    doc.AddPage();
    TPdfDestination& d = doc.CreateDestination();
    d.SetDestinationType(dtFit);
    doc.Root().SetOpenAction(&d);
    doc.Root().StoreOpenAction();
    EXPECT_EQ(Catalog(doc), "<</Type/Catalog/PageLayout/SinglePage/Pages 3 0 R/OpenAction[4 0 R/Fit]>>");
    doc.Root().SetOpenAction(nullptr);
    doc.Root().StoreOpenAction();
    EXPECT_EQ(Catalog(doc), "<</Type/Catalog/PageLayout/SinglePage/Pages 3 0 R>>");

    const test_support::TempFolder folder;
    const std::string file = (folder.path() / "open.pdf").string();
    doc.Root().SetOpenAction(&d);
    ASSERT_TRUE(doc.SaveToFile(file));
    const json objects = QpdfObjects(file);
    EXPECT_EQ(Value(objects, "1 0 R")["/OpenAction"], json::parse(R"(["4 0 R", "/Fit"])"));
}

// Bookmarks and links.

TEST(TPdfLink, WaitsForItsBookmark)
{
    TPdfDocument doc;
    EXPECT_THROW(doc.CreateBookMark(10, "cil"), EPdfInvalidOperation);
    doc.AddPage();
    TPdfDictionary& early = doc.CreateLink({10, 20, 110, 40}, "souhrn");
    TPdfDictionary& second = doc.CreateLink({10, 50, 110, 70}, "souhrn", abUnderline, 2);
    TPdfDictionary& other = doc.CreateLink({10, 80, 110, 90}, "jinam");
    EXPECT_EQ(early.ValueByName("Dest"), nullptr);
    doc.AddPage();
    doc.CreateBookMark(500.5f, "souhrn");
    // 4 and 5 the first page, 6 to 8 the links, 9 the second page.
    EXPECT_EQ(OwnValue(*early.ValueByName("Dest")), "[9 0 R/XYZ 0 500 0]") << "halves round to even";
    EXPECT_EQ(OwnValue(*second.ValueByName("Dest")), "[9 0 R/XYZ 0 500 0]");
    EXPECT_EQ(other.ValueByName("Dest"), nullptr);
    TPdfDictionary& late = doc.CreateLink({1, 2, 3, 4}, "souhrn");
    EXPECT_EQ(OwnValue(late),
              "<</Type/Annot/Subtype/Link/F 4/Rect[1 2 3 4]/Dest[9 0 R/XYZ 0 500 0]>>") << "no BS when solid and 1";
    EXPECT_EQ(OwnValue(second), "<</Type/Annot/Subtype/Link/F 4/BS<</S/U/W 2>>/Rect[10 50 110 70]/Dest[9 0 R/XYZ 0 500 0]>>");
    EXPECT_EQ(OwnValue(*doc.RawPages()[0]->ValueByName("Annots")), "[6 0 R 7 0 R 8 0 R]");

    try {
        doc.CreateBookMark(10, "souhrn");
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), "Duplicated or void bookmark name \"souhrn\"");
    }
    EXPECT_THROW(doc.CreateBookMark(10, ""), EPdfInvalidValue);
    EXPECT_NO_THROW(doc.CreateBookMark(10, "Souhrn")) << "names compare exactly";
}

TEST(TPdfLink, AnnotationBorders)
{
    TPdfDocument doc;
    doc.AddPage();
    EXPECT_EQ(OwnValue(doc.CreateAnnotation(asTextNotes, {1.5f, 2, 3, 4}, abDashed, 1)),
              "<</Type/Annot/Subtype/Text/F 4/BS<</S/D>>/Rect[1.5 2 3 4]>>");
    EXPECT_EQ(OwnValue(doc.CreateAnnotation(asLink, {1, 2, 3, 4}, abSolid, 0)),
              "<</Type/Annot/Subtype/Link/F 4/BS<</W 0>>/Rect[1 2 3 4]>>");
}

TEST(TPdfLink, HyperLinkCarriesItsUriPercentEncoded)
{
    TPdfDocument doc;
    doc.AddPage();
    TPdfDictionary& link = doc.CreateHyperLink({10, 10, 200, 30}, "https://example.cz/účet?č=5&x=a b");
    EXPECT_EQ(OwnValue(link), "<</Type/Annot/Subtype/Link/F 4/Rect[10 10 200 30]/A 7 0 R>>");
    EXPECT_EQ(OwnValue(*doc.Xref().GetObject(7)),
              "<</S/URI/URI(https://example.cz/%C3%BA%C4%8Det?%C4%8D=5&x=a%20b)>>");
}

// The outline, a link to a bookmark on the second page and a hyperlink, as mupdf and qpdf
// read them.
TEST(TPdfLink, ViewersReadOutlineDestinationsAndLinks)
{
    const test_support::TempFolder folder;
    const std::string file = (folder.path() / "osnova.pdf").string();
    {
        TPdfDocument doc(0, false, nullptr, true);
        doc.AddPage();
        doc.CreateOutline(u"Úvod", 1, 800);
        doc.CreateOutline(u"Příjmy", 2, 700);
        doc.CreateOutline(u"Výdaje", 2, 600);
        doc.CreateLink({10, 10, 100, 30}, "souhrn");
        doc.CreateHyperLink({10, 40, 100, 60}, "https://example.cz/faktura?č=1");
        doc.AddPage();
        doc.CreateBookMark(500, "souhrn");
        doc.CreateOutline(u"Závěr", 1, 400);
        ASSERT_TRUE(doc.SaveToFile(file));
    }
    const auto outline = runTool({"mutool", "show", file, "outline"});
    ASSERT_EQ(outline.status, 0) << outline.err;
    // Closed entries ("+") and their children ("|" and a tab per level), the page and the top
    // counted from the page's top edge (842 - 800 = 42).
    EXPECT_EQ(outline.out, "+\t\"Úvod\"\t#page=1&zoom=100,0,42\n"
                           "|\t\t\"Příjmy\"\t#page=1&zoom=100,0,142\n"
                           "|\t\t\"Výdaje\"\t#page=1&zoom=100,0,242\n"
                           "|\t\"Závěr\"\t#page=2&zoom=100,0,442\n");

    const json objects = QpdfObjects(file);
    const json& page1 = Value(objects, "5 0 R");
    ASSERT_EQ(page1["/Annots"].size(), 2u);
    const json& link = Value(objects, page1["/Annots"][0].get<std::string>());
    EXPECT_EQ(link["/Dest"][0], "13 0 R") << "the second page";
    EXPECT_EQ(Value(objects, "13 0 R")["/Type"], "/Page");
    const json& hyperlink = Value(objects, page1["/Annots"][1].get<std::string>());
    const json& action = Value(objects, hyperlink["/A"].get<std::string>());
    EXPECT_EQ(action["/S"], "/URI");
    EXPECT_EQ(action["/URI"], "u:https://example.cz/faktura?%C4%8D=1");
    EXPECT_EQ(runTool({"qpdf", "--check", file}).status, 0);
}

// Optional content.

TEST(TPdfOptionalContent, OffDoesNothing)
{
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    EXPECT_EQ(doc.CreateOptionalContentGroup(nullptr, u"Ceny", true), nullptr);
    doc.CreateOptionalContentRadioGroup({});
    doc.Canvas().BeginMarkedContent(nullptr);
    doc.Canvas().EndMarkedContent();
    EXPECT_EQ(Written(page), "");
    EXPECT_EQ(doc.Root().Data()->ValueByName("OCProperties"), nullptr);
}

TEST(TPdfOptionalContent, GroupsAreListedInOrderOffAndOcgs)
{
    TPdfDocument doc;
    doc.SetUseOptionalContent(true);
    EXPECT_EQ(doc.FileFormat(), pdf15);
    TPdfOptionalContentGroup* parent = doc.CreateOptionalContentGroup(nullptr, u"Ceny", true);
    TPdfOptionalContentGroup* child1 = doc.CreateOptionalContentGroup(parent, u"Nákup", false);
    TPdfOptionalContentGroup* child2 = doc.CreateOptionalContentGroup(parent, u"Prodej", true);
    // Object 7: a group that no ordering array lists.
    doc.Xref().AddObject(std::make_unique<TPdfOptionalContentGroup>(&doc.Xref()));
    TPdfOptionalContentGroup* orphan =
        doc.CreateOptionalContentGroup(dynamic_cast<TPdfOptionalContentGroup*>(doc.Xref().GetObject(7)), u"Sirotek", true);
    ASSERT_TRUE(parent && child1 && child2 && orphan);
    EXPECT_EQ(OwnValue(*child1), "<</Type/OCG/Name(N\xE1kup)>>");
    const std::array<TPdfOptionalContentGroup*, 2> none = {nullptr, nullptr};
    doc.CreateOptionalContentRadioGroup(none);
    const std::array<TPdfOptionalContentGroup*, 3> radio = {child1, nullptr, child2};
    doc.CreateOptionalContentRadioGroup(radio);
    EXPECT_EQ(OwnValue(*doc.Root().Data()->ValueByName("OCProperties")),
              "<</D<</BaseState/ON/OFF[5 0 R]/Order[4 0 R[5 0 R 6 0 R]]/ListMode/AllPages/RBGroups[[5 0 R 6 0 R]]>>"
              "/OCGs[4 0 R 5 0 R 6 0 R 8 0 R]>>");
}

TEST(TPdfOptionalContent, MarkedContentOnThePage)
{
    TPdfDocument doc;
    doc.SetUseOptionalContent(true);
    TPdfOptionalContentGroup* group = doc.CreateOptionalContentGroup(nullptr, u"Ceny", true);
    TPdfPage& page = doc.AddPage();
    TPdfCanvas& canvas = doc.Canvas();
    canvas.EndMarkedContent();
    EXPECT_EQ(Written(page), "") << "a stray end is ignored";
    canvas.BeginMarkedContent(nullptr);
    canvas.BeginMarkedContent(group);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.EndMarkedContent();
    canvas.EndMarkedContent();
    EXPECT_EQ(Written(page), "/OC /oc4 BDC\n0 0 10 10 re\nEMC\n") << "no group, nothing written";
    EXPECT_EQ(OwnValue(*page.PageResource("Properties")), "<</oc4 4 0 R>>");

    canvas.BeginMarkedContent(group);
    canvas.BeginMarkedContent(nullptr);
    canvas.BeginMarkedContent(group);
    TPdfPage& next = doc.AddPage();
    EXPECT_EQ(Written(page), "/OC /oc4 BDC\n0 0 10 10 re\nEMC\n/OC /oc4 BDC\n/OC /oc4 BDC\nEMC\nEMC\n")
        << "the groups open at the page's end are closed";
    canvas.EndMarkedContent();
    EXPECT_EQ(Written(next), "");
}

TEST(TPdfOptionalContent, PdfA1RefusesIt)
{
    TPdfDocument pdfa(0, true);
    try {
        pdfa.SetUseOptionalContent(true);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "PDF/A-1 not allowed when optional content is enabled");
    }
    EXPECT_FALSE(pdfa.UseOptionalContent());
    EXPECT_EQ(pdfa.Root().Data()->ValueByName("OCProperties"), nullptr);

    TPdfDocument layered;
    layered.SetUseOptionalContent(true);
    layered.AddPage();
    EXPECT_THROW(layered.SetPDFA1(true), EPdfInvalidOperation);
    EXPECT_FALSE(layered.PDFA1());
    EXPECT_EQ(layered.RawPages().size(), 1u) << "the refused setter kept the document";
}

// The gray level (0 black, 255 white) of pdftoppm's rendering at 9 dots per inch (one
// pixel per 8 points) at the pixel of (x, y) in points from the bottom left of an A4 page.
class Rendered {
public:
    explicit Rendered(const std::string& file)
    {
        const auto result = runTool({"pdftoppm", "-gray", "-r", "9", "-singlefile", file});
        EXPECT_EQ(result.status, 0) << result.err;
        // "P5\n<w> <h>\n255\n" then the pixels.
        std::size_t at = 0;
        for (int field = 0; field < 4; ++field) {
            const std::size_t end = result.out.find_first_of(" \n", at);
            if (field == 1)
                width_ = std::stoi(result.out.substr(at, end - at));
            if (field == 2)
                height_ = std::stoi(result.out.substr(at, end - at));
            at = end + 1;
        }
        pixels_ = result.out.substr(at);
    }
    int At(float x, float y) const
    {
        const int column = static_cast<int>(x / 8);
        const int row = height_ - 1 - static_cast<int>(y / 8);
        return static_cast<unsigned char>(pixels_.at(static_cast<std::size_t>(row * width_ + column)));
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

class OptionalContentFile : public ::testing::TestWithParam<bool> {
protected:
    const test_support::TempFolder folder;
};

TEST_P(OptionalContentFile, HiddenGroupIsNotRendered)
{
    const bool visible = GetParam();
    const std::string file = (folder.path() / "vrstvy.pdf").string();
    {
        TPdfDocument doc;
        doc.SetUseOptionalContent(true);
        TPdfOptionalContentGroup* always = doc.CreateOptionalContentGroup(nullptr, u"Vždy", true);
        TPdfOptionalContentGroup* asked = doc.CreateOptionalContentGroup(nullptr, u"Ceny", visible);
        doc.AddPage();
        TPdfCanvas& canvas = doc.Canvas();
        canvas.BeginMarkedContent(always);
        canvas.Rectangle(100, 100, 100, 100);
        canvas.Fill();
        canvas.EndMarkedContent();
        canvas.BeginMarkedContent(asked);
        canvas.Rectangle(300, 500, 100, 100);
        canvas.Fill();
        ASSERT_TRUE(doc.SaveToFile(file));
    }
    const Rendered page(file);
    EXPECT_EQ(page.At(150, 150), 0);
    EXPECT_EQ(page.At(350, 550), visible ? 0 : 255);
    EXPECT_EQ(page.At(50, 50), 255);

    const auto result = runTool({"qpdf", "--json=2", "--json-key=qpdf", file});
    ASSERT_EQ(result.status, 0) << result.err;
    const json objects = json::parse(result.out)["qpdf"][1];
    const json& properties = Value(objects, "1 0 R")["/OCProperties"];
    EXPECT_EQ(properties["/OCGs"], json::parse(R"(["4 0 R", "5 0 R"])"));
    EXPECT_EQ(properties["/D"]["/OFF"], visible ? json::array() : json::parse(R"(["5 0 R"])"));
    EXPECT_EQ(Value(objects, "5 0 R")["/Name"], "u:Ceny");
    EXPECT_EQ(runTool({"qpdf", "--check", file}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Visibility, OptionalContentFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "visible" : "hidden"; });

} // namespace
} // namespace qelpdf
