#include "printjob/CtecRadku.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct LineCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& row, std::ostream* out) { *out << row.label; }

class CtecRadkuTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CtecRadkuTest, CutsTheJobIntoLines)
{
    lentor::TCtecRadku reader(GetParam().bytes);
    std::vector<std::string> lines;
    for (std::string line; reader.DalsiRadek(line);)
        lines.push_back(line);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Rows, CtecRadkuTest, ::testing::Values(
    LineCase{"EmptyFileHasNoLines", "", {}},
    LineCase{"LoneLf", "\n", {""}},
    LineCase{"Lf", "AB\nCD", {"AB", "CD"}},
    LineCase{"CrLf", "AB\r\nCD\r\n", {"AB", "CD"}},
    LineCase{"FinalLineEndAddsNoLine", "AB\r\n", {"AB"}},
    LineCase{"TwoCrLfGiveOneEmptyLine", "AB\r\n\r\nCD", {"AB", "", "CD"}},
    LineCase{"LoneCrIsDropped", "AB\rCD\n", {"ABCD"}},
    LineCase{"CrBeforeCrLf", "AB\r\r\nCD", {"AB", "CD"}},
    LineCase{"LfCr", "AB\n\rCD", {"AB", "CD"}},
    LineCase{"CrAtTheEnd", "AB\r", {"AB"}},
    LineCase{"EofMidLineKeepsTheTextBefore", "AB\r\nCD\x1A" "EF\r\nGH", {"AB", "CD"}},
    LineCase{"EofAfterLineEnd", "AB\r\n\x1A\r\nCD", {"AB"}},
    LineCase{"EofFirst", "\x1A" "AB", {}},
    LineCase{"FormFeedsAreLineBytes", "A\x0C" "B\x0C" "C\r\n\x0C", {"A\x0C" "B\x0C" "C", "\x0C"}},
    LineCase{"NulAndHighBytes", "\0\xFF\x09\n"s, {"\0\xFF\x09"s}},
    LineCase{"NoLengthLimit", std::string(100000, 'x') + "\n", {std::string(100000, 'x')}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
