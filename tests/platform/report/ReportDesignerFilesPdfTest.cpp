// Templates as the report designer writes them into files, exported to PDF and read back with
// poppler: values in the ANSI code page inside a UTF-8 file, a bare "&" and the designer's
// settings after the report; a template inheriting through two levels of bases; pictures in
// the property stream of designers 4 to 6; clNone and the Windows system colours; the
// separators of numbers that display formats store; the variables that an inherited template
// sets, and a base named by a path of the author's Windows machine.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using namespace report_test;

class ReportDesignerFilesPdfTest : public report_test::DesignPdfTest {
protected:
    // The template file at the path exported to a PDF file; its path.
    std::string exportFile(const std::filesystem::path& path)
    {
        const std::string pdf = (folder.path() / "soubor.pdf").string();
        exportPdf(layoutReport(loadTemplate(path.string()), links, DateTime()), pdf);
        return pdf;
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder.path() / name;
        std::filesystem::create_directories(path.parent_path());
        test_support::writeBytes(path, bytes);
        return path;
    }

    // The words of the first sheet in reading order, "&amp;" read as "&".
    std::vector<std::string> firstSheetWords(const std::string& pdf)
    {
        std::vector<std::string> result;
        const std::vector<std::vector<Word>> sheets = words(pdf);
        for (const Word& word : sheets.at(0))
            result.push_back(std::regex_replace(word.text, std::regex("&amp;"), "&"));
        return result;
    }

    // The first sheet's word of that text; fails the test when there is none.
    Word word(const std::string& pdf, const std::string& text)
    {
        const std::vector<std::vector<Word>> sheets = words(pdf);
        for (const Word& w : sheets.at(0))
            if (w.text == text)
                return w;
        ADD_FAILURE() << "no word " << text;
        return {};
    }
};

// A page of 100 × 100 mm without margins: a page unit is a pixel of the 96 dpi rendering.
const char* const pageStart = R"(<TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="100" LeftMargin="0" )"
                              R"(RightMargin="0" TopMargin="0" BottomMargin="0">)";

TEST_F(ReportDesignerFilesPdfTest, ReadsAnsiValuesBareAmpersandsAndTheSettingsAfterTheReport)
{
    // As version 4.0a saves it: the printer, the author and the first memo's text in
    // windows-1250, the second memo in UTF-8, a bare "&" beside a written one, and the
    // designer's INI settings after the end of the report.
    const std::string bytes = std::string(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport Version="4.0a" PrintOptions.Printer="Tisk)")
        + "\xE1rna v kancel\xE1\xF8i" + R"(" ReportOptions.Author="Help & Manual">)" + pageStart + R"(
<TfrxReportTitle Name="ReportTitle1" Top="0" Height="300">
<TfrxMemoView Name="Memo1" Left="10" Top="10" Width="350" Height="20" Text="Tisk)"
        + "\xE1rna v kancel\xE1\xF8i" + R"("/>
<TfrxMemoView Name="Memo2" Left="10" Top="60" Width="350" Height="20" Text="Příliš žluťoučký kůň"/>
<TfrxMemoView Name="Memo3" Left="10" Top="110" Width="350" Height="20" Text="Help & Manual &amp; R&D"/>
</TfrxReportTitle>
</TfrxReportPage>
</TfrxReport>
[frxDesigner]
IniFile=C:\Sestavy\Formular.fr3
RecentFiles=C:\Sestavy\Formul)"
        + "\xE1\xF8" + R"(.fr3 & <posledni>
)";
    const std::string pdf = exportFile(write("Formular.fr3", bytes));
    EXPECT_EQ(firstSheetWords(pdf),
              (std::vector<std::string>{"Tiskárna", "v", "kanceláři", "Příliš", "žluťoučký", "kůň", "Help", "&",
                                        "Manual", "&", "R&D"}));
    // Each memo's text at its own place: 2 px in from the memo's left edge and 1 px down, in
    // points.
    const Word first = word(pdf, "Tiskárna");
    EXPECT_NEAR(first.xMin, 12 * 0.75, 1);
    EXPECT_NEAR(word(pdf, "Příliš").yMin - first.yMin, 50 * 0.75, 1);
    EXPECT_NEAR(word(pdf, "Help").yMin - first.yMin, 100 * 0.75, 1);
}

TEST_F(ReportDesignerFilesPdfTest, InheritedTemplateIsItsBasesWithItsChanges)
{
    // The base lies in a folder below the middle template, which lies beside the child; each
    // names its base relative to its own folder, the middle one with Windows' separator.
    write("zaklad/Zaklad.fr3",
          std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">)")
              + pageStart + R"(
<TfrxReportTitle Name="ReportTitle1" Left="0" Top="0" Width="378" Height="300">
<TfrxMemoView Name="Nadpis" Left="10" Top="10" Width="150" Height="20" Font.Height="-13" Text="Základ"/>
<TfrxShapeView Name="Ramecek" Left="10" Top="100" Width="100" Height="50" Color="255" Frame.Width="0"/>
<TfrxMemoView Name="Pata" Left="10" Top="200" Width="200" Height="20" Text="Pata základu"/>
</TfrxReportTitle>
</TfrxReportPage>
</TfrxReport>)");
    write("Stred.fr3", R"(<?xml version="1.0" encoding="utf-8"?>
<inherited Version="6.4.1" ParentReport="zaklad\Zaklad.fr3">
<TfrxReportPage Name="Page1">
<TfrxReportTitle Name="ReportTitle1">
<TfrxMemoView Name="Nadpis" Text="Střed"/>
<TfrxMemoView Name="Pridano" Left="200" Top="40" Width="150" Height="20" Text="Přidáno středem"/>
</TfrxReportTitle>
</TfrxReportPage>
</inherited>)");
    const std::filesystem::path child = write("Dite.fr3", R"(<?xml version="1.0" encoding="utf-8"?>
<inherited Version="6.4.1" ParentReport="Stred.fr3">
<TfrxReportPage Name="Page1">
<TfrxReportTitle Name="ReportTitle1">
<TfrxMemoView Name="Nadpis" Left="200"/>
<TfrxShapeView Name="Ramecek" Color="65280"/>
</TfrxReportTitle>
<TfrxPageFooter Name="PageFooter1" Left="0" Top="320" Width="378" Height="30">
<TfrxMemoView Name="Cislo" Left="10" Top="5" Width="200" Height="20" Text="Strana [Page#]"/>
</TfrxPageFooter>
</TfrxReportPage>
</inherited>)");
    const std::string pdf = exportFile(child);
    EXPECT_EQ(firstSheetWords(pdf),
              (std::vector<std::string>{"Střed", "Přidáno", "středem", "Pata", "základu", "Strana", "1"}));
    // The title's memo keeps the middle's text at the child's place and the base's top.
    EXPECT_NEAR(word(pdf, "Střed").xMin, 202 * 0.75, 1);
    EXPECT_NEAR(word(pdf, "Střed").yMin, word(pdf, "Pata").yMin - 190 * 0.75, 1);
    EXPECT_NEAR(word(pdf, "Přidáno").xMin, 202 * 0.75, 1);
    // The child's page footer at the sheet's bottom: 378 px less its 30.
    EXPECT_NEAR(word(pdf, "Strana").yMin, word(pdf, "Pata").yMin + 153 * 0.75, 2);
    // The base's shape in the child's colour.
    const Bitmap ppm = render(pdf);
    EXPECT_TRUE(near(ppm, 60, 125, green));
}

// The property stream of a picture: the property "Data", binary, its length, then the class
// name and the file, for a bitmap after its own length; in hexadecimal.
std::string propertyStream(const std::string& className, const std::string& file, bool sized)
{
    std::string value(1, static_cast<char>(className.size()));
    value += className;
    const auto length = [](std::size_t n) {
        return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                           static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    };
    if (sized)
        value += length(file.size());
    value += file;
    const std::string stream = "\x04"
                               "Data\x0A"
        + length(value.size()) + value;
    std::string hex;
    for (unsigned char c : stream) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", c);
        hex += digits;
    }
    return hex;
}

std::string fixture(const std::string& name)
{
    return test_support::readBytes(std::string(TEST_FIXTURES) + "/pictures/" + name);
}

TEST_F(ReportDesignerFilesPdfTest, PrintsPicturesOfThePropertyStream)
{
    const std::string bmp = fixture("red.bmp");
    const std::string png = fixture("green.png");
    const std::string jpeg = fixture("blue.jpg");
    // A stream whose bitmap is longer than the stream holds: the picture is left out.
    std::string cut = propertyStream("TBitmap", bmp, true);
    cut.resize(cut.size() - 8);
    const auto picture = [](int left, const std::string& propData) {
        return "<TfrxPictureView Name=\"Obrazek" + std::to_string(left) + "\" Left=\"" + std::to_string(left)
            + R"(" Top="10" Width="50" Height="40" KeepAspectRatio="False" Picture.PropData=")" + propData + "\"/>";
    };
    const std::string pdf = exportPage(
        R"(<TfrxReportTitle Name="ReportTitle1" Top="0" Height="300">)"
            + picture(10, propertyStream("TBitmap", bmp, true)) + picture(80, propertyStream("TPNGObject", png, false))
            + picture(150, propertyStream("TdxPNGImage", png, false))
            + picture(220, propertyStream("TJPEGImage", jpeg, false)) + picture(290, cut) + "</TfrxReportTitle>",
        100, 100);
    const std::string images = toolOutput({PDFIMAGES, "-list", pdf}, folder);
    std::vector<std::string> sizes;
    const std::regex row(R"(\n +1 +\d+ +image +(\d+) +(\d+) )");
    for (std::sregex_iterator it(images.begin(), images.end(), row), end; it != end; ++it)
        sizes.push_back((*it)[1].str() + "x" + (*it)[2].str());
    EXPECT_EQ(sizes, (std::vector<std::string>{"6x4", "8x5", "8x5", "16x8"})) << images;
    const Bitmap ppm = render(pdf);
    EXPECT_TRUE(near(ppm, 35, 30, red));
    EXPECT_TRUE(near(ppm, 105, 30, green));
    EXPECT_TRUE(near(ppm, 175, 30, green));
    EXPECT_TRUE(near(ppm, 245, 30, blue, 24));
    EXPECT_TRUE(near(ppm, 315, 30, white));
}

bool bluish(Pixel p)
{
    return p.red < 80 && p.green > 80 && p.green < 160 && p.blue > 170;
}

TEST_F(ReportDesignerFilesPdfTest, NoColourDrawsNoLinesAndSystemColoursTakeTheWindowsDefaults)
{
    const std::string pdf = exportPage(R"(<TfrxReportTitle Name="ReportTitle1" Top="0" Height="370">
        <TfrxMemoView Name="Info" Left="20" Top="20" Width="150" Height="40" Color="-16777192"
          Frame.Typ="15" Frame.Width="3" Frame.Color="536870911" Text=""/>
        <TfrxMemoView Name="Zvyrazneni" Left="20" Top="80" Width="250" Height="40" Font.Height="-32"
          Font.Style="1" Font.Color="-16777203" Text="MODRÁ"/>
        <TfrxLineView Name="Cara" Left="20" Top="140" Width="200" Height="0" Frame.Width="4" Frame.Color="536870911"/>
        <TfrxShapeView Name="Plocha" Left="20" Top="170" Width="100" Height="50" Color="-2147483633"
          Frame.Width="3" Frame.Color="536870911"/>
        <TfrxMemoView Name="Levy" Left="200" Top="170" Width="100" Height="50" Frame.Typ="15" Frame.Width="3"
          Frame.Color="536870911" Frame.LeftLine.Color="255" Text=""/>
        </TfrxReportTitle>)");
    EXPECT_EQ(firstSheetWords(pdf), (std::vector<std::string>{"MODRÁ"}));
    const Bitmap ppm = render(pdf);
    // clInfoBk fills the memo; its frame in clNone is not drawn.
    EXPECT_TRUE(near(ppm, 95, 40, {255, 255, 225}, 4));
    EXPECT_TRUE(near(ppm, 21, 40, {255, 255, 225}, 4));
    EXPECT_TRUE(near(ppm, 19, 40, white, 4));
    EXPECT_EQ(count(ppm, 20, 20, 170, 60, dark), 0);
    // clHighlight's text.
    EXPECT_GT(count(ppm, 20, 80, 270, 120, bluish), 100);
    EXPECT_EQ(count(ppm, 20, 80, 270, 120, dark), 0);
    // No line; the shape in clBtnFace without outline.
    EXPECT_EQ(count(ppm, 15, 135, 225, 145, whiteish), 210 * 10);
    EXPECT_TRUE(near(ppm, 70, 195, {240, 240, 240}, 4));
    EXPECT_EQ(count(ppm, 15, 165, 125, 225, dark), 0);
    // Of the frame in clNone only the side of its own colour.
    EXPECT_TRUE(near(ppm, 200, 195, red));
    EXPECT_TRUE(near(ppm, 300, 195, white, 4));
    EXPECT_TRUE(near(ppm, 250, 170, white, 4));
}

// Amounts in display formats as the designer stores them: the separators of the format's
// dialog as attributes beside the pattern; without them the profile's decimal comma.
TEST_F(ReportDesignerFilesPdfTest, SeparatorsStoredInDisplayFormatsWin)
{
    table({{{"Cena", FieldType::Float}, {"Celkem", FieldType::Currency}},
           {{Variant(3.5), Variant(Currency::fromUnits(12345678912))}}});
    const auto memo = [](int top, const std::string& field, const std::string& format) {
        return R"(<TfrxMemoView Name="Memo)" + std::to_string(top) + R"(" Left="10" Top=")" + std::to_string(top)
            + R"(" Width="300" Height="20" DataSet="frxD" DataSetName="D" )" + format
            + R"( DisplayFormat.Kind="fkNumeric" Text="[D.&#34;)" + field + R"(&#34;]"/>)";
    };
    const std::string pdf = exportPage(
        R"(<TfrxMasterData Name="MasterData1" Top="0" Height="300" DataSet="frxD" DataSetName="D" RowCount="0">)"
        + memo(10, "Cena", R"(DisplayFormat.DecimalSeparator="." DisplayFormat.FormatStr="%2.2f")")
        + memo(40, "Cena", R"(DisplayFormat.FormatStr="%2.2f")")
        + memo(70, "Celkem",
               R"(DisplayFormat.DecimalSeparator="." DisplayFormat.ThousandSeparator="," )"
               R"(DisplayFormat.FormatStr="#,##0.00")")
        + memo(100, "Celkem", R"(DisplayFormat.FormatStr="#,##0.00")")
        + memo(
            130, "Celkem",
            R"(DisplayFormat.DecimalSeparator="," DisplayFormat.ThousandSeparator="." DisplayFormat.FormatStr="%2.2n")")
        + memo(160, "Celkem", R"(DisplayFormat.DecimalSeparator="." DisplayFormat.FormatStr="%2.2m")")
        + memo(190, "Cena",
               R"(DisplayFormat.DecimalSeparator="." DisplayFormat.ThousandSeparator="" )"
               R"(DisplayFormat.FormatStr="0.000E+00")")
        + "</TfrxMasterData>");
    EXPECT_EQ(firstSheetWords(pdf),
              (std::vector<std::string>{"3.50", "3,50", "1,234,567.89", "1234567,89", "1.234.567,89", "1234567.89",
                                        "Kč", "3.500E+00"}));
    // Each at its memo's place: 2 px in and 1 px down.
    for (const auto& [text, top] : std::vector<std::pair<std::string, int>>{{"3.50", 10}, {"1,234,567.89", 70}}) {
        const Word w = word(pdf, text);
        EXPECT_NEAR(w.xMin, 12 * 0.75, 1) << text;
        EXPECT_NEAR(w.yMin, (top + 1) * 0.75, 3) << text;
    }
}

// A child template as the designer saves it: the base named by the path on the author's
// machine (or beside the child), the base's variable set by its inherited name.
TEST_F(ReportDesignerFilesPdfTest, InheritedTemplateSetsItsBasesVariablesAndFindsItsBaseBesideIt)
{
    write("RelatorioBase.fr3",
          std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.9.3">
<Variables><item Name=" Relatorio"/><item Name="Titulo" Value=""/><item Name="Rodape" Value="'Rodapé da base'"/></Variables>)")
              + pageStart + R"(
<TfrxReportTitle Name="ReportTitle1" Left="0" Top="0" Width="378" Height="100">
<TfrxMemoView Name="MemoTitulo" Left="10" Top="10" Width="300" Height="20" Text="[Titulo]"/>
<TfrxMemoView Name="MemoRodape" Left="10" Top="50" Width="300" Height="20" Text="[Rodape]"/>
</TfrxReportTitle>
</TfrxReportPage>
</TfrxReport>)");
    for (const char* parent : {"RelatorioBase.fr3", R"(C:\Users\autor\Documents\Relatorios\RelatorioBase.fr3)",
                               R"(\\servidor\relatorios\RelatorioBase.fr3)"}) {
        const std::filesystem::path child = write("Vendas.fr3", std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<inherited Version="6.9.3" ParentReport=")") + parent + R"(">
<Variables><item Name=" Relatorio"/><item InheritedName="Titulo" Value="'Relatório de vendas'"/></Variables>
<TfrxReportPage Name="Page1"/>
</inherited>)");
        const std::string pdf = exportFile(child);
        EXPECT_EQ(firstSheetWords(pdf), (std::vector<std::string>{"Relatório", "de", "vendas", "Rodapé", "da", "base"}))
            << parent;
        EXPECT_NEAR(word(pdf, "Relatório").yMin, 11 * 0.75, 3) << parent;
        EXPECT_NEAR(word(pdf, "Rodapé").yMin, 51 * 0.75, 3) << parent;
    }
}

bool tinted(Pixel p)
{
    return !dark(p) && !whiteish(p) && (p.red != p.green || p.green != p.blue);
}

// As a course's template has it: column headers, amounts and group totals in clNone, which the
// designer prints in black; the header's fill and frame in clNone are not drawn.
TEST_F(ReportDesignerFilesPdfTest, TextInNoColourPrintsBlack)
{
    table({{{"Skupina", FieldType::String, 10}, {"Castka", FieldType::Currency}},
           {{Variant("A"), Variant(Currency::fromUnits(1000000))},
            {Variant("A"), Variant(Currency::fromUnits(250000))}}});
    const std::string pdf = exportPage(R"(
<TfrxPageHeader Name="PageHeader1" Top="0" Height="40">
<TfrxMemoView Name="Hlavicka" Left="10" Top="10" Width="200" Height="24" Color="536870911" Font.Color="536870911"
  Font.Height="-21" Font.Style="1" Frame.Typ="15" Frame.Width="3" Frame.Color="536870911" Text="ČÁSTKA"/>
</TfrxPageHeader>
<TfrxGroupHeader Name="GroupHeader1" Top="60" Height="0" Condition="D.&#34;Skupina&#34;"/>
<TfrxMasterData Name="MasterData1" Top="80" Height="30" DataSet="frxD" DataSetName="D" RowCount="0">
<TfrxMemoView Name="Castka" Left="10" Top="3" Width="200" Height="24" Font.Color="536870911" Font.Height="-21"
  Font.Style="1" DisplayFormat.FormatStr="%2.2n" DisplayFormat.Kind="fkNumeric" Text="[D.&#34;Castka&#34;]"/>
</TfrxMasterData>
<TfrxGroupFooter Name="GroupFooter1" Top="120" Height="30">
<TfrxMemoView Name="Soucet" Left="10" Top="3" Width="200" Height="24" Font.Color="536870911" Font.Height="-21"
  Font.Style="1" DisplayFormat.FormatStr="%2.2n" DisplayFormat.Kind="fkNumeric"
  Text="[SUM(&#60;D.&#34;Castka&#34;&#62;,MasterData1)]"/>
</TfrxGroupFooter>)");
    EXPECT_EQ(firstSheetWords(pdf), (std::vector<std::string>{"ČÁSTKA", "100,00", "25,00", "125,00"}));
    const Bitmap ppm = render(pdf);
    // Each line of text in black: the header at 10 px, the two rows at 43 and 73, the total at
    // 103.
    for (const int top : {10, 43, 73, 103}) {
        EXPECT_GT(count(ppm, 10, top, 210, top + 24, dark), 40) << top;
        EXPECT_EQ(count(ppm, 10, top, 210, top + 24, tinted), 0) << top;
    }
    // The header's frame in clNone is not drawn: its right and bottom edges stay white.
    EXPECT_EQ(count(ppm, 207, 7, 213, 37, whiteish), 6 * 30);
    EXPECT_EQ(count(ppm, 7, 32, 213, 37, whiteish), 206 * 5);
}

} // namespace
