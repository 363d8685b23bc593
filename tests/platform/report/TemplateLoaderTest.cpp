// Reading report templates: the model of pages, bands and objects, both decimal separators,
// skipped objects, and the refusal of files that are not templates.
#include "platform/report/TemplateLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/Files.h"
#include "platform/report/ReportError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace platform;

// The template text with every "~" replaced by the decimal separator.
std::string withSeparator(std::string text, char separator)
{
    for (char& c : text)
        if (c == '~')
            c = separator;
    return text;
}

const char* const invoiceTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1" ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <Datasets><item DataSetName="Faktura"/></Datasets>
  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>
  <TfrxReportPage Name="Page1" PaperWidth="148~5" PaperHeight="210" PaperSize="11" Orientation="poPortrait"
                  LeftMargin="12~5" RightMargin="7" TopMargin="5~25" BottomMargin="8">
    <TfrxPageHeader Name="PageHeader1" Height="30~236" Left="0" Top="60~5" Width="500"/>
    <TfrxReportTitle Name="ReportTitle1" Height="45~35433" Left="0" Top="18~89765" Width="500">
      <TfrxMemoView Name="Titul" Left="3~7795" Top="1~5" Width="400~25" Height="22~67718"
                    Font.Charset="238" Font.Color="255" Font.Height="-16" Font.Name="Tahoma" Font.Style="3"
                    Color="65280" Frame.Typ="5" Frame.Width="0~5" Frame.Color="16711680"
                    HAlign="haBlock" VAlign="vaCenter" WordWrap="False" GapX="3~5" GapY="0"
                    DisplayFormat.FormatStr="#,##0.00" DisplayFormat.Kind="fkNumeric"
                    DataSetName="Faktura" DataField="Castka" Text="Řádek 1&#13;&#10;Řádek 2"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Height="18~89765" Left="1~5" Top="120" Width="500"
                    DataSet="frxFaktura" DataSetName="Faktura" RowCount="0" StartNewPage="True" Child="Child1">
      <TfrxLineView Name="Cara" Left="0" Top="18~5" Width="500" Height="0" Diagonal="False" Frame.Width="2"/>
      <TfrxShapeView Name="Kruh" Left="10" Top="0" Width="15~5" Height="15~5" Shape="skEllipse" Color="16777215"/>
    </TfrxMasterData>
    <TfrxGroupHeader Name="GroupHeader1" Height="20" Top="100" Condition="Faktura.&#34;Stredisko&#34;"/>
    <TfrxChild Name="Child1" Height="10" Top="150"/>
    <TfrxMasterData Name="MasterData2" Height="20" Top="200" RowCount="3" Visible="False"/>
  </TfrxReportPage>
</TfrxReport>
)";

class SeparatorTest : public ::testing::TestWithParam<char> {};

TEST_P(SeparatorTest, ReadsPagesBandsAndObjects)
{
    const ReportTemplate t = parseTemplate(withSeparator(invoiceTemplate, GetParam()), "Faktura.fr3");
    ASSERT_EQ(t.pages.size(), 1u);
    const ReportPage& page = t.pages[0];
    EXPECT_EQ(page.name, "Page1");
    EXPECT_DOUBLE_EQ(page.paperWidth, 148.5);
    EXPECT_DOUBLE_EQ(page.paperHeight, 210);
    EXPECT_DOUBLE_EQ(page.leftMargin, 12.5);
    EXPECT_DOUBLE_EQ(page.rightMargin, 7);
    EXPECT_DOUBLE_EQ(page.topMargin, 5.25);
    EXPECT_DOUBLE_EQ(page.bottomMargin, 8);

    ASSERT_EQ(page.bands.size(), 6u);
    EXPECT_EQ(page.bands[0].kind, BandKind::PageHeader);
    EXPECT_DOUBLE_EQ(page.bands[0].height, 30.236);
    EXPECT_DOUBLE_EQ(page.bands[0].top, 60.5);

    const ReportBand& title = page.bands[1];
    EXPECT_EQ(title.kind, BandKind::ReportTitle);
    EXPECT_DOUBLE_EQ(title.height, 45.35433);
    ASSERT_EQ(title.objects.size(), 1u);
    const auto* memo = std::get_if<MemoObject>(&title.objects[0]);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->name, "Titul");
    EXPECT_EQ(memo->box, (ObjectBox{3.7795, 1.5, 400.25, 22.67718}));
    EXPECT_EQ(memo->text, "Řádek 1\nŘádek 2");
    EXPECT_EQ(memo->dataSetName, "Faktura");
    EXPECT_EQ(memo->dataField, "Castka");
    EXPECT_EQ(memo->font, (ReportFont{"Tahoma", 16, true, true, false, false, Color{255, 0, 0}}));
    EXPECT_EQ(memo->fill, (Color{0, 255, 0}));
    EXPECT_EQ(memo->frame, (Frame{true, false, true, false, 0.5, Color{0, 0, 255}}));
    EXPECT_EQ(memo->hAlign, HAlign::Block);
    EXPECT_EQ(memo->vAlign, VAlign::Center);
    EXPECT_FALSE(memo->wordWrap);
    EXPECT_DOUBLE_EQ(memo->gapX, 3.5);
    EXPECT_DOUBLE_EQ(memo->gapY, 0);
    EXPECT_EQ(memo->displayFormat, (DisplayFormat{FormatKind::Numeric, "#,##0.00"}));

    const ReportBand& master = page.bands[2];
    EXPECT_EQ(master.kind, BandKind::MasterData);
    EXPECT_EQ(master.dataSetName, "Faktura");
    EXPECT_DOUBLE_EQ(master.left, 1.5);
    EXPECT_TRUE(master.startNewPage);
    EXPECT_EQ(master.child, "Child1");
    ASSERT_EQ(master.objects.size(), 2u);
    const auto* line = std::get_if<LineObject>(&master.objects[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->diagonal);
    EXPECT_DOUBLE_EQ(line->box.top, 18.5);
    EXPECT_DOUBLE_EQ(line->width, 2);
    const auto* shape = std::get_if<ShapeObject>(&master.objects[1]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shape, ShapeKind::Ellipse);
    EXPECT_EQ(shape->fill, (Color{255, 255, 255}));
    EXPECT_DOUBLE_EQ(shape->box.width, 15.5);

    EXPECT_EQ(page.bands[3].kind, BandKind::GroupHeader);
    EXPECT_EQ(page.bands[3].condition, "Faktura.\"Stredisko\"");
    EXPECT_EQ(page.bands[4].kind, BandKind::Child);
    EXPECT_EQ(page.bands[4].name, "Child1");
    EXPECT_EQ(page.bands[5].rowCount, 3);
    EXPECT_FALSE(page.bands[5].visible);
}

INSTANTIATE_TEST_SUITE_P(Separators, SeparatorTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

// One memo in a title band, with the given attributes.
ReportTemplate memoTemplate(const std::string& attributes)
{
    return parseTemplate(R"(<?xml version="1.0"?><TfrxReport><TfrxReportPage>
        <TfrxReportTitle Height="20"><TfrxMemoView Name="M" )" + attributes + R"(/></TfrxReportTitle>
        </TfrxReportPage></TfrxReport>)", "memo.fr3");
}

const MemoObject& onlyMemo(const ReportTemplate& t)
{
    return std::get<MemoObject>(t.pages.at(0).bands.at(0).objects.at(0));
}

TEST(TemplateLoaderTest, MemoDefaults)
{
    const MemoObject memo = onlyMemo(memoTemplate(R"(Text="x")"));
    EXPECT_EQ(memo.font, (ReportFont{"Arial", 13, false, false, false, false, Color{}}));
    EXPECT_EQ(memo.fill, std::nullopt);
    EXPECT_EQ(memo.frame, Frame{});
    EXPECT_EQ(memo.hAlign, HAlign::Left);
    EXPECT_EQ(memo.vAlign, VAlign::Top);
    EXPECT_TRUE(memo.wordWrap);
    EXPECT_TRUE(memo.allowExpressions);
    EXPECT_DOUBLE_EQ(memo.gapX, 2);
    EXPECT_DOUBLE_EQ(memo.gapY, 1);
    EXPECT_EQ(memo.displayFormat, DisplayFormat{});
}

struct SetCase {
    const char* attributes;
    ReportFont font;
    Frame frame;
};

class SetNotationTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetNotationTest, ReadsBitsAndNames)
{
    const MemoObject memo = onlyMemo(memoTemplate(GetParam().attributes));
    EXPECT_EQ(memo.font, GetParam().font);
    EXPECT_EQ(memo.frame, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Styles, SetNotationTest, ::testing::Values(
    SetCase{R"(Font.Style="12" Frame.Typ="15")", {"Arial", 13, false, false, true, true, {}}, {true, true, true, true, 1, {}}},
    SetCase{R"(Font.Style="[fsUnderline,fsStrikeOut]" Frame.Typ="[ftLeft,ftRight,ftTop,ftBottom]")",
            {"Arial", 13, false, false, true, true, {}}, {true, true, true, true, 1, {}}},
    SetCase{R"(Font.Style="[]" Frame.Typ="[ftBottom, ftRight]")", {}, {false, true, false, true, 1, {}}},
    SetCase{R"(Font.Style="[fsBold,fsShadow]" Frame.Typ="8")", {"Arial", 13, true, false, false, false, {}},
            {false, false, false, true, 1, {}}}));

struct ColorCase {
    const char* attributes;
    std::optional<Color> fill;
    Color font;
};

class ColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorTest, ReadsBgrNoneAndSystemColours)
{
    const MemoObject memo = onlyMemo(memoTemplate(GetParam().attributes));
    EXPECT_EQ(memo.fill, GetParam().fill);
    EXPECT_EQ(memo.font.color, GetParam().font);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorTest, ::testing::Values(
    // 0x00BBGGRR: 0x00C08040 is red 0x40, green 0x80, blue 0xC0.
    ColorCase{R"(Color="12615744" Font.Color="8421504")", Color{0x40, 0x80, 0xC0}, Color{0x80, 0x80, 0x80}},
    // clNone fills nothing and, as a font's colour, is black, as the designer prints it;
    // clWindowText (0xFF000008) is black.
    ColorCase{R"(Color="536870911" Font.Color="-16777208")", std::nullopt, Color{}},
    ColorCase{R"(Font.Color="536870911")", std::nullopt, Color{}},
    // System colours in the Windows defaults: clBtnFace (0xFF00000F) 240 240 240, clInfoBk
    // (0xFF000018) 255 255 225, the older clWindow (0x80000005) white and clHighlight
    // (0x8000000D) 0 120 215; beyond the table of indexes, and clDefault, no colour.
    ColorCase{R"(Color="-16777201")", Color{240, 240, 240}, Color{}},
    ColorCase{R"(Color="-16777192" Font.Color="-2147483635")", Color{255, 255, 225}, Color{0, 120, 215}},
    ColorCase{R"(Color="-2147483643")", Color{255, 255, 255}, Color{}},
    ColorCase{R"(Color="-16777185" Font.Color="536870912")", std::nullopt, Color{}},
    ColorCase{R"(Fill.BackColor="255")", Color{255, 0, 0}, Color{}},
    ColorCase{R"(Color="536870911" Fill.BackColor="255")", std::nullopt, Color{}}));

struct FrameCase {
    const char* attributes;
    Frame frame;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, ReadsSidesAndShadow)
{
    EXPECT_EQ(onlyMemo(memoTemplate(GetParam().attributes)).frame, GetParam().frame);
}

Frame sides(FrameLine left, FrameLine right, FrameLine top, FrameLine bottom)
{
    Frame frame{true, true, true, true, 2, Color{0, 0, 255}};
    frame.leftLine = left;
    frame.rightLine = right;
    frame.topLine = top;
    frame.bottomLine = bottom;
    return frame;
}

Frame shadow(double width, Color color)
{
    Frame frame;
    frame.dropShadow = true;
    frame.shadowWidth = width;
    frame.shadowColor = color;
    return frame;
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest, ::testing::Values(
    // Each side keeps only what it gives; the rest is the frame's.
    FrameCase{R"(Frame.Typ="15" Frame.Width="2" Frame.Color="16711680" Frame.LeftLine.Color="255"
                 Frame.RightLine.Style="fsDouble" Frame.TopLine.Width="0,5" Frame.BottomLine.Color="65280"
                 Frame.BottomLine.Style="fsDot" Frame.BottomLine.Width="3")",
              sides({Color{255, 0, 0}, {}, {}}, {{}, LineStyle::Double, {}}, {{}, {}, 0.5},
                    {Color{0, 255, 0}, LineStyle::Dot, 3})},
    // A side's colour that is no plain colour draws black.
    FrameCase{R"(Frame.Typ="15" Frame.Width="2" Frame.Color="16711680" Frame.TopLine.Color="-16777208")",
              sides({}, {}, {Color{}, {}, {}}, {})},
    FrameCase{R"(Frame.DropShadow="True")", shadow(4, Color{})},
    FrameCase{R"(Frame.DropShadow="True" Frame.ShadowWidth="6,5" Frame.ShadowColor="8421504")", shadow(6.5, Color{128, 128, 128})},
    FrameCase{R"(Frame.DropShadow="False" Frame.ShadowWidth="6")", [] {
                  Frame frame;
                  frame.shadowWidth = 6;
                  return frame;
              }()}));

struct FillCase {
    const char* attributes;
    std::optional<Color> fill;
    Hatch hatch;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, ReadsSolidAndHatchedFills)
{
    const MemoObject memo = onlyMemo(memoTemplate(GetParam().attributes));
    EXPECT_EQ(memo.fill, GetParam().fill);
    EXPECT_EQ(memo.hatch, GetParam().hatch);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillTest, ::testing::Values(
    FillCase{R"(Color="255" BrushStyle="bsSolid")", Color{255, 0, 0}, {}},
    FillCase{R"(Color="255" BrushStyle="bsClear")", std::nullopt, {}},
    // The older designer's hatch lines take the colour and fill nothing between them.
    FillCase{R"(Color="255" BrushStyle="bsHorizontal")", std::nullopt, {HatchStyle::Horizontal, Color{255, 0, 0}}},
    FillCase{R"(Color="255" BrushStyle="bsVertical")", std::nullopt, {HatchStyle::Vertical, Color{255, 0, 0}}},
    FillCase{R"(Color="255" BrushStyle="bsFDiagonal")", std::nullopt, {HatchStyle::ForwardDiagonal, Color{255, 0, 0}}},
    FillCase{R"(Color="255" BrushStyle="bsBDiagonal")", std::nullopt, {HatchStyle::BackwardDiagonal, Color{255, 0, 0}}},
    FillCase{R"(Color="255" BrushStyle="bsCross")", std::nullopt, {HatchStyle::Cross, Color{255, 0, 0}}},
    FillCase{R"(Color="255" BrushStyle="bsDiagCross")", std::nullopt, {HatchStyle::DiagonalCross, Color{255, 0, 0}}},
    FillCase{R"(Color="536870911" BrushStyle="bsCross")", std::nullopt, {}},
    // The newer fill: lines in its fore colour (black unless given) over its back colour.
    FillCase{R"(Fill.BackColor="65535" Fill.Style="bsCross" Fill.ForeColor="16711680")", Color{255, 255, 0},
             {HatchStyle::Cross, Color{0, 0, 255}}},
    FillCase{R"(Fill.Style="bsBDiagonal")", std::nullopt, {HatchStyle::BackwardDiagonal, Color{}}},
    FillCase{R"(Fill.BackColor="65535" Fill.Style="bsSolid")", Color{255, 255, 0}, {}}));

TEST(TemplateLoaderTest, ShapesAndPicturesKeepTheirHatchAndFrame)
{
    const ReportTemplate t = parseTemplate(R"(<?xml version="1.0"?><TfrxReport><TfrxReportPage>
        <TfrxReportTitle Height="20">
          <TfrxShapeView Shape="skEllipse" Color="255" BrushStyle="bsDiagCross" Frame.Width="2"/>
          <TfrxPictureView DataSetName="D" DataField="Obrazek" Frame.Typ="9" Frame.Color="255" Frame.DropShadow="True"/>
        </TfrxReportTitle></TfrxReportPage></TfrxReport>)", "objekty.fr3");
    const std::vector<ReportObject>& objects = t.pages.at(0).bands.at(0).objects;
    ASSERT_EQ(objects.size(), 2u);
    const ShapeObject& shape = std::get<ShapeObject>(objects[0]);
    EXPECT_EQ(shape.fill, std::nullopt);
    EXPECT_EQ(shape.hatch, (Hatch{HatchStyle::DiagonalCross, Color{255, 0, 0}}));
    EXPECT_DOUBLE_EQ(shape.penWidth, 2);
    Frame frame{true, false, false, true, 1, Color{255, 0, 0}};
    frame.dropShadow = true;
    EXPECT_EQ(std::get<PictureObject>(objects[1]).frame, frame);
}

TEST(TemplateLoaderTest, RotationTakesAnyAngle)
{
    for (const auto& [attribute, degrees] : std::vector<std::pair<const char*, int>>{
             {"0", 0}, {"45", 45}, {"90", 90}, {"270", 270}, {"-45", 315}, {"405", 45}, {"-360", 0}, {"359", 359}}) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(onlyMemo(memoTemplate(std::string("Rotation=\"") + attribute + "\"")).rotation, degrees);
    }
}

TEST(TemplateLoaderTest, NegativeAndPositiveFontHeightsArePixels)
{
    EXPECT_DOUBLE_EQ(onlyMemo(memoTemplate(R"(Font.Height="-11")")).font.pixelSize, 11);
    EXPECT_DOUBLE_EQ(onlyMemo(memoTemplate(R"(Font.Height="15")")).font.pixelSize, 15);
}

TEST(TemplateLoaderTest, TakesTextFromEitherAttribute)
{
    EXPECT_EQ(onlyMemo(memoTemplate(R"(Memo.UTF8W="Dobrý den")")).text, "Dobrý den");
    EXPECT_EQ(onlyMemo(memoTemplate(R"(Text="a&#13;b&#10;c&#13;&#10;d")")).text, "a\nb\nc\nd");
    EXPECT_FALSE(onlyMemo(memoTemplate(R"(AllowExpressions="False")")).allowExpressions);
}

TEST(TemplateLoaderTest, LandscapePaperIsWiderThanHigh)
{
    const ReportTemplate t = parseTemplate(R"(<TfrxReport>
        <TfrxReportPage PaperWidth="210" PaperHeight="297" Orientation="poLandscape"/>
        <TfrxReportPage PaperWidth="297" PaperHeight="210" Orientation="poLandscape"/></TfrxReport>)", "l.fr3");
    ASSERT_EQ(t.pages.size(), 2u);
    for (const ReportPage& page : t.pages) {
        EXPECT_DOUBLE_EQ(page.paperWidth, 297);
        EXPECT_DOUBLE_EQ(page.paperHeight, 210);
    }
}

TEST(TemplateLoaderTest, SkipsWhatItDoesNotDraw)
{
    const ReportTemplate t = parseTemplate(R"(<?xml version="1.0"?>
<TfrxReport>
  <TfrxDialogPage Name="Dialog1"><TfrxButtonControl Name="B"/></TfrxDialogPage>
  <TfrxReportPage Name="Page1">
    <TfrxColumnHeader Name="ColumnHeader1" Height="20"/>
    <TfrxMasterData Name="MasterData1" Height="20">
      <TfrxBarcodeView Name="Kod" Text="123" Visible="Nevim" Height="x"/>
      <TfrxChartView Name="Graf"/>
      <TfrxMemoView Name="Skryty" Visible="False" Text="x"/>
      <TfrxMemoView Name="Viditelny" Text="y"/>
      <TfrxPictureView Name="Prazdny"/>
      <TfrxPictureView Name="Metasoubor" Picture.PropData="09544D65746166696C6501000000"/>
      <TfrxPictureView Name="Rozbity" Picture.PropData="0A54JPXG"/>
      <TfrxPictureView Name="JmenoDelsiNezData" Picture.PropData="FF424D0A00"/>
      <TfrxSysMemoView Name="Datum" Text="[Date]"/>
    </TfrxMasterData>
  </TfrxReportPage>
  <TfrxReportPage Name="Page2"/>
</TfrxReport>)", "skip.fr3");
    ASSERT_EQ(t.pages.size(), 2u);
    ASSERT_EQ(t.pages[0].bands.size(), 2u);
    EXPECT_EQ(t.pages[0].bands[0].kind, BandKind::ColumnHeader);
    const std::vector<ReportObject>& objects = t.pages[0].bands[1].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(std::get<MemoObject>(objects[0]).name, "Viditelny");
    EXPECT_EQ(std::get<MemoObject>(objects[1]).text, "[Date]");
    EXPECT_TRUE(t.pages[1].bands.empty());
}

struct PictureCase {
    const char* label;
    const char* propData;
    std::string image;
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, FindsTheImageAfterTheClassName)
{
    const ReportTemplate t = parseTemplate(std::string(R"(<TfrxReport><TfrxReportPage><TfrxReportTitle Height="50">
        <TfrxPictureView Name="Logo" Left="1" Top="2" Width="30" Height="40" Center="True" Stretched="False" Picture.PropData=")")
        + GetParam().propData + R"("/></TfrxReportTitle></TfrxReportPage></TfrxReport>)", "p.fr3");
    const auto& picture = std::get<PictureObject>(t.pages.at(0).bands.at(0).objects.at(0));
    EXPECT_EQ(picture.image, GetParam().image);
    EXPECT_EQ(picture.box, (ObjectBox{1, 2, 30, 40}));
    EXPECT_TRUE(picture.center);
    EXPECT_FALSE(picture.stretched);
    EXPECT_TRUE(picture.keepAspectRatio);
}

INSTANTIATE_TEST_SUITE_P(Classes, PictureTest, ::testing::Values(
    // "TJPEGImage", a 32-bit length, then the JPEG file.
    PictureCase{"Jpeg", "0A544A504547496D61676506000000FFD8FFE00102", std::string("\xFF\xD8\xFF\xE0\x01\x02", 6)},
    // "TPngImage" and the PNG file right after it.
    PictureCase{"Png", "0954506E67496D61676589504E470D0A1A0A", "\x89PNG\r\n\x1A\n"},
    // "TBitmap", a length, then the BMP file.
    PictureCase{"Bitmap", "07544269746D617004000000424D0A00", std::string("BM\x0A\x00", 4)},
    // The property stream of designers 4 to 6: "Data", 0x0A, the value's length, then the
    // class name and the image as above.
    PictureCase{"StreamedBitmap", "04446174610A1000000007544269746D617004000000424D0A00", std::string("BM\x0A\x00", 4)},
    PictureCase{"StreamedPng", "04446174610A130000000A54504E474F626A65637489504E470D0A1A0A", "\x89PNG\r\n\x1A\n"},
    PictureCase{"StreamedDxPng", "04446174610A140000000B546478504E47496D61676589504E470D0A1A0A", "\x89PNG\r\n\x1A\n"},
    PictureCase{"StreamedJpeg", "04446174610A110000000A544A504547496D616765FFD8FFE00102", std::string("\xFF\xD8\xFF\xE0\x01\x02", 6)},
    // Bytes after the property's value (the end of the property list) are not the picture's.
    PictureCase{"StreamedWithListEnd", "04446174610A1000000007544269746D617004000000424D0A0000", std::string("BM\x0A\x00", 4)}),
    [](const auto& info) { return info.param.label; });

// A property stream gives a picture only where its lengths fit its bytes and it holds an
// image.
TEST(TemplateLoaderTest, PropertyStreamGivesAPictureOnlyWhereItFits)
{
    const struct {
        const char* label;
        const char* propData;
        bool picture;
    } rows[] = {
        {"value and bitmap that fit", "04446174610A1000000007544269746D617004000000424D0A00", true},
        {"value longer than the stream", "04446174610A1100000007544269746D617004000000424D0A00", false},
        {"bitmap longer than the value", "04446174610A1000000007544269746D617005000000424D0A00", false},
        {"huge value length", "04446174610AFFFFFFFF07544269746D617004000000424D0A00", false},
        {"cut in the value length", "04446174610A1000", false},
        {"class name longer than the value", "04446174610A02000000FF54", false},
        {"metafile", "04446174610A0E00000009544D65746166696C6501000000", false},
        {"no value", "04446174610A", false},
    };
    for (const auto& row : rows) {
        const ReportTemplate t = parseTemplate(std::string(R"(<TfrxReport><TfrxReportPage><TfrxReportTitle Height="50">
            <TfrxPictureView Name="Logo" Width="30" Height="40" Picture.PropData=")") + row.propData
                                                   + R"("/></TfrxReportTitle></TfrxReportPage></TfrxReport>)",
                                               "p.fr3");
        EXPECT_EQ(t.pages.at(0).bands.at(0).objects.size(), row.picture ? 1u : 0u) << row.label;
    }
}

// The bytes of a graphic column: the header of the host's database (1, 0x0100 and the length
// of the bitmap after it, little-endian) is taken only where its length is that of the bytes
// after it and they are a bitmap.
TEST(TemplateLoaderTest, GraphicColumnsWithTheHostsHeader)
{
    const std::string bitmap("BM\x0A\x00\x00\x00", 6);
    const struct {
        const char* label;
        std::string bytes;
        std::optional<std::string> image;
    } rows[] = {
        {"header", std::string("\x01\x00\x00\x01\x06\x00\x00\x00", 8) + bitmap, bitmap},
        {"longer than the bytes", std::string("\x01\x00\x00\x01\x07\x00\x00\x00", 8) + bitmap, std::nullopt},
        {"shorter than the bytes", std::string("\x01\x00\x00\x01\x05\x00\x00\x00", 8) + bitmap, std::nullopt},
        {"huge length", std::string("\x01\x00\x00\x01\xFF\xFF\xFF\xFF", 8) + bitmap, std::nullopt},
        {"cut in the length", std::string("\x01\x00\x00\x01\x06\x00", 6), std::nullopt},
        {"no bitmap after it", std::string("\x01\x00\x00\x01\x04\x00\x00\x00GIF8", 12), std::nullopt},
        {"bare file", bitmap, bitmap},
        {"property stream", std::string("\x04" "Data\x0A\x12\x00\x00\x00\x07" "TBitmap\x06\x00\x00\x00", 22) + bitmap, bitmap},
        {"property stream cut", std::string("\x04" "Data\x0A\x13\x00\x00\x00\x07" "TBitmap\x06\x00\x00\x00", 22) + bitmap, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(graphicImage(row.bytes), row.image) << row.label;
}

TEST(TemplateLoaderTest, ReadsLineSpacingAndStretchModes)
{
    const ReportTemplate t = parseTemplate(R"(<TfrxReport><TfrxReportPage><TfrxMasterData Height="50" Stretched="True">
        <TfrxMemoView Width="10" Height="10" LineSpacing="4,5" StretchMode="smMaxHeight" Text="a"/>
        <TfrxMemoView Width="10" Height="10" Text="b"/>
        <TfrxLineView Width="0" Height="10" StretchMode="smMaxHeight"/>
        <TfrxShapeView Width="10" Height="10" StretchMode="smActualHeight"/>
        </TfrxMasterData></TfrxReportPage></TfrxReport>)", "s.fr3");
    const std::vector<ReportObject>& objects = t.pages.at(0).bands.at(0).objects;
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(std::get<MemoObject>(objects[0]).lineSpacing, 4.5);
    EXPECT_EQ(std::get<MemoObject>(objects[0]).stretchMode, StretchMode::MaxHeight);
    EXPECT_EQ(std::get<MemoObject>(objects[1]).lineSpacing, std::nullopt);
    EXPECT_EQ(std::get<MemoObject>(objects[1]).stretchMode, StretchMode::None);
    EXPECT_EQ(std::get<LineObject>(objects[2]).stretchMode, StretchMode::MaxHeight);
    EXPECT_EQ(std::get<ShapeObject>(objects[3]).stretchMode, StretchMode::ActualHeight);
}

TEST(TemplateLoaderTest, MissingFileGivesEmptyTemplate)
{
    test_support::TempFolder folder;
    EXPECT_TRUE(loadTemplate((folder.path() / "Chybi.fr3").string()).pages.empty());
}

TEST(TemplateLoaderTest, ReadsDeclaredEncoding)
{
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "Stary.fr3").string();
    // "Příliš" in windows-1250.
    test_support::writeBytes(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?><TfrxReport><TfrxReportPage>"
                                   "<TfrxReportTitle Height=\"9\"><TfrxMemoView Text=\"P\xF8\xEDli\x9A\"/>"
                                   "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    EXPECT_EQ(onlyMemo(loadTemplate(path)).text, "Příliš");
}

// The texts of the memos of the first band.
std::vector<std::string> memoTexts(const ReportTemplate& t)
{
    std::vector<std::string> result;
    for (const ReportObject& object : t.pages.at(0).bands.at(0).objects)
        result.push_back(std::get<MemoObject>(object).text);
    return result;
}

struct TolerantCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> texts;
};

class TolerantReadingTest : public ::testing::TestWithParam<TolerantCase> {};

TEST_P(TolerantReadingTest, ReadsWhatTheDesignerWrites)
{
    EXPECT_EQ(memoTexts(parseTemplate(GetParam().bytes, "navrh.fr3")), GetParam().texts);
}

// A title band with memos of the texts, as written between the quotes.
std::string titleOf(std::initializer_list<std::string> texts)
{
    std::string memos;
    for (const std::string& text : texts)
        memos += "<TfrxMemoView Text=\"" + text + "\"/>";
    return "<TfrxReportPage><TfrxReportTitle Height=\"20\">" + memos + "</TfrxReportTitle></TfrxReportPage>";
}

INSTANTIATE_TEST_SUITE_P(Designer, TolerantReadingTest, ::testing::Values(
    // windows-1250 values in a file declared UTF-8 or not declared; UTF-8 values beside them
    // stay, also one whose UTF-8 bytes would be other letters in windows-1250.
    TolerantCase{"AnsiValues",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport PrintOptions.Printer=\"Tisk\xE1rna v kancel\xE1\xF8i\">"
                     + titleOf({"Tisk\xE1rna v kancel\xE1\xF8i", "Příliš žluťoučký", "\x8A\x9D\x8E"}) + "</TfrxReport>",
                 {"Tiskárna v kanceláři", "Příliš žluťoučký", "ŠťŽ"}},
    TolerantCase{"AnsiWithoutDeclaration", "<TfrxReport ReportOptions.Author=\"\xC8\xED\xBE" "ek\">" + titleOf({"\xE8\xE1st"}) + "</TfrxReport>",
                 {"část"}},
    TolerantCase{"AnsiText", "<TfrxReport>" + titleOf({"a"}) + "<Poznamka>Pozn\xE1mka</Poznamka></TfrxReport>", {"a"}},
    // A bare "&" is the character, also before a name that is no entity of XML's; references
    // to characters and to XML's entities stay references.
    TolerantCase{"BareAmpersand",
                 "<?xml version=\"1.0\"?><TfrxReport ReportOptions.Author=\"Help & Manual\">"
                     + titleOf({"Help & Manual", "R&D; &nbsp;", "&amp; &#38; &#x26; &lt;&gt;&quot;&apos; &", "&#13;&#10;x&", "&#;&#x;"})
                     + "</TfrxReport>",
                 {"Help & Manual", "R&D; &nbsp;", "& & & <>\"' &", "\nx&", "&#;&#x;"}},
    // What follows the report: the designer's settings; also after a report without content.
    TolerantCase{"SettingsAfterTheReport",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport>" + titleOf({"a"})
                     + "</TfrxReport>\r\n[frxDesigner]\r\nIniFile=C:\\Sestavy\\Formul\xE1\xF8.fr3\r\n<x & y\r\n",
                 {"a"}},
    TolerantCase{"CommentsAndCdataKeepTheirBytes",
                 "<TfrxReport><!-- & < --><TfrxReportPage><TfrxReportTitle Height=\"20\"><TfrxMemoView Text=\"a\"/>"
                 "<Poznamka><![CDATA[ & ]]></Poznamka></TfrxReportTitle></TfrxReportPage></TfrxReport>",
                 {"a"}}),
    [](const auto& info) { return info.param.label; });

// Bytes in windows-1250 in a file that declares that code page are read once, not twice.
TEST(TemplateLoaderTest, DeclaredCodePageIsNotReadAgain)
{
    const ReportTemplate t = parseTemplate("<?xml version=\"1.0\" encoding=\"windows-1250\"?><TfrxReport>"
                                               + titleOf({"\xE8\xE1st & cel\xE9"}) + "</TfrxReport>",
                                           "stary.fr3");
    EXPECT_EQ(memoTexts(t), (std::vector<std::string>{"část & celé"}));
}

// The files of a test's inherited templates by path; a path "!..." cannot be read.
TemplateFiles filesOf(std::map<std::string, std::string> files)
{
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        if (path.starts_with("sablony/nelze"))
            throw FileError("Soubor " + path + " nelze číst");
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(TemplateLoaderTest, InheritedTemplateChangesAndAddsToItsBases)
{
    const TemplateFiles files = filesOf({
        {"sablony/spolecne/Zaklad.fr3", R"(<TfrxReport Version="6.4.1">
            <Variables><item Name="Firma" Value="'Základ'"/><item Name="Rok" Value="2020"/></Variables>
            <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
              <TfrxReportTitle Name="ReportTitle1" Top="0" Height="40">
                <TfrxMemoView Name="Nadpis" Left="10" Top="5" Width="100" Height="20" Font.Height="-16" Text="Základ"/>
                <TfrxLineView Name="Cara" Left="0" Top="30" Width="300" Height="0"/>
              </TfrxReportTitle>
              <TfrxMasterData Name="MasterData1" Top="60" Height="20" DataSetName="Polozky"/>
            </TfrxReportPage></TfrxReport>)"},
        {"sablony/Stred.fr3", R"(<inherited ParentReport="spolecne\Zaklad.fr3">
            <TfrxReportPage Name="Page1" PaperWidth="148">
              <TfrxReportTitle Name="ReportTitle1">
                <TfrxMemoView Name="Nadpis" Text="Střed"/>
              </TfrxReportTitle></TfrxReportPage></inherited>)"},
    });
    const ReportTemplate t = parseTemplate(R"(<?xml version="1.0" encoding="utf-8"?>
        <inherited Version="6.4.1" ParentReport="Stred.fr3">
          <Variables><item Name="Rok" Value="2024"/><item Name="Mesic" Value="5"/></Variables>
          <TfrxReportPage Name="Page1">
            <TfrxReportTitle Name="ReportTitle1" Height="50">
              <TfrxMemoView Name="Nadpis" Left="40"/>
              <TfrxMemoView Name="Podpis" Left="200" Top="5" Width="50" Height="20" Text="Dítě"/>
            </TfrxReportTitle>
            <TfrxReportSummary Name="ReportSummary1" Top="100" Height="30"/>
          </TfrxReportPage></inherited>)",
                                           "sablony/Dite.fr3", files);
    ASSERT_EQ(t.pages.size(), 1u);
    const ReportPage& page = t.pages[0];
    EXPECT_DOUBLE_EQ(page.paperWidth, 148);
    EXPECT_DOUBLE_EQ(page.paperHeight, 297);
    ASSERT_EQ(page.bands.size(), 3u);
    EXPECT_EQ(page.bands[0].kind, BandKind::ReportTitle);
    EXPECT_DOUBLE_EQ(page.bands[0].height, 50);
    EXPECT_EQ(page.bands[1].dataSetName, "Polozky");
    EXPECT_EQ(page.bands[2].kind, BandKind::ReportSummary);
    const std::vector<ReportObject>& objects = page.bands[0].objects;
    ASSERT_EQ(objects.size(), 3u);
    const auto& title = std::get<MemoObject>(objects[0]);
    EXPECT_EQ(title.text, "Střed");
    EXPECT_EQ(title.box, (ObjectBox{40, 5, 100, 20}));
    EXPECT_DOUBLE_EQ(title.font.pixelSize, 16);
    EXPECT_EQ(std::get<LineObject>(objects[1]).name, "Cara");
    EXPECT_EQ(std::get<MemoObject>(objects[2]).text, "Dítě");
    ASSERT_EQ(t.variables.size(), 3u);
    EXPECT_EQ(t.variables[1].name, "Rok");
    EXPECT_EQ(t.variables[1].expression, "2024");
    EXPECT_EQ(t.variables[2].name, "Mesic");
}

// A base that cannot be had is the engine's error naming the template, never a hang.
TEST(TemplateLoaderTest, InheritedTemplateWithoutUsableBaseIsRefused)
{
    const auto inheriting = [](const std::string& parent) {
        return "<inherited ParentReport=\"" + parent + "\"><TfrxReportPage Name=\"Page1\"/></inherited>";
    };
    const TemplateFiles files = filesOf({
        {"sablony/Sam.fr3", inheriting("Sam.fr3")},
        {"sablony/A.fr3", inheriting("B.fr3")},
        {"sablony/B.fr3", inheriting("./A.fr3")},
        {"sablony/Dolu.fr3", inheriting("x/../Dolu.fr3")},
        {"sablony/Data.fr3", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>"},
        {"sablony/Vadna.fr3", "<TfrxReport><TfrxReportPage>"},
    });
    const struct {
        const char* label;
        std::string bytes;
        std::string reason;
    } rows[] = {
        {"missing", inheriting("Chybi.fr3"), "nadřazená šablona sablony/Chybi.fr3 neexistuje"},
        {"unreadable", inheriting("nelze.fr3"), "nadřazenou šablonu sablony/nelze.fr3 nelze přečíst: Soubor"},
        {"itself", inheriting("Sam.fr3"), "šablona sablony/Sam.fr3 dědí sama od sebe"},
        {"cycle", inheriting("A.fr3"), "šablona sablony/A.fr3 dědí sama od sebe"},
        {"through a folder", inheriting("Dolu.fr3"), "šablona sablony/Dolu.fr3 dědí sama od sebe"},
        {"no parent named", "<inherited><TfrxReportPage/></inherited>", "neuvádí nadřazenou šablonu"},
        {"base of another kind", inheriting("Data.fr3"), "soubor není šablona sestavy"},
        {"base not XML", inheriting("Vadna.fr3"), "Soubor sablony/Vadna.fr3 není platný XML dokument"},
    };
    for (const auto& row : rows) {
        try {
            parseTemplate(row.bytes, "sablony/Dite.fr3", files);
            ADD_FAILURE() << row.label << ": no error";
        } catch (const ReportError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("Šablonu sestavy sablony/Dite.fr3 nelze načíst: ")) << message;
            EXPECT_NE(message.find(row.reason), std::string::npos) << row.label << ": " << message;
        }
    }
}

// A chain that never ends: every folder below holds a template inheriting from the next one.
TEST(TemplateLoaderTest, EndlessInheritanceIsRefused)
{
    const TemplateFiles files = [](const std::string&) -> std::optional<std::string> {
        return R"(<inherited ParentReport="dal\Dite.fr3"/>)";
    };
    try {
        parseTemplate(R"(<inherited ParentReport="dal\Dite.fr3"/>)", "Dite.fr3", files);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_NE(std::string(error.what()).find("dědí přes příliš mnoho úrovní"), std::string::npos) << error.what();
    }
}

TEST(TemplateLoaderTest, InheritedTemplateReadsItsBaseBesideItOnDisk)
{
    test_support::TempFolder folder;
    test_support::writeBytes(folder.path() / "Zaklad.fr3",
                             "<TfrxReport><TfrxReportPage><TfrxReportTitle Name=\"T\" Height=\"9\">"
                             "<TfrxMemoView Name=\"M\" Text=\"z\xE1klad\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>"
                             "\r\n[frxDesigner]\r\n");
    test_support::writeBytes(folder.path() / "Dite.fr3", "<inherited ParentReport=\"Zaklad.fr3\"/>");
    EXPECT_EQ(onlyMemo(loadTemplate((folder.path() / "Dite.fr3").string())).text, "základ");
    // A base that is a folder cannot be read.
    std::filesystem::create_directory(folder.path() / "Slozka.fr3");
    test_support::writeBytes(folder.path() / "Jine.fr3", "<inherited ParentReport=\"Slozka.fr3\"/>");
    EXPECT_THROW(loadTemplate((folder.path() / "Jine.fr3").string()), ReportError);
}

struct DamageCase {
    const char* label;
    std::string bytes;
    // What the message says after "Šablonu sestavy <path> nelze načíst: ".
    std::string reason;
};

class DamagedTemplateTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTemplateTest, RaisesErrorNamingTheFile)
{
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "Vadny.fr3").string();
    test_support::writeBytes(path, GetParam().bytes);
    const std::string prefix = "Šablonu sestavy " + path + " nelze načíst: ";
    try {
        loadTemplate(path);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        const std::string message = error.what();
        ASSERT_TRUE(message.starts_with(prefix)) << message;
        EXPECT_NE(message.find(GetParam().reason, prefix.size()), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedTemplateTest, ::testing::Values(
    DamageCase{"Empty", "", "není platný XML dokument"},
    DamageCase{"Truncated", "<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage>", "není platný XML dokument"},
    DamageCase{"Binary", std::string("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8), "není platný XML dokument"},
    DamageCase{"OtherDocument", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>", "soubor není šablona sestavy"},
    DamageCase{"BadNumber",
               "<TfrxReport><TfrxReportPage><TfrxMasterData Name=\"MasterData1\" Height=\"1,2,3\"/></TfrxReportPage></TfrxReport>",
               "hodnota '1,2,3' atributu Height objektu MasterData1 není číslo"},
    DamageCase{"BadFlag",
               "<TfrxReport><TfrxReportPage><TfrxReportTitle><TfrxMemoView Name=\"M1\" WordWrap=\"Ano\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>",
               "hodnota 'Ano' atributu WordWrap objektu M1 není logická hodnota"},
    DamageCase{"BadColour",
               "<TfrxReport><TfrxReportPage><TfrxReportTitle><TfrxMemoView Name=\"M1\" Color=\"clRed\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>",
               "hodnota 'clRed' atributu Color objektu M1 není celé číslo"},
    DamageCase{"HugeRowCount",
               "<TfrxReport><TfrxReportPage><TfrxMasterData Name=\"MasterData1\" RowCount=\"4294967296\"/></TfrxReportPage></TfrxReport>",
               "hodnota '4294967296' atributu RowCount objektu MasterData1 je příliš velká"},
    // What the designer does not write stays refused.
    DamageCase{"TextBeforeTheReport", "Sestava<TfrxReport/>", "není platný XML dokument"},
    DamageCase{"UnquotedValue", "<TfrxReport Version=6/>", "není platný XML dokument: hodnota atributu není v uvozovkách"},
    DamageCase{"ControlCharacter", "<TfrxReport Version=\"\x01\"/>", "není platný XML dokument"},
    DamageCase{"AnsiInAName", "<TfrxReport Pozn\xE1mka=\"x\"/>", "není platný XML dokument"},
    DamageCase{"BadCharacterReference", "<TfrxReport Version=\"&#1;\"/>", "dokument obsahuje znak, který XML nepovoluje"},
    DamageCase{"ZeroPaper", "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"0\"/></TfrxReport>",
               "stránka Page1 nemá kladné rozměry"}),
    [](const auto& info) { return info.param.label; });

// Sides that no printer or PDF page takes: below 3 points or beyond 14,400 units of 75,000 points.
DamageCase paper(const char* label, const std::string& attributes)
{
    return {label, "<TfrxReport><TfrxReportPage Name=\"Page1\" " + attributes + "/></TfrxReport>",
            "stránka Page1 má rozměry, jaké nedovolí žádná tiskárna ani PDF"};
}

INSTANTIATE_TEST_SUITE_P(PaperSize, DamagedTemplateTest,
                         ::testing::Values(paper("HugeWidth", R"(PaperWidth="1e300")"),
                                           paper("TinyHeight", R"(PaperHeight="1e-300")"),
                                           paper("NarrowerThanThreePoints", R"(PaperWidth="1")"),
                                           paper("BeyondTheLargestUnit", R"(PaperHeight="3.82e8")"),
                                           paper("LandscapeHuge", R"(PaperWidth="1e300" Orientation="poLandscape")")),
                         [](const auto& info) { return info.param.label; });

TEST(TemplateLoaderTest, UnreadableFileRaisesError)
{
    test_support::TempFolder folder;
    // A folder of the template's name exists but cannot be read as a file.
    const std::filesystem::path path = folder.path() / "Slozka.fr3";
    std::filesystem::create_directory(path);
    EXPECT_THROW(loadTemplate(path.string()), ReportError);
}

} // namespace
