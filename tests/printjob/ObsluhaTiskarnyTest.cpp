#include "printjob/ObsluhaTiskarny.h"

#include "platform/format/ConvertError.h"
#include "platform/printer/RecordingPrinterSystem.h"
#include "platform/text/Text.h"
#include "printjob/TiskSymbolu.h"
#include "tests/printjob/Transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace lentor;
using platform::PrinterEvent;
using platform::RecordingPrinterSystem;
using printjob_test::transcript;

namespace {

// The printer device on recorded printers "Alfa" and "Beta" (the default), at a resolution.
class DeviceTest : public ::testing::Test {
protected:
    explicit DeviceTest(int dpi = 600, platform::Rect clip = {0, 0, 4800, 6600})
        : printers_({{"Alfa", "Beta"}, 1, dpi, dpi, clip})
    {
    }

    // The events after the document was begun and its first font selected.
    std::vector<std::string> afterStart() const
    {
        std::vector<std::string> lines = transcript(printers_.events());
        const auto begin = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 'B'; });
        EXPECT_NE(begin, lines.end());
        EXPECT_TRUE(begin + 1 < lines.end() && (begin + 1)->starts_with("F "));
        lines.erase(lines.begin(), std::min(begin + 2, lines.end()));
        return lines;
    }

    RecordingPrinterSystem printers_;
    const platform::ScopedPrinterSystem installed_{printers_};
};

struct StyleCase {
    const char* label;
    int dpi;
    TTypPisma style;
    platform::LogFont font; // the fields the style sets
    int cell;
};

void PrintTo(const StyleCase& row, std::ostream* out) { *out << row.label; }

platform::LogFont courier(int height, int width, int weight = 0, int italic = 0, int underline = 0)
{
    platform::LogFont font;
    font.lfFaceName = u"Courier";
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = weight;
    font.lfItalic = static_cast<std::uint8_t>(italic);
    font.lfUnderline = static_cast<std::uint8_t>(underline);
    font.lfOutPrecision = 7;
    font.lfCharSet = 1;
    font.lfPitchAndFamily = 0x31;
    return font;
}

class StyleTest : public ::testing::TestWithParam<StyleCase> {};

// The style's font: line height R × 12 div 72, glyph width round(R × 0.95) div D; texts start
// at the margin R div 8 and advance by R div D per character.
TEST_P(StyleTest, FontAndCellFollowTheResolution)
{
    const StyleCase& row = GetParam();
    RecordingPrinterSystem printers({{"Alfa"}, 0, row.dpi, row.dpi, {0, 0, 4800, 6600}});
    const platform::ScopedPrinterSystem installed(printers);
    TObsluhaTiskarny device("1", "tisk.txt");
    device.ZacatekTisku();
    if (row.style != tpNormalni)
        device.NastavStyl(row.style);
    device.TiskTextu("AB");
    device.TiskTextu("č");
    device.TiskTextu("");
    device.TiskTextu("D");

    const int margin = row.dpi / 8;
    const std::vector<PrinterEvent>& events = printers.events();
    ASSERT_GE(events.size(), 4u);
    const std::vector<PrinterEvent> texts(events.end() - 3, events.end());
    EXPECT_EQ(events[events.size() - 4], PrinterEvent::setFont(row.font));
    EXPECT_EQ(texts, (std::vector<PrinterEvent>{PrinterEvent::textOut({margin, margin}, "AB"),
                                                PrinterEvent::textOut({margin + 2 * row.cell, margin}, "č"),
                                                PrinterEvent::textOut({margin + 3 * row.cell, margin}, "D")}));
    EXPECT_EQ(device.GetVyskaPisma(), row.font.lfHeight);
}

INSTANTIATE_TEST_SUITE_P(Rows, StyleTest, ::testing::Values(
    StyleCase{"Normal600", 600, tpNormalni, courier(100, 57), 60},
    StyleCase{"Elite600", 600, tpElite, courier(100, 47), 50},
    StyleCase{"Condensed600", 600, tpCondensed, courier(100, 33), 35},
    StyleCase{"Bold600", 600, tpTucne, courier(100, 57, 700), 60},
    StyleCase{"Wide600", 600, tpSiroke, courier(100, 71), 75},
    StyleCase{"Italic600", 600, tpKurziva, courier(100, 57, 0, 1), 60},
    StyleCase{"Underlined600", 600, tpPodtrzene, courier(100, 57, 0, 0, 1), 60},
    StyleCase{"Normal300", 300, tpNormalni, courier(50, 28), 30},
    StyleCase{"Elite300", 300, tpElite, courier(50, 23), 25},
    StyleCase{"Condensed300", 300, tpCondensed, courier(50, 16), 17},
    StyleCase{"Bold300", 300, tpTucne, courier(50, 28, 700), 30},
    StyleCase{"Wide300", 300, tpSiroke, courier(50, 35), 37},
    // 250 × 0.95 = 237.5 goes to the even 238: 238 div 17 = 14 (237 would give 13).
    StyleCase{"HalfGoesToEven250", 250, tpCondensed, courier(41, 14), 14}),
    [](const auto& info) { return std::string(info.param.label); });

struct ToggleCase {
    const char* label;
    std::vector<TTypPisma> marks;
    std::string font; // of the last selection
};

void PrintTo(const ToggleCase& row, std::ostream* out) { *out << row.label; }

class ToggleTest : public DeviceTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, RepeatingAStyleSwitchesItOff)
{
    TObsluhaTiskarny device("2", "tisk.txt");
    device.ZacatekTisku();
    for (const TTypPisma mark : GetParam().marks)
        device.NastavStyl(mark);
    const std::vector<std::string> lines = afterStart();
    ASSERT_EQ(lines.size(), GetParam().marks.size());
    EXPECT_EQ(lines.back(), GetParam().font);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToggleTest, ::testing::Values(
    ToggleCase{"BoldTwiceIsNormal", {tpTucne, tpTucne}, "F 100x57"},
    ToggleCase{"UnderlineReplacesBold", {tpTucne, tpPodtrzene}, "F 100x57 underline"},
    ToggleCase{"SecondUnderlineIsNormal", {tpTucne, tpPodtrzene, tpPodtrzene}, "F 100x57"},
    ToggleCase{"NormalAfterBoldHasNormalWeight", {tpTucne, tpNormalni}, "F 100x57"},
    ToggleCase{"CondensedTwiceIsNormal", {tpCondensed, tpCondensed}, "F 100x57"},
    ToggleCase{"EliteThenWide", {tpElite, tpSiroke}, "F 100x71"},
    ToggleCase{"BoldAgainAfterNormal", {tpTucne, tpTucne, tpTucne}, "F 100x57 bold"}),
    [](const auto& info) { return std::string(info.param.label); });

struct SymbolCase {
    const char* label;
    int dpi;
    TTypPisma style;
    TTypGrafickehoSymbolu symbol;
    std::vector<std::string> drawn; // "|" text or lines
    int advance;                    // of the position
};

void PrintTo(const SymbolCase& row, std::ostream* out) { *out << row.label; }

class SymbolTest : public ::testing::TestWithParam<SymbolCase> {};

// At 600 units per inch in tpNormalni the cell at (75, 75) is (75, 75)-(135, 175): centre
// (105, 125), top (105, 75), bottom (105, 175), left (75, 125), right (135, 125).
TEST_P(SymbolTest, DrawsTheSegmentsOfItsCell)
{
    const SymbolCase& row = GetParam();
    RecordingPrinterSystem printers({{"Alfa"}, 0, row.dpi, row.dpi, {0, 0, 4800, 6600}});
    const platform::ScopedPrinterSystem installed(printers);
    TObsluhaTiskarny device("1", "tisk.txt");
    device.ZacatekTisku();
    if (row.style != tpNormalni)
        device.NastavStyl(row.style);
    TiskSymbolu symbols(device);
    const std::size_t before = printers.events().size();
    symbols.Tisk(row.symbol);
    device.TiskTextu("X");

    std::vector<std::string> lines = transcript(printers.events());
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> expected = row.drawn;
    const int margin = row.dpi / 8;
    expected.push_back("T " + std::to_string(margin + row.advance) + "," + std::to_string(margin) + " X");
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SymbolTest, ::testing::Values(
    SymbolCase{"Bar", 600, tpNormalni, gs124, {"T 75,75 |"}, 60},
    SymbolCase{"TopLeft", 600, tpNormalni, gs218, {"L 105,125-135,125", "L 105,175-105,125"}, 60},
    SymbolCase{"TopTee", 600, tpNormalni, gs194, {"L 75,125-135,125", "L 105,175-105,125"}, 60},
    SymbolCase{"TopRight", 600, tpNormalni, gs191, {"L 75,125-105,125", "L 105,175-105,125"}, 60},
    SymbolCase{"LeftTee", 600, tpNormalni, gs195, {"L 105,125-135,125", "L 105,75-105,175"}, 60},
    SymbolCase{"Cross", 600, tpNormalni, gs197, {"L 75,125-135,125", "L 105,75-105,175"}, 60},
    SymbolCase{"RightTee", 600, tpNormalni, gs180, {"L 75,125-105,125", "L 105,75-105,175"}, 60},
    SymbolCase{"BottomLeft", 600, tpNormalni, gs192, {"L 105,125-135,125", "L 105,125-105,75"}, 60},
    SymbolCase{"BottomTee", 600, tpNormalni, gs193, {"L 75,125-135,125", "L 105,125-105,75"}, 60},
    SymbolCase{"BottomRight", 600, tpNormalni, gs217, {"L 75,125-105,125", "L 105,125-105,75"}, 60},
    SymbolCase{"Horizontal", 600, tpNormalni, gs196, {"L 75,125-135,125"}, 60},
    SymbolCase{"Vertical", 600, tpNormalni, gs179, {"L 105,75-105,175"}, 60},
    SymbolCase{"BlankDrawsNothing", 600, tpNormalni, gs32, {}, 0},
    // Cell 35 wide: the centre of the cell at x 75 is at 92.
    SymbolCase{"CondensedCross", 600, tpCondensed, gs197, {"L 75,125-110,125", "L 92,75-92,175"}, 35},
    // Cell (37, 37)-(67, 87) at 300: centre (52, 62).
    SymbolCase{"TopLeft300", 300, tpNormalni, gs218, {"L 52,62-67,62", "L 52,87-52,62"}, 30},
    SymbolCase{"Wide300Horizontal", 300, tpSiroke, gs196, {"L 37,62-74,62"}, 37}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DeviceTest, NeighbouringCellsJoin)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    TiskSymbolu symbols(device);
    symbols.Tisk(gs179);
    symbols.Tisk(gs196);
    symbols.Tisk(gs197);
    device.NovyRadek();
    symbols.Tisk(gs179);
    EXPECT_EQ(afterStart(), (std::vector<std::string>{"L 105,75-105,175", "L 135,125-195,125", "L 195,125-255,125",
                                                      "L 225,75-225,175", "L 105,175-105,275"}));
}

TEST_F(DeviceTest, LinesAndPagesGoBackToTheMarginsInTheStyleInForce)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    device.NastavStyl(tpTucne);
    for (int line = 0; line < 60; ++line)
        device.NovyRadek();
    device.TiskTextu("A");
    device.NovaStranka();
    device.TiskTextu("B");
    device.NovyRadek();
    device.TiskTextu("C");
    device.KonecTisku();
    EXPECT_EQ(afterStart(),
              (std::vector<std::string>{"F 100x57 bold", "T 75,6075 A", "P", "T 75,75 B", "T 75,175 C", "E"}));
}

// Of a line that runs past the clipping rectangle's right edge (4800) only its start goes to
// the canvas: every character whose cell begins left of the edge, not the whole line; text
// that begins beyond the edge is not drawn at all.
TEST_F(DeviceTest, TextBeyondTheRightEdgeIsLeftOut)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += i % 2 == 0 ? "č" : std::string(1, static_cast<char>('A' + i % 26));
    device.TiskTextu(line);
    device.TiskTextu("Z");
    device.NovyRadek();
    device.TiskTextu("B");

    const std::vector<std::string> lines = afterStart();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_TRUE(lines[0].starts_with("T 75,75 ")) << lines[0];
    const std::string drawn = lines[0].substr(8);
    EXPECT_TRUE(line.starts_with(drawn)) << "cut between characters, never inside one";
    EXPECT_GE(platform::utf8Length(drawn), (4800u - 75u + 59u) / 60u);
    EXPECT_LT(drawn.size(), line.size());
    EXPECT_EQ(lines[1], "T 75,175 B");
}

// Rows that begin at or below the clipping rectangle's bottom edge (6600) lose their text and
// their bars; the last row that begins above it keeps them.
TEST_F(DeviceTest, TextBelowTheBottomEdgeIsLeftOut)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    for (int line = 0; line < 65; ++line)
        device.NovyRadek();
    device.TiskTextu("A");
    device.TiskSvisleCary();
    for (int line = 0; line < 100; ++line) {
        device.NovyRadek();
        device.TiskTextu("B");
        device.TiskSvisleCary();
    }
    EXPECT_EQ(afterStart(), (std::vector<std::string>{"T 75,6575 A", "T 135,6575 |"}));
}

// A line longer than the pen can count in device units (40 Mi cells of 60) leaves the pen
// beyond the right edge: what follows on that line is not brought back onto the page, and
// as it lies beyond the edge nothing of it is drawn.
TEST_F(DeviceTest, APenFarBeyondTheEdgeStaysThere)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    const std::string piece(std::size_t{1} << 20, 'x');
    for (int i = 0; i < 40; ++i)
        device.TiskTextu(piece);
    TiskSymbolu symbols(device);
    symbols.Tisk(gs124);
    device.TiskTextu("Z");
    device.NovyRadek();
    device.TiskTextu("B");

    const std::vector<std::string> lines = afterStart();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "T 75,75 ");
    EXPECT_EQ(lines[1], "T 75,175 B");
}

class ClipOffsetTest : public DeviceTest {
protected:
    ClipOffsetTest() : DeviceTest(600, {20, 30, 4800, 6600}) {}
};

TEST_F(ClipOffsetTest, MarginsCountFromTheClippingRectangle)
{
    TObsluhaTiskarny device("0", "tisk.txt");
    device.ZacatekTisku();
    device.TiskTextu("A");
    device.NovyRadek();
    device.TiskTextu("B");
    device.NovaStranka();
    device.TiskTextu("C");
    EXPECT_EQ(afterStart(), (std::vector<std::string>{"T 95,105 A", "T 95,205 B", "P", "T 95,105 C"}));
}

struct ChoiceCase {
    const char* label;
    const char* argument;
    std::optional<std::size_t> defaultPrinter;
    std::optional<std::size_t> selected; // none: refused with the error
    const char* error;
};

void PrintTo(const ChoiceCase& row, std::ostream* out) { *out << row.label; }

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, SelectsTheNamedPrinterOrFailsBeforePrinting)
{
    const ChoiceCase& row = GetParam();
    RecordingPrinterSystem printers({{"Alfa", "Beta"}, row.defaultPrinter, 600, 600, {}});
    const platform::ScopedPrinterSystem installed(printers);
    try {
        TObsluhaTiskarny device(row.argument, "/data/tisk/faktura 15.txt");
        ASSERT_TRUE(row.selected) << "no error";
        device.ZacatekTisku();
        EXPECT_EQ(printers.events().front(), PrinterEvent::selectPrinter(*row.selected));
        EXPECT_EQ(printers.events().at(1), PrinterEvent::beginDocument(*row.selected, "faktura 15.txt"));
    } catch (const std::runtime_error& error) {
        EXPECT_FALSE(row.selected) << error.what();
        EXPECT_EQ(error.what(), std::string(row.error));
        EXPECT_TRUE(printers.events().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ChoiceTest, ::testing::Values(
    ChoiceCase{"ZeroIsTheDefault", "0", 1, 1, ""},
    ChoiceCase{"First", "1", 1, 0, ""},
    ChoiceCase{"Second", "2", 0, 1, ""},
    ChoiceCase{"BeyondTheList", "3", 0, std::nullopt, "Tiskárna číslo 3 neexistuje (počet tiskáren: 2)"},
    ChoiceCase{"Negative", "-4", 0, std::nullopt, "Tiskárna číslo -4 neexistuje (počet tiskáren: 2)"},
    ChoiceCase{"ZeroWithoutDefault", "0", std::nullopt, std::nullopt, "Není nastavena výchozí tiskárna"},
    ChoiceCase{"NotANumber", "Alfa", 0, std::nullopt, "'Alfa' není platná celočíselná hodnota"},
    ChoiceCase{"Blank", " 1", 0, std::nullopt, "' 1' není platná celočíselná hodnota"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
