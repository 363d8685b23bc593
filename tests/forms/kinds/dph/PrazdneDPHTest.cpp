// The kind "PrDPH", the blank VAT return, in the real main window, offscreen: a print-only kind
// of the company block alone, with the company columns of the VAT family in its print and in
// its data copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/dph/SpravaFormPrazdneDPH.h"
#include "platform/dataset/ClientDataSet.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;

class PrazdneDPHTest : public kinds_test::KindWindowTest {
protected:
    // The job with the company block and, as a VAT return's job would have them, the header
    // and the lines.
    std::string prepare(bool edit = false) const
    {
        return writeJob("prdph.ini", "PrDPH", {"UdFirmy", "HlavaDPH", "TabDPH"},
                        fs::path(TEST_FIXTURES) / "dph" / "sada1", {}, edit);
    }
};

class PrazdneDPHWindowTest : public PrazdneDPHTest, public ::testing::WithParamInterface<kinds_test::Mode> {};

TEST_P(PrazdneDPHWindowTest, PrintOnlyWhateverTheJobNames)
{
    EXPECT_EQ(openedState(prepare(GetParam().edit)),
              (kinds_test::WindowState{"Prázdné přiznání k DPH", true, false, GetParam().edit}));
}

INSTANTIATE_TEST_SUITE_P(Modes, PrazdneDPHWindowTest, ::testing::ValuesIn(kinds_test::kModes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrazdneDPHTest, SavesNothingAndNamesNoMail)
{
    const fs::path target = file("prazdne.xml");
    test_support::ScriptedDialogs dialogs;
    const std::string ini = prepare();
    TfrmTiskFormular window(ini);
    forms::TSpravaFormPrazdneDPH kind(window, ini);
    kind.ZpracujINI();
    kind.NastavFormular();
    kind.Uloz(target.string());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(kind.SubjektMailu(), "");
    EXPECT_EQ(kind.TeloMailu(), "");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrazdneDPHTest, PrintShowsTheCompanyBlockAlone)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare());
    showAndActivate(window);

    const kinds_test::Printed shown = print(window);
    EXPECT_EQ(shown.pages, "Strana 1 z 1");
    const std::string printed = kinds_test::singleBlanks(shown.text);
    // The header is no dataset of this kind: its expression stays as the template has it.
    for (const char* expected : {"Šablona PrDPH", "Rok [HlavaDPH.\"Rok\"]", "Firma Dvořák & syn stavby, s.r.o.",
                                 "Zástupce <1234> <Karel Říha>", "Podepisuje <Jiří Dvořák / jednatel>",
                                 "Kontakt <Eva Malá>", "Firma Druhý řádek", "Zástupce <9999> <Druhý řádek>",
                                 "Podepisuje <Nikdo Nikdo / nikdo>", "Kontakt <Nikdo Nikdo>"})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
    EXPECT_EQ(printed.find("2024"), std::string::npos) << printed;
}

TEST_F(PrazdneDPHTest, CopyWritesTheCompanyBlockWithItsCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(true));
    showAndActivate(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

    platform::ClientDataSet original;
    original.SetFileName(dataOf("UdFirmy").string());
    original.Open();
    platform::ClientDataSet copied;
    copied.SetFileName(copyOf("UdFirmy").string());
    copied.Open();
    std::vector<std::string> names;
    for (const platform::Field* field : copied.Fields())
        names.push_back(field->FieldName());
    std::vector<std::string> expectedNames;
    for (const platform::Field* field : original.Fields())
        expectedNames.push_back(field->FieldName());
    for (const char* name : {"IdentifikaceZast", "TiskJmenoNeboFirma", "TiskOpravnenaOsoba", "TiskKontakt"})
        expectedNames.push_back(name);
    EXPECT_EQ(names, expectedNames);

    const std::vector<std::vector<std::string>> expected = {
        {"1234", "Karel Říha", "Jiří Dvořák / jednatel", "Eva Malá"},
        {"9999", "Druhý řádek", "Nikdo Nikdo / nikdo", "Nikdo Nikdo"}};
    ASSERT_EQ(copied.RecordCount(), static_cast<int>(expected.size()));
    copied.First();
    for (const std::vector<std::string>& row : expected) {
        EXPECT_EQ(copied.FieldByName("IdentifikaceZast").AsString(), row[0]);
        EXPECT_EQ(copied.FieldByName("TiskJmenoNeboFirma").AsString(), row[1]);
        EXPECT_EQ(copied.FieldByName("TiskOpravnenaOsoba").AsString(), row[2]);
        EXPECT_EQ(copied.FieldByName("TiskKontakt").AsString(), row[3]);
        EXPECT_EQ(copied.FieldByName("FirmaPO").AsString(), original.FieldByName("FirmaPO").AsString());
        copied.Next();
        original.Next();
    }

    // Only the company block is the kind's: the other files the job names are not copied.
    EXPECT_EQ(filesLeft(),
              (std::vector<std::string>{"HlavaDPH.xml", "KopieUdFirmy.xml", "TabDPH.xml", "UdFirmy.xml", "prdph.ini"}));
}

} // namespace
