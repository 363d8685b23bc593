// Barcodes and check boxes of designer templates exported to PDF, read back by zbarimg from the
// page rendered by pdftoppm, and by their pixels.
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/PagePainter.h"
#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using namespace report_test;

// The readers of the symbols: zbarimg (zbar-tools); for PDF417 and Data Matrix, which zbar does
// not read, ZXing (python3-zxing-cpp) and libdmtx's dmtxread (dmtx-utils).
enum class Reader { Zbar, Zxing, Dmtx };

class ReportBarcodePdfTest : public DesignPdfTest {
protected:
    // The first sheet rendered at the resolution.
    Bitmap renderAt(const std::string& pdf, int dpi)
    {
        const std::string base = (folder.path() / "ostre").string();
        if (runAndWait({PDFTOPPM, "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, base}) != 0)
            throw std::runtime_error("pdftoppm failed");
        return Bitmap(test_support::readBytes(base + ".ppm"));
    }

    // What the reader finds on the first sheet rendered at 200 dpi, as "SYMBOLOGY:data",
    // sorted.
    std::vector<std::string> scan(const std::string& pdf, Reader reader = Reader::Zbar)
    {
        const std::string base = (folder.path() / "sken").string();
        if (runAndWait({PDFTOPPM, "-r", "200", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, base}) != 0)
            throw std::runtime_error("pdftoppm failed");
        const std::string out = (folder.path() / "sken.txt").string();
        // zbarimg ends with 4 when it finds no symbol.
        std::vector<std::string> command = {"sh", "-c", "\"$@\" > \"$0\"; true", out};
        if (reader == Reader::Zbar) {
            command.insert(command.end(), {ZBARIMG, "-q", base + ".png"});
        } else if (reader == Reader::Dmtx) {
            command[2] = "printf DataMatrix: > \"$0\"; \"$@\" >> \"$0\"";
            command.insert(command.end(), {DMTXREAD, "-n", base + ".png"});
        } else {
            command.insert(command.end(),
                           {"/usr/bin/python3", "-c",
                            "import sys, zxingcpp, PIL.Image\n"
                            "for r in zxingcpp.read_barcodes(PIL.Image.open(sys.argv[1])):\n"
                            "    print(r.format.name + ':' + r.text)",
                            base + ".png"});
        }
        runAndWait(command);
        std::vector<std::string> result;
        std::istringstream in(test_support::readBytes(out));
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        std::ranges::sort(result);
        return result;
    }
};

// One symbol of each family: the designer's object and BarType, its attributes, the data and
// what a reader finds (the check characters the standards add included).
struct Symbology {
    const char* view;
    const char* barType;
    const char* attributes;
    const char* data;
    const char* read;
    Reader reader = Reader::Zbar;
};

std::string symbolTemplate(const Symbology& s, int rotation)
{
    const bool twoDimensional = std::string(s.view) == "TfrxBarcode2DView";
    int width = twoDimensional ? 150 : 300;
    int height = twoDimensional ? 150 : 80;
    if (std::string(s.barType) == "bcCodePDF417") {
        width = 300;
        height = 120;
    }
    if (rotation == 90 || rotation == 270)
        std::swap(width, height);
    return std::string("<TfrxReportTitle Height=\"400\"><") + s.view + " Left=\"60\" Top=\"60\" Width=\""
        + std::to_string(width) + "\" Height=\"" + std::to_string(height) + "\" BarType=\"" + s.barType
        + "\" Rotation=\"" + std::to_string(rotation) + "\" Zoom=\"2\" Text=\"" + s.data + "\" " + s.attributes
        + "/></TfrxReportTitle>";
}

class BarcodeSymbologyTest : public ReportBarcodePdfTest,
                             public ::testing::WithParamInterface<std::tuple<Symbology, int>> {};

TEST_P(BarcodeSymbologyTest, ReaderFindsTheSymbologyAndTheData)
{
    const auto& [symbology, rotation] = GetParam();
    const std::string pdf = exportPage(symbolTemplate(symbology, rotation), 160, 160);
    EXPECT_EQ(scan(pdf, symbology.reader), std::vector<std::string>{symbology.read})
        << symbolTemplate(symbology, rotation);
}

// clang-format off
const Symbology symbologies[] = {
    {"TfrxBarCodeView", "bcCode128", "", "Faktura 2024/17", "CODE-128:Faktura 2024/17"},
    {"TfrxBarCodeView", "bcCode128B", "", "abc-123", "CODE-128:abc-123"},
    {"TfrxBarCodeView", "bcCode128C", "", "20240117", "CODE-128:20240117"},
    // The check digit of 1234567 by the standard's weights 3 and 1 from the right is 0.
    {"TfrxBarCodeView", "bcCode_2_5_interleaved", "", "1234567", "I2/5:12345670"},
    {"TfrxBarCodeView", "bcCode_2_5_interleaved", "CalcCheckSum=\"False\"", "12345678", "I2/5:12345678"},
    {"TfrxBarCodeView", "bcCodeEAN13", "", "590123412345", "EAN-13:5901234123457"},
    {"TfrxBarCodeView", "bcCodeEAN13", "", "5901234123457", "EAN-13:5901234123457"},
    {"TfrxBarCodeView", "bcCodeEAN8", "", "9638507", "EAN-8:96385074"},
    // CODE39 sums to 75, 75 mod 43 = 32: the check character W.
    {"TfrxBarCodeView", "bcCode39", "", "CODE39", "CODE-39:CODE39W"},
    {"TfrxBarCodeView", "bcCode39", "CalcCheckSum=\"False\"", "KOD-39", "CODE-39:KOD-39"},
    {"TfrxBarCodeView", "bcCode93", "", "KOD93", "CODE-93:KOD93"},
    {"TfrxBarCodeView", "bcCodeCodabar", "CalcCheckSum=\"False\"", "A40156B", "Codabar:A40156B"},
    {"TfrxBarcode2DView", "bcCodeQR", "BarProperties.ErrorLevels=\"ecH\"",
     "SPD*1.0*ACC:CZ5855000000001265098001*AM:480.50*CC:CZK*MSG:Platba", "QR-Code:SPD*1.0*ACC:CZ5855000000001265098001*AM:480.50*CC:CZK*MSG:Platba"},
    {"TfrxBarcode2DView", "bcCodePDF417", "", "Daňový doklad 2024", "PDF417:Daňový doklad 2024", Reader::Zxing},
    {"TfrxBarcode2DView", "bcCodeDataMatrix", "", "DM 0123456789", "DataMatrix:DM 0123456789", Reader::Dmtx},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeSymbologyTest,
                         ::testing::Combine(::testing::ValuesIn(symbologies), ::testing::Values(0, 90, 180, 270)));

} // namespace

namespace {

// The width in pixels of the run of dark pixels on the row from x to the right.
int darkRun(const Bitmap& ppm, int x, int y)
{
    int end = x;
    while (dark(ppm.at(end, y)))
        ++end;
    return end - x;
}

// The pixels from the first to the last dark one on the row within [from, to).
int darkExtent(const Bitmap& ppm, int y, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x)
        if (dark(ppm.at(x, y))) {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(ReportBarcodePdfTest, DataComesFromTheExpressionOrTheColumnOfEachRow)
{
    table({{{"Kod", FieldType::String, 20}, {"Platba", FieldType::String, 80}},
           {{Variant("RADEK-1"), Variant("SPD*1.0*AM:100.00*MSG:Prvni")},
            {Variant("RADEK-2"), Variant("SPD*1.0*AM:250.50*MSG:Druha")}}});
    const std::string pdf = exportPage(R"(<TfrxMasterData Height="200" DataSetName="D" RowCount="0">
        <TfrxBarCodeView Left="20" Top="20" Width="260" Height="60" BarType="bcCode128" Zoom="2"
                         DataSetName="D" DataField="Kod" Text="12345678"/>
        <TfrxBarcode2DView Left="380" Top="20" Width="150" Height="150" BarType="bcCodeQR"
                           Expression="&lt;D.&#34;Platba&#34;&gt;" Text="12345678"/>
        </TfrxMasterData>)",
                                       160, 160);
    EXPECT_EQ(scan(pdf),
              (std::vector<std::string>{"CODE-128:RADEK-1", "CODE-128:RADEK-2", "QR-Code:SPD*1.0*AM:100.00*MSG:Prvni",
                                        "QR-Code:SPD*1.0*AM:250.50*MSG:Druha"}));
}

TEST_F(ReportBarcodePdfTest, TextUnderTheBarsInTheFontUnlessHidden)
{
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="300">
        <TfrxBarCodeView Left="40" Top="20" Width="300" Height="80" BarType="bcCode128" Zoom="2" Text="[1+2]ABC"
                         Font.Name="Arial" Font.Height="-16"/>
        <TfrxBarCodeView Left="40" Top="150" Width="300" Height="80" BarType="bcCode128" Zoom="2" Text="SKRYTO"
                         ShowText="False"/>
        </TfrxReportTitle>)");
    const std::vector<std::vector<Word>> w = words(pdf);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].size(), 1u);
    EXPECT_EQ(w[0][0].text, "3ABC");
    // Below the bars and within the object's 100 px (75 pt), in a 16 px (12 pt) font.
    const double pt = 72.0 / 96;
    EXPECT_GT(w[0][0].yMin, 60 * pt);
    EXPECT_LT(w[0][0].yMax, 102 * pt);
    EXPECT_NEAR(w[0][0].yMax - w[0][0].yMin, 16 * pt, 4);
    EXPECT_EQ(scan(pdf), (std::vector<std::string>{"CODE-128:3ABC", "CODE-128:SKRYTO"}));
}

TEST_F(ReportBarcodePdfTest, ModulesAreZoomPixelsWideOrStretchedToTheBox)
{
    // Code 128 of six characters of set B: start, six characters and the check character of
    // 11 modules each, and the stop of 13: 101 modules.
    struct Case {
        const char* attributes;
        int width;
    };
    for (const Case& c :
         {Case{"Zoom=\"1\"", 101}, Case{"Zoom=\"3\"", 303}, Case{"Zoom=\"1\" AutoSize=\"False\"", 400}}) {
        const std::string pdf = exportPage(std::string(R"(<TfrxReportTitle Height="300">
            <TfrxBarCodeView Left="20" Top="20" Width="400" Height="60" BarType="bcCode128" ShowText="False"
                             Text="abcdef" )") + c.attributes
                                               + "/></TfrxReportTitle>",
                                           160, 100);
        const Bitmap ppm = render(pdf);
        EXPECT_NEAR(darkExtent(ppm, 50, 0, 600), c.width, 2) << c.attributes;
        EXPECT_EQ(darkExtent(ppm, 85, 0, 600), 0) << c.attributes;
    }
}

TEST_F(ReportBarcodePdfTest, BarsInTheirColourOnTheFill)
{
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="300">
        <TfrxBarCodeView Left="20" Top="20" Width="300" Height="60" BarType="bcCode128" Zoom="3" ShowText="False"
                         Text="IIII" ColorBar="255" Color="65535" Frame.Typ="15" Frame.Color="16711680" Frame.Width="2"/>
        </TfrxReportTitle>)");
    const Bitmap ppm = render(pdf);
    // The start character of set B begins with a bar of two modules, then a space of one.
    EXPECT_TRUE(near(ppm, 22, 50, red));
    EXPECT_TRUE(near(ppm, 27, 50, {255, 255, 0}));
    EXPECT_TRUE(near(ppm, 300, 50, {255, 255, 0}));
    EXPECT_TRUE(near(ppm, 20, 79, blue, 40));
    EXPECT_EQ(scan(pdf), std::vector<std::string>{"CODE-128:IIII"});
}

TEST_F(ReportBarcodePdfTest, DataThatCannotBeEncodedIsNotedInTheBox)
{
    table({{{"Kod", FieldType::String, 20}}, {{Variant("12A")}, {Variant("")}}});
    const std::string pdf = exportPage(R"(<TfrxMasterData Height="120" DataSetName="D" RowCount="0">
        <TfrxBarCodeView Left="20" Top="20" Width="300" Height="80" BarType="bcCodeEAN13" DataSetName="D"
                         DataField="Kod"/>
        <TfrxBarcode2DView Left="360" Top="20" Width="200" Height="80" BarType="bcCodeDataMatrix"
                           BarProperties.SymbolSize="ds10x10" Expression="&lt;D.&#34;Kod&#34;&gt; + 'delsi nez deset'"/>
        </TfrxMasterData>)",
                                       160, 100);
    // The first row's two symbols and the second's Data Matrix, whose data do not fit ten by
    // ten modules; the empty EAN-13 prints nothing.
    const std::vector<std::vector<Word>> w = words(pdf);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(std::ranges::count(w[0], std::string("Chybný"), &Word::text), 3);
    EXPECT_EQ(scan(pdf), std::vector<std::string>{});
}

TEST_F(ReportBarcodePdfTest, TwoDimensionalSettingsChooseTheSymbolSize)
{
    // 44 bytes: QR Code version 3 (29 modules) at level L, version 5 (37 modules) at level H.
    const std::string data = "Zaplaceno: faktura jedna, dva, tri a ctyri.";
    for (const auto& [level, modules] : {std::pair{"ecL", 29}, std::pair{"ecH", 37}}) {
        const std::string pdf = exportPage(R"(<TfrxReportTitle Height="300">
            <TfrxBarcode2DView Left="60" Top="60" Width="150" Height="150" BarType="bcCodeQR"
                               BarProperties.ErrorLevels=")"
                                           + std::string(level) + "\" Text=\"" + data + "\"/></TfrxReportTitle>");
        // At 300 dpi the symbol's 150 pixels are 468.75; the finder pattern's top edge is seven
        // modules of them.
        const Bitmap ppm = renderAt(pdf, 300);
        EXPECT_NEAR(7.0 * 468.75 / darkRun(ppm, 188, 190), modules, 1) << level;
        EXPECT_EQ(scan(pdf), std::vector<std::string>{"QR-Code:" + data}) << level;
    }
    // A Data Matrix of 32 by 32 modules: its top edge alternates, 16 dark modules.
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="300">
        <TfrxBarcode2DView Left="60" Top="60" Width="160" Height="160" BarType="bcCodeDataMatrix"
                           BarProperties.SymbolSize="ds32x32" Text="DM"/></TfrxReportTitle>)");
    const Bitmap ppm = render(pdf);
    int runs = 0;
    for (int x = 60; x < 220; ++x)
        runs += dark(ppm.at(x, 61)) && !dark(ppm.at(x - 1, 61));
    EXPECT_EQ(runs, 16);
}

TEST_F(ReportBarcodePdfTest, PrinterTakesBarcodesAndCheckBoxes)
{
    const ReportTemplate t = parseTemplate(R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100"
        LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0"><TfrxReportTitle Height="300">
          <TfrxBarcode2DView Left="20" Top="20" Width="120" Height="120" BarType="bcCodeQR" Text="Tiskárna"/>
          <TfrxBarCodeView Left="20" Top="180" Width="300" Height="60" BarType="bcCodeEAN8" Text="9638507" Zoom="2"/>
          <TfrxCheckBoxView Left="200" Top="20" Width="40" Height="40" CheckStyle="csPlus" CheckColor="255"/>
        </TfrxReportTitle></TfrxReportPage></TfrxReport>)",
                                           "tisk.fr3");
    const std::string pdf = (folder.path() / "tisk.pdf").string();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setFullPage(true);
        const PreparedReport report = layoutReport(t, links, DateTime());
        paintPages(printer, report, 0, 0);
    }
    EXPECT_EQ(scan(pdf), (std::vector<std::string>{"EAN-8:96385074", "QR-Code:Tiskárna"}));
    const Bitmap ppm = render(pdf);
    EXPECT_TRUE(near(ppm, 220, 40, red));
    EXPECT_TRUE(near(ppm, 210, 30, white));
}

// A check box's style and what a point of its 40 by 40 box at (20, 20) shows.
struct CheckCase {
    const char* attributes;
    std::vector<std::pair<int, int>> inked;
    std::vector<std::pair<int, int>> blank;
};

// Red, or partly red where a thin line covers the pixel in part.
bool reddish(Pixel p)
{
    return p.red > 200 && p.green < 225 && std::abs(p.green - p.blue) < 30;
}

class CheckBoxStyleTest : public ReportBarcodePdfTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBoxStyleTest, MarkDrawnInItsColour)
{
    table({{{"Hotovo", FieldType::Boolean}}, {{Variant(true)}}});
    const std::string pdf = exportPage(std::string(R"(<TfrxReportTitle Height="100">
        <TfrxCheckBoxView Left="20" Top="20" Width="40" Height="40" CheckColor="255" Frame.Typ="15" )")
                                       + GetParam().attributes + "/></TfrxReportTitle>");
    const Bitmap ppm = render(pdf);
    for (const auto& [x, y] : GetParam().inked)
        EXPECT_TRUE(reddish(ppm.at(x, y))) << GetParam().attributes << " (" << x << ", " << y << ")";
    for (const auto& [x, y] : GetParam().blank)
        EXPECT_TRUE(near(ppm, x, y, white, 30)) << GetParam().attributes;
    // The frame in black.
    EXPECT_TRUE(dark(ppm.at(20, 40))) << GetParam().attributes;
}

// The marks keep a fifth of the side (8 px) from the edges: a cross from (28, 28) to (52, 52),
// a tick down to (37.6, 52) and up to (52, 28).
INSTANTIATE_TEST_SUITE_P(
    Styles, CheckBoxStyleTest,
    ::testing::Values(
        CheckCase{"", {{40, 40}, {30, 30}, {50, 30}}, {{40, 29}, {29, 40}, {23, 23}}},
        CheckCase{"CheckStyle=\"csLineCross\"", {{40, 40}, {23, 23}, {57, 23}}, {{40, 30}, {30, 40}}},
        CheckCase{"CheckStyle=\"csPlus\"", {{40, 40}, {40, 30}, {30, 40}}, {{30, 30}, {50, 50}}},
        CheckCase{"CheckStyle=\"csCheck\"", {{45, 40}, {38, 50}}, {{30, 30}, {40, 29}, {50, 50}}},
        CheckCase{"Checked=\"False\"", {}, {{40, 40}, {30, 30}, {40, 30}}},
        CheckCase{"Checked=\"False\" UncheckStyle=\"usMinus\"", {{40, 40}, {30, 40}}, {{40, 30}, {30, 30}}},
        CheckCase{"Checked=\"False\" UncheckStyle=\"usCross\"", {{40, 40}, {30, 30}}, {{40, 29}}},
        CheckCase{"Checked=\"False\" Expression=\"&lt;D.&#34;Hotovo&#34;&gt;\"", {{40, 40}}, {{40, 29}}},
        CheckCase{"Expression=\"1 &gt; 2\" UncheckStyle=\"usMinus\"", {{30, 40}}, {{40, 30}}},
        CheckCase{
            "Checked=\"False\" DataSetName=\"D\" DataField=\"Hotovo\" CheckStyle=\"csPlus\"", {{40, 30}}, {{30, 30}}}));

} // namespace

namespace {

// The designer's further symbologies with data their standards take: each prints its symbol,
// none the note that the data cannot be encoded.
TEST_F(ReportBarcodePdfTest, EverySymbologyPrintsDataOfItsStandard)
{
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> symbols = {
        {"bcCode_2_5_industrial", "123456"}, {"bcCode_2_5_matrix", "123456"}, {"bcCodeITF14", "1540014128876"},
        {"bcCode39Extended", "abc"}, {"bcCode93Extended", "abc"}, {"bcCode128A", "ABC"},
        {"bcCodeEAN128", "(01)05901234123457"}, {"bcCodeMSI", "1234"}, {"bcCodePostNet", "12345"},
        {"bcCodeUPC_A", "01234567890"}, {"bcCodeUPC_E0", "123456"}, {"bcCodeUPC_E1", "123456"},
        {"bcCodeUPC_Supp2", "12"}, {"bcCodeUPC_Supp5", "12345"}, {"bcCodeUSPSIntelligentMail", "01234567094987654321"},
        {"bcCodePharmacode", "1234"}, {"bcDeutscheIdentcode", "12345678901"}, {"bcDeutscheLeitcode", "1234567890123"},
        {"bcCodePlessey", "12AB"}, {"bcGS1DataMatrix", "(01)05901234123457"}, {"bcCodeAztec", "Aztec"},
        {"bcCodeMaxiCode", "Maxi kód"},
    };
    // clang-format on
    for (const auto& [barType, data] : symbols) {
        const std::string view = barType == "bcGS1DataMatrix" || barType == "bcCodeAztec" || barType == "bcCodeMaxiCode"
            ? "TfrxBarcode2DView"
            : "TfrxBarCodeView";
        const std::string pdf =
            exportPage("<TfrxReportTitle Height=\"300\"><" + view
                       + " Left=\"20\" Top=\"20\" Width=\"200\" Height=\"100\" ShowText=\"False\" BarType=\"" + barType
                       + "\" Text=\"" + data + "\"/></TfrxReportTitle>");
        const std::vector<std::vector<Word>> w = words(pdf);
        ASSERT_EQ(w.size(), 1u) << barType;
        EXPECT_TRUE(w[0].empty()) << barType << ": " << (w[0].empty() ? "" : w[0][0].text);
        EXPECT_GT(count(render(pdf), 20, 20, 220, 120, dark), 200) << barType;
    }
}

} // namespace
