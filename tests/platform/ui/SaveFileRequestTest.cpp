#include "platform/ui/SaveFileRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FilterCase {
    const char* label;
    const char* filter;
    const char* qt;
};

void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.label; }

class NameFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, TakesTheQtForm)
{
    EXPECT_EQ(platform::qtNameFilter(GetParam().filter), GetParam().qt);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameFilterTest, ::testing::Values(
    FilterCase{"DescriptionListsItsPattern", "Format XML (*.xml)|*.xml", "Format XML (*.xml)"},
    FilterCase{"DescriptionWithoutPattern", "Format XML|*.xml", "Format XML (*.xml)"},
    FilterCase{"SeveralPatterns", "Tisky (*.pdf;*.txt)|*.pdf;*.txt", "Tisky (*.pdf *.txt)"},
    FilterCase{"SeveralPatternsListedQtStyle", "Tisky (*.pdf *.txt)|*.pdf;*.txt", "Tisky (*.pdf *.txt)"},
    FilterCase{"SeveralPatternsNotListed", "Tisky|*.pdf;*.txt", "Tisky (*.pdf *.txt)"},
    FilterCase{"DescriptionListsOtherPatterns", "Všechny soubory (*.*)|*", "Všechny soubory (*.*) (*)"},
    FilterCase{"TwoPairs", "Format XML (*.xml)|*.xml|Všechny soubory|*.*",
               "Format XML (*.xml);;Všechny soubory (*.*)"},
    FilterCase{"EmptyDescription", "|*.xml", "(*.xml)"},
    FilterCase{"TrailingSeparator", "Format XML (*.xml)|*.xml|", "Format XML (*.xml)"},
    FilterCase{"DescriptionAlone", "Format XML", ""},
    FilterCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct ExtensionCase {
    const char* label;
    const char* fileName;
    const char* extension;
    const char* result;
};

void PrintTo(const ExtensionCase& row, std::ostream* out) { *out << row.label; }

class DefaultExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtensionTest, IsAddedOnlyWhereNoneWasTyped)
{
    EXPECT_EQ(platform::withDefaultExtension(GetParam().fileName, GetParam().extension), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Rows, DefaultExtensionTest, ::testing::Values(
    ExtensionCase{"NoExtension", "/home/jan/priznani", "xml", "/home/jan/priznani.xml"},
    ExtensionCase{"SameExtension", "/home/jan/priznani.xml", "xml", "/home/jan/priznani.xml"},
    ExtensionCase{"OtherExtension", "/home/jan/priznani.txt", "xml", "/home/jan/priznani.txt"},
    ExtensionCase{"DotInFolderOnly", "/home/jan.novak/priznani", "xml", "/home/jan.novak/priznani.xml"},
    ExtensionCase{"HiddenFileName", "/home/jan/.priznani", "xml", "/home/jan/.priznani.xml"},
    ExtensionCase{"CzechName", "/tmp/Přiznání k dani", "xml", "/tmp/Přiznání k dani.xml"},
    ExtensionCase{"NoDefaultExtension", "/home/jan/priznani", "", "/home/jan/priznani"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
