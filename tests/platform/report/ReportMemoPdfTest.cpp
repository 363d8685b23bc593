// Memos of the designer's templates with data in the host's XML packet form, exported to PDF
// and read back with poppler: memos that stretch to their band's height, justified lines in
// memos that stretch, line spacing, and highlights whose condition gives a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace report_test;

using ReportMemoPdfTest = DesignPdfTest;

// Page units (pixels at 96 dpi) of a length in points.
double px(double points)
{
    return points * 96 / 72;
}

// An XML data packet of text columns, the rows given as their attributes.
std::string textPacket(const std::vector<std::string>& columns, const std::vector<std::string>& rows)
{
    std::string xml = R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)";
    for (const std::string& column : columns)
        xml += R"(<FIELD attrname=")" + column + R"(" fieldtype="string" WIDTH="1000"/>)";
    xml += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (const std::string& row : rows)
        xml += "<ROW " + row + "/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

// The words of a sheet that lie between two heights (in page units), in reading order.
std::vector<Word> wordsBetween(const std::vector<Word>& sheet, double top, double bottom)
{
    std::vector<Word> result;
    for (const Word& w : sheet)
        if (px(w.yMin) >= top && px(w.yMax) <= bottom)
            result.push_back(w);
    return result;
}

// The words joined by blanks.
std::string joined(const std::vector<Word>& words)
{
    std::string result;
    for (const Word& w : words)
        result += (result.empty() ? "" : " ") + w.text;
    return result;
}

// The words grouped into lines by their tops, top to bottom.
std::vector<std::vector<Word>> linesOf(const std::vector<Word>& words)
{
    std::map<long, std::vector<Word>> lines;
    for (const Word& w : words)
        lines[std::lround(w.yMin * 4)].push_back(w);
    std::vector<std::vector<Word>> result;
    for (auto& [top, line] : lines) {
        std::ranges::sort(line, {}, &Word::xMin);
        result.push_back(line);
    }
    return result;
}

const std::string longNote =
    "Dodávka byla převzata bez výhrad a vyúčtována podle smlouvy o dílo. Záruka na práce a materiál "
    "trvá dvacet čtyři měsíců od předání. Vady hlaste písemně do konce záruční lhůty.";

const Pixel yellow{255, 255, 0};

// A stretched band grows with a memo that stretches to its height: the memo's whole text
// prints, and the objects that stretch to the band's height reach its final bottom while one
// that does not stretch keeps its height. A short row keeps the band's designed height.
TEST_F(ReportMemoPdfTest, MemoStretchingToTheBandsHeightGrowsTheBand)
{
    packetTable(textPacket({"Poznamka"}, {"Poznamka=\"" + longNote + "\"", R"(Poznamka="Krátká")"}));
    const std::string pdf = exportPage(R"(
        <TfrxMasterData Name="MasterData1" Top="0" Height="30" DataSetName="D" Stretched="True">
          <TfrxMemoView Left="0" Top="5" Width="150" Height="20" StretchMode="smMaxHeight" Color="65280" Frame.Typ="15"
            Text="[D.&#34;Poznamka&#34;]"/>
          <TfrxMemoView Left="200" Top="0" Width="100" Height="30" StretchMode="smMaxHeight" Color="16711680" Text=""/>
          <TfrxLineView Left="310" Top="0" Width="0" Height="30" StretchMode="smMaxHeight" Frame.Width="2"/>
          <TfrxMemoView Left="320" Top="0" Width="50" Height="30" Color="255" Text=""/>
        </TfrxMasterData>
        <TfrxReportSummary Top="60" Height="20"><TfrxMemoView Width="200" Height="20" Text="Konec"/></TfrxReportSummary>)");
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<Word> sheet = words(pdf).at(0);
    EXPECT_EQ(joined(sheet), longNote + " Krátká Konec");
    // The note's lines, then the short row's and the summary's.
    const std::vector<std::vector<Word>> lines = linesOf(sheet);
    ASSERT_GE(lines.size(), 6u) << joined(sheet);
    const double noteBottom = px(lines[lines.size() - 3].front().yMax);
    const double shortTop = px(lines[lines.size() - 2].front().yMin);
    ASSERT_GT(noteBottom, 60);
    const Bitmap ppm = render(pdf);
    // The note's memo is filled under its last line and framed below it.
    EXPECT_TRUE(near(ppm, 148, static_cast<int>(noteBottom), green));
    EXPECT_GT(count(ppm, 20, static_cast<int>(noteBottom), 130, static_cast<int>(noteBottom) + 6, dark), 100);
    // Beside it the band's other stretching objects go down as far; the fixed memo does not.
    for (int y : {10, 40, static_cast<int>(noteBottom)}) {
        EXPECT_TRUE(near(ppm, 250, y, blue)) << y;
        EXPECT_GT(count(ppm, 308, y, 313, y + 1, dark), 1) << y;
    }
    EXPECT_TRUE(near(ppm, 345, 20, red));
    EXPECT_TRUE(near(ppm, 345, 40, white));
    // The short row: the band's 30 px and no more.
    EXPECT_TRUE(near(ppm, 250, static_cast<int>(shortTop) + 15, blue));
    EXPECT_TRUE(near(ppm, 250, static_cast<int>(shortTop) + 35, white));
}

// A justified memo that stretches sets its lines as one that does not: every line but the last
// of a paragraph reaches from the left edge of the text to the right one.
TEST_F(ReportMemoPdfTest, JustifiedLinesOfStretchingMemosReachBothEdges)
{
    const std::string text = longNote + "&#13;&#10;" + longNote;
    packetTable(textPacket({"Poznamka"}, {"Poznamka=\"" + text + "\""}));
    const std::string pdf = exportPage(R"(
        <TfrxReportTitle Top="0" Height="150">
          <TfrxMemoView Left="20" Top="0" Width="300" Height="150" HAlign="haBlock" Text="[D.&#34;Poznamka&#34;]"/>
        </TfrxReportTitle>
        <TfrxMasterData Top="200" Height="20" DataSetName="D" Stretched="True">
          <TfrxMemoView Left="20" Top="0" Width="300" Height="20" HAlign="haBlock" StretchMode="smActualHeight"
            Text="[D.&#34;Poznamka&#34;]"/>
        </TfrxMasterData>)",
                                       100, 120);
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<Word> sheet = words(pdf).at(0);
    const Bitmap ppm = render(pdf);
    // The text runs from 22 to 318, within the memos' gaps.
    const std::vector<std::vector<std::vector<Word>>> memos = {linesOf(wordsBetween(sheet, 0, 150)),
                                                               linesOf(wordsBetween(sheet, 150, 450))};
    for (std::size_t m = 0; m < memos.size(); ++m) {
        SCOPED_TRACE(m == 0 ? "fixed" : "stretching");
        const std::vector<std::vector<Word>>& lines = memos[m];
        ASSERT_EQ(lines.size(), memos[0].size());
        ASSERT_GE(lines.size(), 6u);
        std::string all;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(joined(lines[i]));
            all += (i ? " " : "") + joined(lines[i]);
            EXPECT_EQ(joined(lines[i]), joined(memos[0][i]));
            const int top = static_cast<int>(px(lines[i].front().yMin)) + 2;
            const int bottom = static_cast<int>(px(lines[i].front().yMax)) - 2;
            int right = 0;
            int left = 400;
            for (int y = top; y < bottom; ++y)
                for (int x = 10; x < 340; ++x)
                    if (dark(ppm.at(x, y))) {
                        right = std::max(right, x);
                        left = std::min(left, x);
                    }
            EXPECT_NEAR(left, 23, 2);
            const bool paragraphEnd = lines[i].back().text == "lhůty.";
            if (paragraphEnd)
                EXPECT_LT(right, 300);
            else
                EXPECT_NEAR(right, 317, 2);
        }
        EXPECT_EQ(all, longNote + " " + longNote);
    }
}

// LineSpacing sets the lines that many pixels further apart than the font's height, in memos
// that stretch as in those that do not and in text with HTML tags; without it the lines keep
// the font's own spacing.
TEST_F(ReportMemoPdfTest, LineSpacingSetsTheLinesApart)
{
    // The column's lines end with CR LF, as the host writes them.
    packetTable(textPacket({"Radky"}, {R"(Radky="Jedna&#13;&#10;Dvě&#13;&#10;Tři")"}));
    const auto memo = [](int left, int height, const std::string& attributes) {
        return "<TfrxMemoView Left=\"" + std::to_string(left) + "\" Top=\"0\" Width=\"80\" Height=\""
            + std::to_string(height) + "\" Font.Height=\"-20\" " + attributes + " Text=\"[D.&#34;Radky&#34;]\"/>";
    };
    const std::string pdf =
        exportPage(R"(<TfrxMasterData Top="0" Height="110" DataSetName="D" Stretched="True">)" + memo(0, 110, "")
                       + memo(90, 110, R"(LineSpacing="0")") + memo(180, 110, R"(LineSpacing="12")")
                       + memo(270, 20, R"(LineSpacing="12" StretchMode="smActualHeight")")
                       + memo(360, 110, R"(AllowHTMLTags="True")")
                       + memo(450, 110, R"(AllowHTMLTags="True" LineSpacing="12")") + R"(</TfrxMasterData>
        <TfrxReportSummary Top="200" Height="20"><TfrxMemoView Width="200" Height="20" Text="Konec"/></TfrxReportSummary>)",
                   150, 100);
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<Word> sheet = words(pdf).at(0);
    std::map<int, std::vector<Word>> columns;
    for (const Word& w : sheet)
        columns[static_cast<int>(px(w.xMin)) / 90].push_back(w);
    ASSERT_EQ(columns.size(), 6u) << joined(sheet);
    std::vector<double> pitches;
    for (auto& [column, list] : columns) {
        SCOPED_TRACE(column);
        if (column == 0)
            ASSERT_EQ(joined(list), "Jedna Dvě Tři Konec");
        else
            ASSERT_EQ(joined(list), "Jedna Dvě Tři");
        const double pitch = px(list[1].yMin - list[0].yMin);
        EXPECT_NEAR(px(list[2].yMin - list[1].yMin), pitch, 0.5);
        pitches.push_back(pitch);
    }
    // The font's height: about 1.1 of its 20 px.
    EXPECT_GT(pitches[1], 20);
    EXPECT_LT(pitches[1], 24);
    EXPECT_GE(pitches[0], pitches[1]);
    EXPECT_LT(pitches[0], pitches[1] + 2);
    EXPECT_NEAR(pitches[2], pitches[1] + 12, 0.5);
    EXPECT_NEAR(pitches[3], pitches[1] + 12, 0.5);
    // Text with HTML tags as well.
    EXPECT_NEAR(pitches[4], pitches[0], 0.5);
    EXPECT_NEAR(pitches[5], pitches[1] + 12, 0.5);
    // The stretched band holds the three spaced lines: the summary follows below the last.
    const std::vector<Word>& spaced = columns[3];
    EXPECT_GT(columns[0].back().yMin, spaced[2].yMax);
    const Bitmap ppm = render(pdf);
    EXPECT_GT(count(ppm, 272, static_cast<int>(px(spaced[2].yMin)), 350, static_cast<int>(px(spaced[2].yMax)), dark),
              20);
}

// A highlight whose condition gives a whole number shades the rows where it is not zero, as
// the older designer's attributes and the items of Highlights write it.
TEST_F(ReportMemoPdfTest, HighlightOnANumberShadesTheRowsWhereItIsNotZero)
{
    std::vector<std::string> rows;
    for (const char* row : {R"(Nazev="První" Pocet="0")", R"(Nazev="Druhá" Pocet="5")", R"(Nazev="Třetí" Pocet="0")",
                            R"(Nazev="Čtvrtá" Pocet="2")"})
        rows.emplace_back(row);
    packetTable(R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
        <FIELD attrname="Nazev" fieldtype="string" WIDTH="20"/><FIELD attrname="Pocet" fieldtype="i4"/>
        </FIELDS><PARAMS/></METADATA><ROWDATA>)"
                + ("<ROW " + rows[0] + "/><ROW " + rows[1] + "/><ROW " + rows[2] + "/><ROW " + rows[3] + "/>")
                + "</ROWDATA></DATAPACKET>");
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="30" DataSetName="D">
        <TfrxMemoView Left="0" Top="0" Width="150" Height="30" Text="[Line#]. [D.&#34;Nazev&#34;]"
          Highlight.Condition="&lt;Line#&gt; mod 2" Highlight.Color="65535" Highlight.Font.Color="0"/>
        <TfrxMemoView Left="200" Top="0" Width="150" Height="30" Text="[D.&#34;Pocet&#34;] ks">
          <Highlights><item Condition="&lt;D.&#34;Pocet&#34;&gt;" Fill.BackColor="65280"/></Highlights>
        </TfrxMemoView>
        </TfrxMasterData>)");
    EXPECT_EQ(sheets(pdf), 1);
    EXPECT_EQ(joined(words(pdf).at(0)), "1. První 0 ks 2. Druhá 5 ks 3. Třetí 0 ks 4. Čtvrtá 2 ks");
    const Bitmap ppm = render(pdf);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_TRUE(near(ppm, 140, row * 30 + 25, row % 2 == 0 ? yellow : white));
        EXPECT_TRUE(near(ppm, 340, row * 30 + 25, row % 2 == 1 ? green : white));
    }
    // The highlight's font is red unless the highlight gives another colour.
    EXPECT_GT(count(ppm, 200, 30, 350, 60, [](Pixel p) { return p.red > 200 && p.green < 90 && p.blue < 90; }), 10);
    EXPECT_EQ(count(ppm, 0, 0, 150, 30, [](Pixel p) { return p.red > 200 && p.green < 90 && p.blue < 90; }), 0);
}

} // namespace
