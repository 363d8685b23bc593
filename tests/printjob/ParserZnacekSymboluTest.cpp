#include "printjob/ParserZnacekSymbolu.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <variant>

using namespace lentor;
using namespace std::string_literals;

namespace {

// What the first mark of a text is.
using Mark = std::variant<std::monostate, TTypPisma, TTypGrafickehoSymbolu>;

struct ScanCase {
    const char* label;
    const char* kodovani;
    std::string text;
    Mark mark;
    std::string before; // with a mark
    std::string after;
};

void PrintTo(const ScanCase& row, std::ostream* out) { *out << row.label; }

Mark markOf(const TParserZnacekSymbolu& parser)
{
    if (!parser.JeZnacka())
        return std::monostate{};
    EXPECT_NE(parser.JePismo(), parser.JeSymbol());
    if (parser.JePismo())
        return parser.TypPisma();
    return parser.GrafickySymbol();
}

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, SplitsAroundTheFirstMark)
{
    const ScanCase& row = GetParam();
    TParserZnacekSymbolu parser(row.kodovani);
    parser.SetText(row.text);
    EXPECT_EQ(parser.Text(), row.text);
    EXPECT_EQ(markOf(parser), row.mark);
    if (parser.JeZnacka()) {
        EXPECT_EQ(parser.PredZnackou(), row.before);
        EXPECT_EQ(parser.ZaZnackou(), row.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScanTest, ::testing::Values(
    ScanCase{"BoldInTheMiddle", "L", "AB\x02" "CD", tpTucne, "AB", "CD"},
    ScanCase{"SecondBoldMark", "L", "AB\x04" "CD", tpTucne, "AB", "CD"},
    ScanCase{"Elite", "L", "\x01X", tpElite, "", "X"},
    ScanCase{"Condensed", "K", "\x05X", tpCondensed, "", "X"},
    ScanCase{"Wide", "L", "\x11X", tpSiroke, "", "X"},
    ScanCase{"Italic", "K", "\x17X", tpKurziva, "", "X"},
    ScanCase{"Underlined", "L", "X\x13", tpPodtrzene, "X", ""},
    ScanCase{"TwoMarksInARow", "L", "\x02\x13Y", tpTucne, "", "\x13Y"},
    ScanCase{"BoxCodeBeforeFontMark", "L", "a\xC4\x02", gs196, "a", "\x02"},
    ScanCase{"EmptyText", "L", "", std::monostate{}, "", ""},
    ScanCase{"PlainText", "L", "Faktura 15", std::monostate{}, "", ""},
    ScanCase{"BarUnderL", "L", "a|b", gs124, "a", "b"},
    ScanCase{"BarUnderK", "K", "a|b", gs124, "a", "b"},
    ScanCase{"MixedCodeIsTextUnderL", "L", "a\xB5" "b", std::monostate{}, "", ""},
    ScanCase{"MixedCodeUnderK", "K", "a\xB5" "b", gs180, "a", "b"},
    ScanCase{"LowerKGivesTableL", "k", "a\xB5" "b", std::monostate{}, "", ""},
    ScanCase{"NoLetterGivesTableL", "", "a\xB5\xCD" "b", gs196, "a\xB5", "b"},
    ScanCase{"NulIsText", "L", "\0\xC0"s, gs192, "\0"s, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Every byte under both letters against the two tables: the seven font marks, the 23
// single and double line codes, the 18 mixed-line codes under "K" only; nothing else is a mark.
TEST(ParserTablesTest, EveryByteIsClassifiedByTheTables)
{
    const std::map<int, TTypPisma> fonts = {{0x01, tpElite}, {0x05, tpCondensed}, {0x02, tpTucne}, {0x04, tpTucne},
                                            {0x11, tpSiroke}, {0x17, tpKurziva}, {0x13, tpPodtrzene}};
    const std::map<int, TTypGrafickehoSymbolu> bothTables = {
        {124, gs124}, {218, gs218}, {194, gs194}, {191, gs191}, {195, gs195}, {197, gs197}, {180, gs180}, {192, gs192},
        {193, gs193}, {217, gs217}, {196, gs196}, {179, gs179}, {205, gs196}, {186, gs179}, {201, gs218}, {203, gs194},
        {187, gs191}, {204, gs195}, {206, gs197}, {185, gs180}, {200, gs192}, {202, gs193}, {188, gs217}};
    const std::map<int, TTypGrafickehoSymbolu> kamenickyOnly = {
        {214, gs218}, {210, gs194}, {183, gs191}, {199, gs195}, {215, gs197}, {182, gs180},
        {211, gs192}, {208, gs193}, {189, gs217}, {213, gs218}, {209, gs194}, {184, gs191},
        {198, gs195}, {216, gs197}, {181, gs180}, {212, gs192}, {207, gs193}, {190, gs217}};

    for (const char* letter : {"L", "K"}) {
        TParserZnacekSymbolu parser(letter);
        for (int byte = 0; byte < 256; ++byte) {
            Mark expected = std::monostate{};
            if (fonts.contains(byte))
                expected = fonts.at(byte);
            else if (bothTables.contains(byte))
                expected = bothTables.at(byte);
            else if (letter == std::string("K") && kamenickyOnly.contains(byte))
                expected = kamenickyOnly.at(byte);
            const std::string text = std::string("x") + static_cast<char>(byte) + "y";
            parser.SetText(text);
            EXPECT_EQ(markOf(parser), expected) << "byte " << byte << " under " << letter;
        }
    }
}

} // namespace
