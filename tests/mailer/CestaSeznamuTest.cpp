// The invoice list's path from the INI keys, and the list folder every file of a run lies in.
#include "mailer/CestaSeznamu.h"

#include <gtest/gtest.h>

namespace mailer {
namespace {

struct PathCase {
    const char* label;
    const char* cestaMorvak;
    const char* sestavy;
    const char* list;
    const char* folder;
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << row.label; }

class CestaSeznamuTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(CestaSeznamuTest, ListAndFolder)
{
    const std::string list = CestaSeznamuFaktur(GetParam().cestaMorvak, GetParam().sestavy);
    EXPECT_EQ(list, GetParam().list);
    EXPECT_EQ(AdresarSouboru(list), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Rows, CestaSeznamuTest, ::testing::Values(
    PathCase{"HostFolderAndRelativeList", "C:\\Host", "Data\\seznam.xml", "C:/Host/Data/seznam.xml", "C:/Host/Data/"},
    PathCase{"LinuxHostFolder", "/srv/morvak", "faktury/seznam.cds", "/srv/morvak/faktury/seznam.cds", "/srv/morvak/faktury/"},
    PathCase{"HostFolderKeptUntrimmed", " /srv/morvak", "seznam.xml", " /srv/morvak/seznam.xml", " /srv/morvak/"},
    PathCase{"SeparatorAddedEvenAfterOne", "C:\\Host\\", "seznam.xml", "C:/Host//seznam.xml", "C:/Host//"},
    PathCase{"BlankHostFolder", "   ", "Data\\seznam.xml", "Data/seznam.xml", "Data/"},
    PathCase{"ControlCharactersAreBlank", "\t \r", "/srv/seznam.xml", "/srv/seznam.xml", "/srv/"},
    PathCase{"EmptyHostFolderCompleteList", "", "/home/ucetni/Faktury č. 5/seznam.xml",
             "/home/ucetni/Faktury č. 5/seznam.xml", "/home/ucetni/Faktury č. 5/"},
    PathCase{"BareFileName", "", "seznam.xml", "seznam.xml", ""},
    PathCase{"DrivePrefixIsTheFolder", "", "C:seznam.xml", "C:seznam.xml", "C:"},
    PathCase{"ColonInsideANameIsNoFolder", "", "faktury:2024.xml", "faktury:2024.xml", ""},
    PathCase{"NoKeys", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace mailer
