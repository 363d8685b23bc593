// The tax office's filings of every kind that saves one, in the real main window, offscreen:
// a value of the first row of a data file changed, the filing saved through "Uložit" and the
// record that takes the value read back. Tax numbers with and without their country prefix,
// amounts with a fraction and past fifteen digits, and a character that XML forbids in the
// taxpayer's block.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "platform/dataset/ClientDataSet.h"
#include "tests/forms/kinds/FilingRecords.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::Attributes;

// A kind with a tax office's filing and a fixture set of it.
struct TaxKind {
    const char* kind;
    std::vector<std::string> keys;  // the INI keys of its data files
    const char* set;                // the fixture set, under the fixtures
    const char* form;               // the form element of the filing
    Attributes envelope;            // the attributes of "Pisemnost"
    const char* taxpayer;           // the key of the data file whose first row is the taxpayer
};

const Attributes kSoftware = {{"nazevSW", "MORVAK"}};

const TaxKind kDPH{"DPH", {"UdFirmy", "HlavaDPH", "TabDPH"}, "dph/sada1", "DPHDP3", kSoftware, "UdFirmy"};
const TaxKind kPrilDPH{"PrilDPH", {"UdFirmy", "HlavaDPH", "RadkyPr"}, "prildph/sada1", "DPHEVD", kSoftware, "UdFirmy"};
const TaxKind kSHlaseni{"SHlaseni", {"UdFirmy", "HlavaDPH", "RadkySHl"}, "shlaseni1", "DPHSHV", kSoftware, "UdFirmy"};
const TaxKind kKHlaseni{"KHlaseni",
                        {"UdFirmy", "HlavaDPH", "RadkyKHl"},
                        "khlaseni/sada1",
                        "DPHKH1",
                        {{"nazevSW", "MORVAK"}, {"verzeSW", "2019.09.30"}},
                        "UdFirmy"};
const TaxKind kVykazy{"Vykazy", {"UdFirmy", "Vysledovka", "Aktiva", "Pasiva"}, "vykazy1", "DPPDP8", kSoftware,
                      "UdFirmy"};
const TaxKind kVyZaDane{"VyZaDane",    {"VyucZalDane", "Zamestnanci", "TabPril"}, "vyuctovani/zd1", "DPZVD6",
                        kSoftware,     "VyucZalDane"};
const TaxKind kVySrDane{"VySrDane", {"SouborXML"}, "vyuctovani/sd1", "DPSVD2", kSoftware, "SouborXML"};

const TaxKind* const kTaxKinds[] = {&kDPH, &kPrilDPH, &kSHlaseni, &kKHlaseni, &kVykazy, &kVyZaDane, &kVySrDane};

// A value of the first row of one of the kind's data files, as text in the regional form.
struct Change {
    const char* key;
    const char* column;
    std::string text;
};

class PisemnostiTest : public kinds_test::KindWindowTest {
protected:
    // The kind's job on its set with the change made in a copy of the data file.
    std::string job(const TaxKind& kind, const Change& change) const
    {
        const fs::path set = fs::path(TEST_FIXTURES) / kind.set;
        platform::ClientDataSet data;
        data.SetFileName((set / (std::string(change.key) + ".xml")).string());
        data.Open();
        data.Edit();
        data.FieldByName(change.column).SetAsString(change.text);
        data.Post();
        // The binary form holds any character, also those that XML forbids.
        const fs::path changed = file("zmena.cds");
        data.SaveToFile(changed.string());
        return writeJob("podani.ini", kind.kind, kind.keys, set, {{change.key, changed}});
    }
};

struct ValueCase {
    const char* label;
    const TaxKind* kind;
    Change change;
    const char* record;     // the first record of that name takes the value
    const char* attribute;
    std::optional<std::string> expected;  // none: the attribute is left out
};

void PrintTo(const ValueCase& row, std::ostream* out)
{
    *out << row.label;
}

class FilingValueTest : public PisemnostiTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FilingValueTest, SavedInItsRecord)
{
    const ValueCase& row = GetParam();
    TfrmTiskFormular window(job(*row.kind, row.change));
    showAndActivate(window);
    save(window, "podani.xml");
    const std::vector<kinds_test::Record> records =
        kinds_test::named(kinds_test::filingRecords(file("podani.xml"), row.kind->form, row.kind->envelope), row.record);
    ASSERT_FALSE(records.empty()) << row.record;
    std::optional<std::string> value;
    for (const auto& [name, text] : records.front().attributes)
        if (name == row.attribute)
            value = text;
    EXPECT_EQ(value, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TaxNumbers, FilingValueTest,
    ::testing::Values(
        // A tax number keeps every digit when it has no country prefix, and loses the prefix,
        // two letters of either case, when it has one.
        ValueCase{"DPH", &kDPH, {"UdFirmy", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"DPHLowerCasePrefix", &kDPH, {"UdFirmy", "DIC", "cz7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"PrilDPH", &kPrilDPH, {"UdFirmy", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"PrilDPHSupplier", &kPrilDPH, {"RadkyPr", "DIC", "7103192745"}, "VetaE", "dic_dod", "7103192745"},
        ValueCase{"SHlaseni", &kSHlaseni, {"UdFirmy", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"KHlaseni", &kKHlaseni, {"UdFirmy", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"KHlaseniCustomer", &kKHlaseni, {"RadkyKHl", "DIC", "27082440"}, "VetaA4", "dic_odb", "27082440"},
        ValueCase{"Vykazy", &kVykazy, {"UdFirmy", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"VyZaDane", &kVyZaDane, {"VyucZalDane", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"VySrDane", &kVySrDane, {"SouborXML", "DIC", "7103192745"}, "VetaP", "dic", "7103192745"},
        ValueCase{"VySrDaneMixedCasePrefix", &kVySrDane, {"SouborXML", "DIC", "Sk2020273893"}, "VetaP", "dic",
                  "2020273893"},
        ValueCase{"VySrDaneDigitFirst", &kVySrDane, {"SouborXML", "DIC", "1C23456789"}, "VetaP", "dic",
                  "1C23456789"}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Amounts, FilingValueTest,
    ::testing::Values(
        // The tax office's schemas take a fraction after "." only; a whole amount has no separator.
        ValueCase{"DPH", &kDPH, {"TabDPH", "D010", "52500,5"}, "Veta1", "dan23", "52500.5"},
        ValueCase{"SHlaseni", &kSHlaseni, {"RadkySHl", "PlnHodnota", "1250,75"}, "VetaR", "pln_hodnota", "1250.75"},
        ValueCase{"KHlaseni", &kKHlaseni, {"RadkyKHl", "Zaklad1", "100000,5"}, "VetaA4", "zakl_dane1", "100000.5"},
        ValueCase{"KHlaseniTotal", &kKHlaseni, {"RadkyKHl", "Zaklad1", "100000,5"}, "VetaC", "obrat23", "110000.5"},
        ValueCase{"Vykazy", &kVykazy, {"Aktiva", "Brutto", "1250,5"}, "VetaUA", "kc_brutto", "1250.5"},
        ValueCase{"VykazyWhole", &kVykazy, {"Aktiva", "Brutto", "1250"}, "VetaUA", "kc_brutto", "1250"},
        ValueCase{"VyZaDane", &kVyZaDane, {"VyucZalDane", "KcZaloha", "125000,25"}, "VetaD", "kc_dpzii01",
                  "125000.25"},
        ValueCase{"VyZaDaneEmployee", &kVyZaDane, {"Zamestnanci", "KcPojistne", "-0,5"}, "VetaC", "m_kc_pojistne",
                  "-0.5"},
        // The employee's amounts in the general format: at most fifteen significant digits.
        ValueCase{"VyZaDaneFifteenDigits", &kVyZaDane, {"Zamestnanci", "KcPrijmy", "123456789012,3456"}, "VetaC",
                  "m_kc_prijmy", "123456789012.346"},
        ValueCase{"VySrDane", &kVySrDane, {"SouborXML", "MeloBytSrazeno", "1250,5"}, "VetaD", "kc_dpsii01",
                  "1250.5"}),
    [](const auto& info) { return std::string(info.param.label); });

class ForbiddenCharacterTest : public PisemnostiTest, public ::testing::WithParamInterface<const TaxKind*> {};

// Every kind names the column, and nothing is written.
TEST_P(ForbiddenCharacterTest, SaveNamesTheColumn)
{
    const TaxKind& kind = *GetParam();
    TfrmTiskFormular window(job(kind, {kind.taxpayer, "Misto", "Brno\x01"}));
    showAndActivate(window);
    const std::vector<std::string> before = filesLeft();
    EXPECT_EQ(failedSave(window, "podani.xml"), "Sloupec Misto obsahuje znak, který XML nepovoluje");
    EXPECT_EQ(filesLeft(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForbiddenCharacterTest, ::testing::ValuesIn(kTaxKinds),
                         [](const auto& info) { return std::string(info.param->kind); });

} // namespace
