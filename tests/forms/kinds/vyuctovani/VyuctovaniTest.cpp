// The two tax settlements on datasets made in memory: their shared calculated columns, the
// filings "DPZVD6" and "DPSVD2" record by record, the settlement types, exact amounts and the
// values that cannot be read.
#include "forms/kinds/vyuctovani/GenerujVyuctovaniSD.h"
#include "forms/kinds/vyuctovani/GenerujVyuctovaniZD19.h"
#include "forms/kinds/vyuctovani/SloupceVyuctovani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/FilingRecords.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ClientDataSet;
using platform::FieldType;
using Values = kinds_test::TextRow;
using kinds_test::Attributes;
using kinds_test::named;
using kinds_test::Record;

std::string two(int month)
{
    return (month < 10 ? "0" : "") + std::to_string(month);
}

std::vector<std::string> withMonths(std::vector<std::string> columns, const std::vector<std::string>& prefixes,
                                    bool year)
{
    for (const std::string& prefix : prefixes) {
        for (int month = 1; month <= 12; ++month)
            columns.push_back(prefix + two(month));
        if (year)
            columns.push_back(prefix + "13");
    }
    return columns;
}

// The taxpayer's columns, read by "VetaP" and the calculated columns.
const std::vector<std::string> kTaxpayer = {
    "CisloOr",     "CisloPop",   "CPracUFO",  "DIC",          "JmenoFO",   "Misto",       "OpravJmeno",
    "OpravPostaveni", "OpravPrijmeni", "PrijmeniFO", "PSC",   "SestEmail", "SestJmeno",   "SestPrijmeni",
    "SestTelefon", "SestTitul",  "TitulFO",   "Firma",        "Ulice",     "ZastDatNar",  "ZastEvCislo",
    "ZastICO",     "ZastJmeno",  "ZastKod",   "ZastNazev",    "ZastPrijmeni", "ZastTyp"};

std::vector<std::string> advanceColumns()
{
    std::vector<std::string> columns = kTaxpayer;
    for (const char* column :
         {"CUFOCil", "DatumVyuctovani", "DatumSrazky", "DuvodyZjisteny", "KodVyuctovani", "KcZaloha", "Preplatky",
          "VracPrepl", "DanBonusy", "VracBonusy", "JinePrepl", "Nedoplatky", "Povinnost", "Odvedeno", "Rozdil2",
          "UhrnDoplDB", "UhrnMinPrepl", "TypVyuctovani", "ObdobiDo", "ObdobiOd"})
        columns.push_back(column);
    for (const char* prefix : {"MesVracPr", "KcVracPr", "KcVracDleZ", "DenZadosti"})
        for (const char* n : {"1", "2", "3"})
            columns.push_back(std::string(prefix) + n);
    columns = withMonths(columns, {"Zam"}, false);
    return withMonths(columns,
                      {"KcSrazeni", "ByloSrazeno", "RozhodnutiKc", "Preplatky", "VyplDanBonusy", "JinePreplatky",
                       "Nedoplatky", "UpravaZalohy", "MeloByt", "DodVyuctovani", "Bylo"},
                      true);
}

std::vector<std::string> withholdingColumns()
{
    std::vector<std::string> columns = kTaxpayer;
    for (const char* column : {"CUFOCil", "DatumVyuctovani", "DuvodyZjisteny", "TypVyuctovani", "KodVyuctovani",
                               "MeloBytSrazeno", "Odvedeno", "LhutaPodani", "ObdobiDo", "ObdobiOd", "Rozdil"})
        columns.push_back(column);
    return withMonths(columns,
                      {"MeloBytSrazeno", "ByloSrazeno", "OdvedenoDleLhuty", "DodatecProhlaseni", "RozhodnutiKc",
                       "Vyuctovani", "DodVyuctovani", "ByloOdvedeno"},
                      true);
}

const std::vector<std::string> kEmployeeText = {"Jmeno",    "KcPojistne", "KcPrijmy",  "KcZaklDane",
                                                "KcZalohy", "Prijmeni",   "RodneCislo"};
const std::vector<std::string> kEstablishment = {"ZUJ", "Obec", "Misto", "Okres", "Pocet"};

// A dataset of text columns (a date column "DenNarozeni" when asked) and a row for each entry,
// the first row current.
void fill(ClientDataSet& dataSet, const std::vector<std::string>& columns, const std::vector<Values>& rows,
          bool birthDate = false)
{
    std::vector<platform::FieldDef> fields = kinds_test::textColumns(columns, 1000);
    if (birthDate)
        fields.push_back({"DenNarozeni", FieldType::Date, 0});
    kinds_test::openRows(dataSet, fields, rows);
}

class VyuctovaniTest : public ::testing::Test {
protected:
    // The advance-tax filing of the settlement's values (type R unless given), the employees and
    // the establishments.
    std::vector<Record> advance(Values settlement, const std::vector<Values>& employees = {},
                                const std::vector<Values>& establishments = {})
    {
        settlement.try_emplace("TypVyuctovani", "R");
        fill(settlement_, advanceColumns(), {settlement});
        fillEmployees(employees);
        fill(establishments_, kEstablishment, establishments);
        forms::TGenerujVyuctovaniZD19 generator;
        generator.SetDataSetVyucZalDane(&settlement_);
        generator.SetDataSetZamestnanci(&employees_);
        generator.SetDataSetProvozovny(&establishments_);
        generator.Generuj();
        generator.Uloz(file_.string());
        return kinds_test::filingRecords(file_, "DPZVD6", {{"nazevSW", "MORVAK"}});
    }

    std::vector<Record> withholding(const std::vector<Values>& rows)
    {
        std::vector<Values> settlements = rows;
        for (Values& row : settlements)
            row.try_emplace("TypVyuctovani", "R");
        fill(settlement_, withholdingColumns(), settlements);
        forms::TGenerujVyuctovaniSD generator;
        generator.SetDataSetVyucSrazDane(&settlement_);
        generator.Generuj();
        generator.Uloz(file_.string());
        return kinds_test::filingRecords(file_, "DPSVD2", {{"nazevSW", "MORVAK"}});
    }

    void fillEmployees(const std::vector<Values>& employees)
    {
        std::vector<std::string> columns = kEmployeeText;
        for (int month = 1; month <= 12; ++month)
            columns.push_back("MesZuct" + two(month));
        fill(employees_, columns, employees, true);
    }

    const test_support::TempFolder folder_;
    const fs::path file_ = folder_.path() / "filing.xml";
    ClientDataSet settlement_;
    ClientDataSet employees_;
    ClientDataSet establishments_;
};

// --- the calculated columns -------------------------------------------------------------------

struct ColumnsCase {
    const char* label;
    Values row;
    const char* column;
    std::string expected;
};

void PrintTo(const ColumnsCase& c, std::ostream* out)
{
    *out << c.label;
}

class SloupceVyuctovaniTest : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(SloupceVyuctovaniTest, ComputesTheColumnOfTheCurrentRow)
{
    ClientDataSet dataSet;
    kinds_test::openCalculated(dataSet, kinds_test::textColumns(kTaxpayer, 200), forms::PridejSloupceVyuctovani,
                               forms::SpocitejSloupceVyuctovani);
    kinds_test::appendRow(dataSet, GetParam().row);
    EXPECT_EQ(dataSet.FieldByName(GetParam().column).AsString(), GetParam().expected);
}

const std::string kLongStreet(120, 'U');

INSTANTIATE_TEST_SUITE_P(
    Cases, SloupceVyuctovaniTest,
    ::testing::Values(
        ColumnsCase{"registration number first", {{"ZastEvCislo", "E 77"}, {"ZastICO", "00123"}}, "IdentZastupce", "E 77"},
        ColumnsCase{"company number without zeros", {{"ZastEvCislo", "  "}, {"ZastICO", "00123"}}, "IdentZastupce", "123"},
        ColumnsCase{"zeros only give the birth date",
                    {{"ZastICO", "0000"}, {"ZastDatNar", "15.03.1970"}},
                    "IdentZastupce",
                    "15.03.1970"},
        ColumnsCase{"firm name", {{"ZastNazev", "Daně s.r.o."}, {"ZastPrijmeni", "Říha"}}, "Zastupce", "Daně s.r.o."},
        ColumnsCase{"personal name", {{"ZastJmeno", "Karel"}, {"ZastPrijmeni", "Říha"}}, "Zastupce", "Karel Říha"},
        ColumnsCase{"first name alone gives nothing", {{"ZastJmeno", "Karel"}}, "Zastupce", ""},
        ColumnsCase{"authorised person with position",
                    {{"OpravJmeno", "Jiří"}, {"OpravPrijmeni", "Dvořák"}, {"OpravPostaveni", "jednatel"}},
                    "OpravOsoba",
                    "Jiří Dvořák / jednatel"},
        ColumnsCase{"authorised person without position",
                    {{"OpravJmeno", "Jiří"}, {"OpravPrijmeni", "Dvořák"}, {"OpravPostaveni", " "}},
                    "OpravOsoba",
                    "Jiří Dvořák"},
        ColumnsCase{"drawn up with a title",
                    {{"SestTitul", "Ing."}, {"SestJmeno", "Eva"}, {"SestPrijmeni", "Malá"}},
                    "Sestavil",
                    "Ing. Eva Malá"},
        ColumnsCase{"drawn up without a title", {{"SestJmeno", "Eva"}, {"SestPrijmeni", "Malá"}}, "Sestavil", "Eva Malá"},
        ColumnsCase{"address with orientation number",
                    {{"Ulice", "Náměstí Svobody"}, {"CisloPop", "1234"}, {"CisloOr", "5a"}, {"PSC", "60200"},
                     {"Misto", "Brno"}},
                    "Sidlo",
                    "Náměstí Svobody 1234 / 5a, 60200  Brno"},
        ColumnsCase{"address without orientation number",
                    {{"Ulice", "Dlouhá"}, {"CisloPop", "7"}, {"PSC", "11000"}, {"Misto", "Praha"}},
                    "Sidlo",
                    "Dlouhá 7, 11000  Praha"},
        ColumnsCase{"long address cut to 100", {{"Ulice", kLongStreet}, {"CisloPop", "7"}}, "Sidlo",
                    std::string(100, 'U')}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- the settlement types ---------------------------------------------------------------------

struct TypeCase {
    const char* type;
    const char* form;  // nullptr: the save fails
};

class SettlementTypeTest : public VyuctovaniTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SettlementTypeTest, AdvanceTax)
{
    if (GetParam().form == nullptr) {
        try {
            advance({{"TypVyuctovani", GetParam().type}});
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Chybny typ vyuctovani zalohove dane");
        }
        EXPECT_FALSE(fs::exists(file_));
        return;
    }
    const std::vector<Record> all = advance({{"TypVyuctovani", GetParam().type}});
    const Attributes vetaD = named(all, "VetaD").at(0).attributes;
    EXPECT_EQ(vetaD, (Attributes{{"dokument", "VD6"}, {"k_uladis", "DPZ"}, {"vdadpz_typ", GetParam().form}}));
}

TEST_P(SettlementTypeTest, WithholdingTax)
{
    if (GetParam().form == nullptr) {
        try {
            withholding({{{"TypVyuctovani", GetParam().type}}});
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Chybny typ vyuctovani srazkove dane");
        }
        EXPECT_FALSE(fs::exists(file_));
        return;
    }
    const std::vector<Record> all = withholding({{{"TypVyuctovani", GetParam().type}}});
    EXPECT_EQ(named(all, "VetaD").at(0).attributes,
              (Attributes{{"c_drp", "772"},
                          {"dapdps_forma", GetParam().form},
                          {"dokument", "VD2"},
                          {"k_uladis", "DPS"}}));
}

INSTANTIATE_TEST_SUITE_P(Types, SettlementTypeTest,
                         ::testing::Values(TypeCase{"R", "B"}, TypeCase{"Řádné", nullptr}, TypeCase{"Rx", "B"},
                                           TypeCase{"O", "O"}, TypeCase{"D", "D"}, TypeCase{"r", nullptr},
                                           TypeCase{"o", nullptr}, TypeCase{"Ř", nullptr}, TypeCase{"", nullptr},
                                           TypeCase{" R", nullptr}, TypeCase{"B", nullptr}));

// --- the advance-tax filing -------------------------------------------------------------------

TEST_F(VyuctovaniTest, AdvanceTaxRecordsInTheirOrder)
{
    const std::vector<Record> all = advance(
        {{"DIC", "CZ12345678901234567"}, {"ZastICO", "00123"}, {"PrijmeniFO", " "}, {"Firma", "Dvořák s.r.o."},
         {"ZastDatNar", ""}, {"Zam01", "3"}, {"Zam12", "-2"}, {"KcSrazeni03", "1250,5"}, {"Bylo03", "-0,0001"},
         {"MesVracPr1", " "}, {"MesVracPr2", "Září"}, {"KcVracPr2", "100"}, {"DenZadosti2", "1.10.2024"},
         {"MesVracPr3", "leden"}, {"KcVracDleZ3", "7,25"}, {"Bylo13", "99"}},
        {{{"Jmeno", "Jan"}, {"Prijmeni", "Novák"}, {"RodneCislo", "8001011234"}, {"KcPrijmy", "360000,5"},
          {"MesZuct01", "True"}, {"MesZuct12", "True"}}},
        {{{"ZUJ", "582786"}, {"Obec", "Brno"}, {"Misto", " "}, {"Okres", "Brno-město"}, {"Pocet", "4"}},
         {{"Misto", "Pobočka Jih"}, {"Pocet", "12"}}});
    std::vector<std::string> order;
    for (const Record& record : all)
        order.push_back(record.name);
    std::vector<std::string> expected = {"VetaD", "VetaP"};
    expected.insert(expected.end(), 12, "VetaO");
    expected.insert(expected.end(), {"VetaC", "VetaB", "VetaG", "VetaG", "VetaS"});
    EXPECT_EQ(order, expected);

    EXPECT_EQ(all[0].attributes, (Attributes{{"dokument", "VD6"}, {"k_uladis", "DPZ"}, {"poc_zam1", "3"},
                                             {"poc_zam12", "-2"}, {"vdadpz_typ", "B"}}));
    EXPECT_EQ(all[1].attributes,
              (Attributes{{"dic", "123456789012345"}, {"typ_ds", "P"}, {"zast_ic", "123"}, {"zkrobchjm", "Dvořák s.r.o."}}));
    EXPECT_EQ(all[2].attributes, (Attributes{{"mesic", "1"}}));
    EXPECT_EQ(all[4].attributes, (Attributes{{"kc_dpzi01", "1250.5"}, {"kc_dpzi11", "-0.0001"}, {"mesic", "3"}}));
    EXPECT_EQ(all[13].attributes, (Attributes{{"mesic", "12"}}));
    Attributes vetaC = {{"m_jmeno", "Jan"},          {"m_kc_pojistne", "0"}, {"m_kc_prijmy", "360000.5"},
                        {"m_kc_zakldane", "0"},      {"m_kc_zalohy", "0"}};
    for (int month = 1; month <= 12; ++month)
        vetaC.emplace_back("m_mes_zuct" + std::to_string(month), month == 1 || month == 12 ? "A" : "N");
    vetaC.insert(vetaC.end(), {{"m_prijmeni", "Novák"}, {"m_rod_c", "8001011234"}});
    EXPECT_EQ(all[14].attributes, vetaC);
    EXPECT_EQ(all[15].attributes, (Attributes{{"naz_vykonu", "Pobočka Jih"}, {"poc_zam", "12"}}));
    EXPECT_EQ(all[16].attributes,
              (Attributes{{"mesic_06", "9"}, {"uhrnprepl_c", "100"}, {"d_zadosti_06", "01.10.2024"}}));
    EXPECT_EQ(all[17].attributes, (Attributes{{"uhrnprepl_z", "7.25"}}));
    EXPECT_EQ(all[18].attributes, (Attributes{{"s_kc_dpzi11", "99"}}));
}

TEST_F(VyuctovaniTest, AdvanceTaxTaxpayerAsPerson)
{
    EXPECT_EQ(named(advance({{"PrijmeniFO", "Malá"}, {"Firma", "Firma"}, {"ZastICO", "0000"}}), "VetaP").at(0).attributes,
              (Attributes{{"prijmeni", "Malá"}, {"typ_ds", "F"}, {"zkrobchjm", "Firma"}}));
}

TEST_F(VyuctovaniTest, AdvanceTaxTaxpayerWithoutNameHasNoType)
{
    EXPECT_EQ(named(advance({{"DIC", "CZ"}, {"PrijmeniFO", " "}, {"Firma", " "}}), "VetaP").at(0).attributes,
              Attributes{});
}

TEST_F(VyuctovaniTest, EmployeeWithoutBirthDateLeavesItOut)
{
    const std::vector<Record> all =
        advance({}, {{{"Jmeno", "Bez data"}}, {{"Jmeno", "S datem"}, {"DenNarozeni", "29.2.1980"}}});
    const std::vector<Record> employees = named(all, "VetaC");
    ASSERT_EQ(employees.size(), 2u);
    EXPECT_EQ(employees[0].attributes.front(), (std::pair<std::string, std::string>{"m_jmeno", "Bez data"}));
    EXPECT_EQ(employees[1].attributes.front(), (std::pair<std::string, std::string>{"m_d_naroz", "29.02.1980"}));
}

// The settlement's amounts are exact to the ten-thousandth; an employee's amounts are in the
// general format of at most fifteen significant digits.
TEST_F(VyuctovaniTest, AmountsOfManyEmployees)
{
    const std::string largest = "922337203685477,5807";
    std::vector<Values> employees;
    for (int i = 0; i < 10000; ++i)
        employees.push_back({{"KcPrijmy", "0,0001"}, {"KcZalohy", i % 2 ? largest : "-" + largest},
                             {"KcZaklDane", "123456789012,3456"}});
    const std::vector<Record> all =
        advance({{"KcZaloha", largest}, {"KcSrazeni13", "-922337203685477,5808"}}, employees);
    EXPECT_EQ(all[0].attributes.at(2), (std::pair<std::string, std::string>{"kc_dpzii01", "922337203685477.5807"}));
    EXPECT_EQ(named(all, "VetaS").at(0).attributes, (Attributes{{"s_kc_dpzi01", "-922337203685477.5808"}}));
    const std::vector<Record> rows = named(all, "VetaC");
    ASSERT_EQ(rows.size(), 10000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Attributes& a = rows[i].attributes;
        ASSERT_EQ(a.at(2), (std::pair<std::string, std::string>{"m_kc_prijmy", "0.0001"})) << i;
        ASSERT_EQ(a.at(3), (std::pair<std::string, std::string>{"m_kc_zakldane", "123456789012.346"})) << i;
        ASSERT_EQ(a.at(4), (std::pair<std::string, std::string>{"m_kc_zalohy",
                                                                i % 2 ? "922337203685478" : "-922337203685478"}))
            << i;
    }
}

// --- values that cannot be read: a clear error and no file ------------------------------------

struct UnreadableCase {
    const char* label;
    Values settlement;
    Values employee;
    Values establishment;
    const char* message;
};

void PrintTo(const UnreadableCase& c, std::ostream* out)
{
    *out << c.label;
}

class UnreadableTest : public VyuctovaniTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableTest, StopsTheSave)
{
    const UnreadableCase& c = GetParam();
    try {
        advance(c.settlement, {c.employee}, {c.establishment});
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(file_));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTest,
    ::testing::Values(
        UnreadableCase{"count with a letter", {{"Zam01", "1a"}}, {}, {}, "Hodnotu '1a' pole 'Zam01' nelze převést"},
        UnreadableCase{"amount with a letter", {{"KcZaloha", "12x"}}, {}, {}, "'12x'"},
        UnreadableCase{"amount beyond the range", {{"Preplatky", "922337203685477,5808"}}, {}, {}, "922337203685477,5808"},
        UnreadableCase{"date that is no date", {{"ObdobiOd", "31.2.2024"}}, {}, {}, "31.2.2024"},
        UnreadableCase{"establishment count with a letter", {}, {}, {{"Misto", "Brno"}, {"Pocet", "1a"}},
                       "Hodnotu '1a' pole 'Pocet' nelze převést"},
        UnreadableCase{"employee amount with a point", {}, {{"KcPrijmy", "1.5"}}, {}, "'1.5'"},
        UnreadableCase{"month flag that is no flag", {}, {{"MesZuct05", "x"}}, {}, "MesZuct05"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- the withholding-tax filing ---------------------------------------------------------------

TEST_F(VyuctovaniTest, WithholdingTaxRecordsOfTheFirstRow)
{
    const std::vector<Record> all = withholding(
        {{{"DIC", "CZ12345678901234567890123"}, {"ZastICO", "00123"}, {"CisloPop", "012a"}, {"CPracUFO", "0451"},
          {"MeloBytSrazeno", "10,5"}, {"Rozdil", "-1"}, {"TypVyuctovani", "O"}, {"LhutaPodani", "31.3.2025"},
          {"ByloOdvedeno02", "0,0001"}, {"Vyuctovani13", "123456789012345,6789"}},
         {{"DIC", "CZ999"}, {"Rozdil", "5"}}});
    std::vector<std::string> order;
    for (const Record& record : all)
        order.push_back(record.name);
    std::vector<std::string> expected = {"VetaD", "VetaP"};
    expected.insert(expected.end(), 12, "VetaO");
    expected.push_back("VetaS");
    EXPECT_EQ(order, expected);
    EXPECT_EQ(all[0].attributes, (Attributes{{"c_drp", "772"},
                                             {"dapdps_forma", "O"},
                                             {"dokument", "VD2"},
                                             {"k_uladis", "DPS"},
                                             {"kc_dpsii01", "10.5"},
                                             {"lh_odv", "31.03.2025"},
                                             {"kc_dpsii05", "-1"}}));
    EXPECT_EQ(all[1].attributes, (Attributes{{"c_pop", "012a"},
                                             {"c_pracufo", "0451"},
                                             {"dic", "12345678901234567890"},
                                             {"zast_ic", "00123"}}));
    EXPECT_EQ(all[2].attributes, (Attributes{{"mesic", "1"}}));
    EXPECT_EQ(all[3].attributes, (Attributes{{"kc_dpsi10", "0.0001"}, {"mesic", "2"}}));
    EXPECT_EQ(all[14].attributes, (Attributes{{"s_kc_dpsi08a", "123456789012345.6789"}}));
}

} // namespace
