// The PDF writer's comment records in a metafile: outline entries, named destinations and
// links, judged by mutool's outline and the page's link annotations.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;
using namespace qelpdf_test;

class Commented {
public:
    explicit Commented(const std::vector<Rec>& recs)
    {
        TPdfDocument doc(0, false, nullptr, true);
        doc.SetScreenLogPixels(72);
        doc.SetCompressionMethod(cmNone);
        doc.AddPage();
        Metafile mf;
        mf.loadFromBytes(Emf(recs));
        RenderMetaFile(doc.Canvas(), mf);
        std::ostringstream out;
        doc.SaveToStream(out);
        pdf_ = out.str();
        test_support::writeBytes(Path(), pdf_);
    }
    std::string Path() const { return (folder_.path() / "c.pdf").string(); }
    std::string Mutool(const std::vector<std::string>& what) const
    {
        std::vector<std::string> argv = {"mutool", "show", Path()};
        argv.insert(argv.end(), what.begin(), what.end());
        const test_support::ToolResult r = test_support::runTool(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

private:
    test_support::TempFolder folder_;
    std::string pdf_;
};

TEST(PdfEnumComment, OutlineBookmarkAndLinks)
{
    const Commented c({R(EMR_MOVETOEX, {0, 100}), Comment(pgcOutline, Level(1, " Kapitola 1\n")),
                       R(EMR_MOVETOEX, {0, 300}), Comment(pgcOutline, Level(2, "Oddíl \xC4\x8D")),
                       Comment(pgcBookmark, "cil"), Comment(pgcBookmark, "cil"),
                       Comment(pgcLink, LinkRect(100, 100, 201, 151) + "cil"),
                       Comment(pgcLinkNoBorder, LinkRect(100, 200, 201, 251) + "cil"),
                       // Ignored: an unknown kind, an outline of a level byte only, a link
                       // without a name.
                       Comment(4, Level(1, "Nic")), Comment(pgcOutline, Level(1, "")),
                       Comment(pgcLink, LinkRect(1, 2, 3, 4))});
    const std::string outline = c.Mutool({"outline"});
    EXPECT_NE(outline.find("Kapitola 1"), std::string::npos) << outline;
    EXPECT_NE(outline.find("Oddíl č"), std::string::npos) << outline;
    EXPECT_EQ(outline.find("Nic"), std::string::npos) << outline;
    std::istringstream lines(outline);
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line);
    ASSERT_EQ(entries.size(), 2u) << outline;
    // The second entry is a child of the first: indented further.
    EXPECT_LT(entries[0].find_first_not_of("\t |+-"), entries[1].find_first_not_of("\t |+-")) << outline;
    // Link rectangles from the logical ones: right and bottom at their last unit, y from the
    // top of the 842-point page; the second without a border.
    const std::string first = c.Mutool({"trailer/Root/Pages/Kids/1/Annots/1"});
    const std::string second = c.Mutool({"trailer/Root/Pages/Kids/1/Annots/2"});
    EXPECT_NE(first.find("/Subtype /Link"), std::string::npos) << first;
    EXPECT_NE(first.find("/Rect [ 100 692 200 742 ]"), std::string::npos) << first;
    EXPECT_EQ(first.find("/BS"), std::string::npos) << first;
    EXPECT_NE(second.find("/Rect [ 100 592 200 642 ]"), std::string::npos) << second;
    EXPECT_NE(second.find("/W 0"), std::string::npos) << second;
    EXPECT_EQ(c.Mutool({"trailer/Root/Pages/Kids/1/Annots/3"}), "null\n");
    // Both lead to the bookmark, made at the position 300 of the metafile.
    EXPECT_NE(first.find("/XYZ 0 542"), std::string::npos) << first;
    const test_support::ToolResult check = test_support::runTool({"qpdf", "--check", c.Path()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Levels rising one by one: each entry a child of the one before, 256 deep.
TEST(PdfEnumComment, DeepOutlineSaves)
{
    std::vector<Rec> recs;
    for (int level = 0; level < 256; ++level)
        recs.push_back(Comment(pgcOutline, Level(static_cast<std::uint8_t>(level), "L" + std::to_string(level))));
    const Commented c(recs);
    const std::string outline = c.Mutool({"outline"});
    EXPECT_NE(outline.find("L255"), std::string::npos);
    const test_support::ToolResult check = test_support::runTool({"qpdf", "--check", c.Path()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

} // namespace
} // namespace qelpdf
