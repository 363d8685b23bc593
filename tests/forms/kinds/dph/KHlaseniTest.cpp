// The VAT control statement "KHlaseni": the filing "DPHKH1" of TGenerujKonHlaseni19 from
// datasets made in the test, and the kind in the real main window, offscreen: its set-up with
// the print button disabled, "Uložit" against golden files and the published schema, "Email"
// and the data copies.
#include <gtest/gtest.h>

#include <QPushButton>

#include <exception>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/kinds/dph/GenerujKonHlaseni19.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/files/Files.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/FilingRecords.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/forms/kinds/SchemaCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using platform::FieldDef;
using test_support::readBytes;

// ---------------------------------------------------------------------------------------------
// The generator on datasets made in the test, every column of text.

// The values of one row by column; a column not named is NULL.
using Row = std::map<std::string, std::string>;
using kinds_test::Attributes;
using kinds_test::Record;

const std::vector<const char*> kCompanyColumns = {
    "Forma",       "FirmaPO",       "JmenoFO",   "PrijmeniFO", "TitulFO",      "NazUlice",  "CP",         "COr",
    "Misto",       "PSC",           "Stat",      "DIC",        "CUFO",         "CPracUFO",  "TelFirmy",   "EMail",
    "OpravJmeno",  "OpravPrijmeni", "Postaveni", "ZastJmeno",  "ZastPrijmeni", "ZastNazev", "ZastTyp",    "KodZastupce",
    "ZastEvCislo", "ZastDatNar",    "ZastIC",    "SestJmeno",  "SestPrijmeni", "Telefon",   "DatSchranka"};
const std::vector<const char*> kHeaderColumns = {"VyzvaFU", "Ctvrt", "Datum",   "DenZjisteni", "TypKHl",
                                                 "Mesic",   "Rok",   "DatumDo", "DatumOd"};
const std::vector<const char*> kRowColumns = {
    "OddilDPH", "DokladKH", "DIC",  "DatumKH",       "KodDPH",     "Zaklad1",     "Zaklad2",    "Zaklad3",
    "DPH1",     "DPH2",     "DPH3", "DatumNarozeni", "JmenoFirma", "MistoPobytu", "Insolvence", "IsKraceny"};

const Row kHeader = {{"Ctvrt", "0"}, {"Mesic", "03"}, {"Rok", "2024"}, {"TypKHl", "R"}, {"Datum", "10.05.2024"}};

platform::DataPacket packet(const std::vector<const char*>& columns, const std::vector<Row>& rows)
{
    return kinds_test::textPacket(kinds_test::textColumns(columns, 100), rows);
}

std::vector<std::string> names(const std::vector<Record>& all)
{
    std::vector<std::string> found;
    for (const Record& record : all)
        found.push_back(record.name);
    return found;
}

// The first record of that name; fails the test when there is none.
Record firstNamed(const std::vector<Record>& all, const std::string& name)
{
    const std::vector<Record> found = kinds_test::named(all, name);
    if (found.empty()) {
        ADD_FAILURE() << "no " << name;
        return {};
    }
    return found.front();
}

// The three datasets of a filing and the generator on them.
class GenerujKonHlaseniTest : public ::testing::Test {
protected:
    void open(const Row& company, const Row& header, const std::vector<Row>& rows)
    {
        udFirmy_.SetData(packet(kCompanyColumns, {company}));
        hlavaDPH_.SetData(packet(kHeaderColumns, {header}));
        radky_.SetData(packet(kRowColumns, rows));
    }

    void link(forms::TGenerujKonHlaseni19& generator)
    {
        generator.SetDataSetUdFirmy(&udFirmy_);
        generator.SetDataSetHlavaDPH(&hlavaDPH_);
        generator.SetDataSetRadkyHlaseni(&radky_);
    }

    std::vector<Record> generate(const Row& company, const Row& header, const std::vector<Row>& rows)
    {
        open(company, header, rows);
        forms::TGenerujKonHlaseni19 generator;
        link(generator);
        generator.Generuj();
        generator.Uloz(file_.string());
        return records();
    }

    std::vector<Record> generate(const std::vector<Row>& rows) { return generate({}, kHeader, rows); }

    // The records of the saved filing, its envelope checked.
    std::vector<Record> records() const
    {
        return kinds_test::filingRecords(file_, "DPHKH1", {{"nazevSW", "MORVAK"}, {"verzeSW", "2019.09.30"}});
    }

    // The error of Generuj, after which Uloz writes nothing; empty when Generuj succeeds.
    std::string failure(const std::vector<Row>& rows)
    {
        open({}, kHeader, rows);
        forms::TGenerujKonHlaseni19 generator;
        link(generator);
        try {
            generator.Generuj();
        } catch (const std::exception& error) {
            EXPECT_THROW(generator.Uloz(file_.string()), std::logic_error);
            EXPECT_FALSE(fs::exists(file_));
            return error.what();
        }
        return {};
    }

    platform::ClientDataSet udFirmy_;
    platform::ClientDataSet hlavaDPH_;
    platform::ClientDataSet radky_;
    const test_support::TempFolder folder_;
    const fs::path file_ = folder_.path() / "DPHKH1.xml";
};

TEST_F(GenerujKonHlaseniTest, WithoutRowsTheSummedRecordsAndTotalsStandEmpty)
{
    const std::vector<Record> all = generate({});
    EXPECT_EQ(names(all), (std::vector<std::string>{"VetaD", "VetaP", "VetaA5", "VetaB3", "VetaC"}));
    for (const char* name : {"VetaP", "VetaA5", "VetaB3", "VetaC"})
        EXPECT_TRUE(firstNamed(all, name).attributes.empty()) << name;
}

TEST_F(GenerujKonHlaseniTest, SectionRecordsInTheirOrderEachInRowOrder)
{
    // Rows of a section differing from its name in case or by a blank belong to no section.
    const std::vector<Row> rows = {{{"OddilDPH", "B2"}, {"DokladKH", "b2"}},
                                   {{"OddilDPH", "A1"}, {"DokladKH", "a1-first"}, {"KodDPH", "1"}},
                                   {{"OddilDPH", "A5"}, {"Zaklad1", "1"}},
                                   {{"OddilDPH", "A2"}, {"DokladKH", "a2"}},
                                   {{"OddilDPH", "a1"}, {"DokladKH", "lower"}, {"KodDPH", "1"}, {"Zaklad1", "7"}},
                                   {{"OddilDPH", "A1 "}, {"DokladKH", "blank"}, {"KodDPH", "1"}, {"Zaklad1", "7"}},
                                   {{"OddilDPH", "C"}, {"DokladKH", "other"}, {"Zaklad1", "7"}},
                                   {{"OddilDPH", "B1"}, {"DokladKH", "b1"}, {"KodDPH", "1"}},
                                   {{"OddilDPH", "A4"}, {"DokladKH", "a4"}},
                                   {{"OddilDPH", "A3"}, {"DokladKH", "a3"}},
                                   {{"OddilDPH", "B3"}, {"Zaklad1", "2"}},
                                   {{"OddilDPH", "A1"}, {"DokladKH", "a1-second"}, {"KodDPH", "1"}}};
    const std::vector<Record> all = generate(rows);
    EXPECT_EQ(names(all),
              (std::vector<std::string>{"VetaD", "VetaP", "VetaA1", "VetaA1", "VetaA2", "VetaA3", "VetaA4", "VetaA5",
                                        "VetaB1", "VetaB2", "VetaB3", "VetaC"}));
    std::vector<std::string> documents;
    for (const Record& record : all)
        for (const auto& [name, value] : record.attributes)
            if (name == "c_evid_dd")
                documents.push_back(value);
    EXPECT_EQ(documents, (std::vector<std::string>{"a1-first", "a1-second", "a2", "a3", "a4", "b1", "b2"}));
    EXPECT_EQ(firstNamed(all, "VetaC"), (Record{"VetaC", {{"obrat23", "1"}, {"pln23", "2"}}}));
    EXPECT_TRUE(radky_.Eof());
}

struct RowCase {
    const char* label;
    Row row;
    Record expected;
};

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.label;
}

class KonHlaseniSectionTest : public GenerujKonHlaseniTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(KonHlaseniSectionTest, RowGivesItsSectionsAttributesInTheirOrder)
{
    const std::vector<Record> all = generate({GetParam().row});
    EXPECT_EQ(firstNamed(all, GetParam().expected.name), GetParam().expected);
}

// Every column of a row filled, so that each record shows exactly the attributes of its section.
Row fullRow(const char* section, Row changes = {})
{
    Row row = {{"OddilDPH", section},   {"DokladKH", "FV-1"},     {"DIC", "CZ123"},    {"DatumKH", "5.3.2024"},
               {"KodDPH", "12"},        {"Zaklad1", "1000"},      {"Zaklad2", "200"},  {"Zaklad3", "30"},
               {"DPH1", "210"},         {"DPH2", "24"},           {"DPH3", "3"},       {"DatumNarozeni", "1.2.1980"},
               {"JmenoFirma", "Kovář"}, {"MistoPobytu", "Praha"}, {"Insolvence", "N"}, {"IsKraceny", "True"}};
    for (auto& [column, value] : changes)
        row[column] = value;
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KonHlaseniSectionTest,
    ::testing::Values(RowCase{"A1",
                              fullRow("A1"),
                              {"VetaA1",
                               {{"c_evid_dd", "FV-1"},
                                {"dic_odb", "123"},
                                {"duzp", "05.03.2024"},
                                {"kod_pred_pl", "12"},
                                {"zakl_dane1", "1000"}}}},
                      RowCase{"A2",
                              fullRow("A2"),
                              {"VetaA2",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dppd", "05.03.2024"},
                                {"k_stat", "CZ"},
                                {"vatid_dod", "123"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"}}}},
                      RowCase{"A3",
                              fullRow("A3"),
                              {"VetaA3",
                               {{"c_evid_dd", "FV-1"},
                                {"d_narozeni", "01.02.1980"},
                                {"dup", "05.03.2024"},
                                {"jm_prijm_obch", "Kovář"},
                                {"k_stat", "CZ"},
                                {"m_pobytu_sidlo", "Praha"},
                                {"osv_plneni", "1000"},
                                {"vatid_odb", "123"}}}},
                      RowCase{"A4",
                              fullRow("A4"),
                              {"VetaA4",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dic_odb", "123"},
                                {"dppd", "05.03.2024"},
                                {"kod_rezim_pl", "2"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"},
                                {"zdph_44", "N"}}}},
                      RowCase{"B1",
                              fullRow("B1"),
                              {"VetaB1",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dic_dod", "123"},
                                {"duzp", "05.03.2024"},
                                {"kod_pred_pl", "12"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"}}}},
                      RowCase{"B2",
                              fullRow("B2"),
                              {"VetaB2",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dic_dod", "123"},
                                {"dppd", "05.03.2024"},
                                {"pomer", "A"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"},
                                {"zdph_44", "N"}}}},
                      RowCase{"CodeWithLeadingZero",
                              fullRow("A1", {{"KodDPH", "01"}}),
                              {"VetaA1",
                               {{"c_evid_dd", "FV-1"},
                                {"dic_odb", "123"},
                                {"duzp", "05.03.2024"},
                                {"kod_pred_pl", "1"},
                                {"zakl_dane1", "1000"}}}},
                      RowCase{"CodeZeroLeftOut",
                              fullRow("B1", {{"KodDPH", "0"}, {"Zaklad2", "0"}, {"DPH2", "0"}}),
                              {"VetaB1",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan3", "3"},
                                {"dic_dod", "123"},
                                {"duzp", "05.03.2024"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane3", "30"}}}},
                      RowCase{"RegimeOfOneCharacterCodeLeftOut",
                              fullRow("A4", {{"KodDPH", "7"}, {"Insolvence", " "}, {"DIC", "SK"}}),
                              {"VetaA4",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dppd", "05.03.2024"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"}}}},
                      RowCase{"TaxNumberOfTwoCharactersGivesTheCountryOnly",
                              fullRow("A2", {{"DIC", "DE"}, {"DPH1", "0"}, {"DPH2", "0"}, {"DPH3", "0"}}),
                              {"VetaA2",
                               {{"c_evid_dd", "FV-1"},
                                {"dppd", "05.03.2024"},
                                {"k_stat", "DE"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"}}}},
                      RowCase{"NotReducedAndAmountsInShortestForm",
                              fullRow("B2",
                                      {{"IsKraceny", "False"},
                                       {"Zaklad1", "1250,50"},
                                       {"DPH1", "-262,6100"},
                                       {"Zaklad2", "0,0001"},
                                       {"DatumKH", ""},
                                       {"Insolvence", "A"}}),
                              {"VetaB2",
                               {{"c_evid_dd", "FV-1"},
                                {"dan1", "-262.61"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"dic_dod", "123"},
                                {"pomer", "N"},
                                {"zakl_dane1", "1250.5"},
                                {"zakl_dane2", "0.0001"},
                                {"zakl_dane3", "30"},
                                {"zdph_44", "A"}}}},
                      RowCase{"TextsAsReadUntrimmed",
                              fullRow("A3", {{"JmenoFirma", " Kovář "}, {"DatumNarozeni", ""}}),
                              {"VetaA3",
                               {{"c_evid_dd", "FV-1"},
                                {"dup", "05.03.2024"},
                                {"jm_prijm_obch", " Kovář "},
                                {"k_stat", "CZ"},
                                {"m_pobytu_sidlo", "Praha"},
                                {"osv_plneni", "1000"},
                                {"vatid_odb", "123"}}}},
                      RowCase{"SummedSectionOfOneRow",
                              fullRow("A5"),
                              {"VetaA5",
                               {{"dan1", "210"},
                                {"dan2", "24"},
                                {"dan3", "3"},
                                {"zakl_dane1", "1000"},
                                {"zakl_dane2", "200"},
                                {"zakl_dane3", "30"}}}}),
    [](const auto& info) { return std::string(info.param.label); });

struct HeaderCase {
    const char* label;
    Row header;
    Attributes expected;
};

void PrintTo(const HeaderCase& row, std::ostream* out)
{
    *out << row.label;
}

class KonHlaseniHeaderTest : public GenerujKonHlaseniTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(KonHlaseniHeaderTest, HeaderRecordByItsRules)
{
    EXPECT_EQ(firstNamed(generate({}, GetParam().header, {}), "VetaD"), (Record{"VetaD", GetParam().expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, KonHlaseniHeaderTest,
    ::testing::Values(
        HeaderCase{"MonthlyRegular",
                   {{"Ctvrt", "0"}, {"Mesic", "01"}, {"Rok", "2024"}, {"TypKHl", "R"}, {"Datum", "10.2.2024"}},
                   {{"d_poddp", "10.02.2024"},
                    {"dokument", "KH1"},
                    {"k_uladis", "DPH"},
                    {"khdph_forma", "B"},
                    {"mesic", "1"},
                    {"rok", "2024"}}},
        HeaderCase{"QuarterlySubsequentEveryValue",
                   {{"VyzvaFU", "123/24/4567-89012-345678"},
                    {"Ctvrt", "2"},
                    {"Mesic", "00"},
                    {"Rok", "2024"},
                    {"TypKHl", "N"},
                    {"Datum", "25.7.2024"},
                    {"DenZjisteni", "20.7.2024"},
                    {"DatumOd", "1.4.2024"},
                    {"DatumDo", "30.6.2024"}},
                   {{"c_jed_vyzvy", "123/24/4567-89012-345678"},
                    {"ctvrt", "2"},
                    {"d_poddp", "25.07.2024"},
                    {"d_zjist", "20.07.2024"},
                    {"dokument", "KH1"},
                    {"k_uladis", "DPH"},
                    {"khdph_forma", "N"},
                    {"rok", "2024"},
                    {"zdobd_do", "30.06.2024"},
                    {"zdobd_od", "01.04.2024"}}},
        HeaderCase{"FormInLowerCaseUnchanged",
                   {{"Mesic", "12"}, {"Rok", "2023"}, {"TypKHl", "r"}},
                   {{"dokument", "KH1"}, {"k_uladis", "DPH"}, {"khdph_forma", "r"}, {"mesic", "12"}, {"rok", "2023"}}},
        HeaderCase{"BlankFormAndEmptyYearLeftOut",
                   {{"Mesic", "5"}, {"TypKHl", "  "}},
                   {{"dokument", "KH1"}, {"k_uladis", "DPH"}, {"mesic", "5"}}}),
    [](const auto& info) { return std::string(info.param.label); });

struct CompanyCase {
    const char* label;
    Row company;
    Attributes expected;
};

void PrintTo(const CompanyCase& row, std::ostream* out)
{
    *out << row.label;
}

class KonHlaseniTaxpayerTest : public GenerujKonHlaseniTest, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(KonHlaseniTaxpayerTest, TaxpayerRecordByItsRules)
{
    EXPECT_EQ(firstNamed(generate(GetParam().company, kHeader, {}), "VetaP"), (Record{"VetaP", GetParam().expected}));
}

INSTANTIATE_TEST_SUITE_P(Companies, KonHlaseniTaxpayerTest,
                         ::testing::Values(CompanyCase{"EveryColumn",
                                                       {{"Forma", "P"},
                                                        {"FirmaPO", "Firma"},
                                                        {"JmenoFO", "Jan"},
                                                        {"PrijmeniFO", "Novák"},
                                                        {"TitulFO", "Ing."},
                                                        {"NazUlice", "Hlavní"},
                                                        {"CP", "0012"},
                                                        {"COr", "5a"},
                                                        {"Misto", "Brno"},
                                                        {"PSC", "60200"},
                                                        {"Stat", "CZ"},
                                                        {"DIC", "CZ25596641"},
                                                        {"CUFO", "461"},
                                                        {"CPracUFO", "3002"},
                                                        {"TelFirmy", "541000111"},
                                                        {"EMail", "a@b.cz"},
                                                        {"OpravJmeno", "Jiří"},
                                                        {"OpravPrijmeni", "Dvořák"},
                                                        {"Postaveni", "jednatel"},
                                                        {"ZastJmeno", "Karel"},
                                                        {"ZastPrijmeni", "Říha"},
                                                        {"ZastNazev", "Daně s.r.o."},
                                                        {"ZastTyp", "P"},
                                                        {"KodZastupce", "2"},
                                                        {"ZastEvCislo", "77"},
                                                        {"ZastDatNar", "15.3.1970"},
                                                        {"ZastIC", "00123"},
                                                        {"SestJmeno", "Eva"},
                                                        {"SestPrijmeni", "Malá"},
                                                        {"Telefon", "603123456"},
                                                        {"DatSchranka", "abc7def"}},
                                                       {{"c_orient", "5a"},
                                                        {"c_pop", "12"},
                                                        {"c_pracufo", "3002"},
                                                        {"c_telef", "541000111"},
                                                        {"c_ufo", "461"},
                                                        {"dic", "25596641"},
                                                        {"email", "a@b.cz"},
                                                        {"id_dats", "abc7def"},
                                                        {"jmeno", "Jan"},
                                                        {"naz_obce", "Brno"},
                                                        {"opr_jmeno", "Jiří"},
                                                        {"opr_postaveni", "jednatel"},
                                                        {"opr_prijmeni", "Dvořák"},
                                                        {"prijmeni", "Novák"},
                                                        {"psc", "60200"},
                                                        {"sest_jmeno", "Eva"},
                                                        {"sest_prijmeni", "Malá"},
                                                        {"sest_telef", "603123456"},
                                                        {"stat", "CZ"},
                                                        {"titul", "Ing."},
                                                        {"typ_ds", "P"},
                                                        {"ulice", "Hlavní"},
                                                        {"zast_dat_nar", "15.03.1970"},
                                                        {"zast_ev_cislo", "77"},
                                                        {"zast_ic", "123"},
                                                        {"zast_jmeno", "Karel"},
                                                        {"zast_kod", "2"},
                                                        {"zast_nazev", "Daně s.r.o."},
                                                        {"zast_prijmeni", "Říha"},
                                                        {"zast_typ", "P"},
                                                        {"zkrobchjm", "Firma"}}},
                                           CompanyCase{
                                               "HouseNumberNotAWholeNumberAndRepresentativeOfZeros",
                                               {{"CP", "12a"}, {"ZastIC", "000"}, {"DIC", "CZ"}, {"Forma", "F"}},
                                               {{"typ_ds", "F"}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujKonHlaseniTest, TotalsSumTheirSectionsAndTheSummedRecords)
{
    const std::vector<Row> rows = {
        {{"OddilDPH", "A1"}, {"KodDPH", "1"}, {"Zaklad1", "100,25"}, {"Zaklad2", "9"}},
        {{"OddilDPH", "A1"}, {"KodDPH", "1"}, {"Zaklad1", "0,75"}},
        {{"OddilDPH", "A2"}, {"Zaklad1", "10"}, {"Zaklad2", "20"}, {"Zaklad3", "30,5"}, {"DPH1", "99"}},
        {{"OddilDPH", "A3"}, {"Zaklad1", "5000"}},
        {{"OddilDPH", "A4"}, {"Zaklad1", "1000"}, {"Zaklad2", "200"}, {"Zaklad3", "30"}},
        {{"OddilDPH", "A5"}, {"Zaklad1", "1"}, {"Zaklad2", "2"}, {"Zaklad3", "3"}},
        {{"OddilDPH", "A5"}, {"Zaklad1", "-0,5"}},
        {{"OddilDPH", "B1"}, {"KodDPH", "3"}, {"Zaklad1", "400"}, {"Zaklad2", "40"}, {"Zaklad3", "4"}},
        {{"OddilDPH", "B2"}, {"Zaklad1", "700"}, {"Zaklad2", "70"}, {"Zaklad3", "7"}},
        {{"OddilDPH", "B3"}, {"Zaklad1", "0,0001"}, {"Zaklad2", "0,0002"}, {"Zaklad3", "0,0003"}}};
    EXPECT_EQ(firstNamed(generate(rows), "VetaC"),
              (Record{"VetaC",
                      {{"celk_zd_a2", "60.5"},
                       {"obrat23", "1000.5"},
                       {"obrat5", "235"},
                       {"pln23", "700.0001"},
                       {"pln5", "77.0005"},
                       {"pln_rez_pren", "101"},
                       {"rez_pren23", "400"},
                       {"rez_pren5", "44"}}}));
}

TEST_F(GenerujKonHlaseniTest, SumsOfTenThousandRowsAreExact)
{
    std::vector<Row> rows(10000, Row{{"OddilDPH", "A5"}, {"Zaklad1", "0,0001"}, {"DPH1", "12345678901,2345"}});
    rows.resize(20000, Row{{"OddilDPH", "B3"}, {"Zaklad2", "0,0001"}, {"Zaklad3", "92233720368,5476"}});
    const std::vector<Record> all = generate(rows);
    EXPECT_EQ(firstNamed(all, "VetaA5"), (Record{"VetaA5", {{"dan1", "123456789012345"}, {"zakl_dane1", "1"}}}));
    EXPECT_EQ(firstNamed(all, "VetaB3"), (Record{"VetaB3", {{"zakl_dane2", "1"}, {"zakl_dane3", "922337203685476"}}}));
    EXPECT_EQ(firstNamed(all, "VetaC"), (Record{"VetaC", {{"obrat23", "1"}, {"pln5", "922337203685477"}}}));
}

struct FaultCase {
    const char* label;
    std::vector<Row> rows;
    const char* message;
};

void PrintTo(const FaultCase& row, std::ostream* out)
{
    *out << row.label;
}

class KonHlaseniFaultTest : public GenerujKonHlaseniTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(KonHlaseniFaultTest, ValueThatCannotBeReadOrSummedWritesNothing)
{
    EXPECT_EQ(failure(GetParam().rows), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KonHlaseniFaultTest,
    ::testing::Values(
        FaultCase{
            "CodeNotAWholeNumber", {{{"OddilDPH", "A1"}, {"KodDPH", "1a"}}}, "'1a' není platná celočíselná hodnota"},
        FaultCase{"CodeEmptyInB1", {{{"OddilDPH", "B1"}, {"KodDPH", ""}}}, "'' není platná celočíselná hodnota"},
        FaultCase{"AmountNotANumber",
                  {{{"OddilDPH", "A2"}, {"Zaklad3", "1.5"}}},
                  "Hodnotu '1.5' pole 'Zaklad3' nelze převést na hodnotu typu měna"},
        FaultCase{"DateNotADate",
                  {{{"OddilDPH", "B2"}, {"DatumKH", "31.2.2024"}}},
                  "Hodnotu '31.2.2024' pole 'DatumKH' nelze převést na datum a čas"},
        FaultCase{"ReducedNotAFlag",
                  {{{"OddilDPH", "B2"}, {"IsKraceny", "ano"}}},
                  "Hodnotu 'ano' pole 'IsKraceny' nelze převést na logickou hodnotu"},
        FaultCase{
            "SummedSectionBeyondCurrency",
            {{{"OddilDPH", "A5"}, {"DPH2", "900000000000000"}}, {{"OddilDPH", "A5"}, {"DPH2", "900000000000000"}}},
            "Přetečení hodnoty typu měna (pole 'DPH2')"},
        FaultCase{"TotalBeyondCurrency",
                  {{{"OddilDPH", "B2"}, {"Zaklad1", "500000000000000"}},
                   {{"OddilDPH", "B3"}, {"Zaklad1", "500000000000000"}}},
                  "Přetečení hodnoty typu měna"},
        FaultCase{"BasesOfOneRowBeyondCurrency",
                  {{{"OddilDPH", "A4"}, {"Zaklad2", "500000000000000"}, {"Zaklad3", "500000000000000"}}},
                  "Přetečení hodnoty typu měna"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujKonHlaseniTest, GeneratingTwiceGivesTheSameDocument)
{
    open({{"DIC", "CZ1"}, {"CUFO", "451"}}, kHeader,
         {{{"OddilDPH", "A4"}, {"Zaklad1", "10"}}, {{"OddilDPH", "A5"}, {"Zaklad1", "1"}}});
    forms::TGenerujKonHlaseni19 generator;
    link(generator);
    generator.Generuj();
    generator.Uloz(file_.string());
    const std::string first = readBytes(file_);
    generator.Generuj();
    generator.Uloz(file_.string());
    EXPECT_EQ(readBytes(file_), first);
    EXPECT_EQ(firstNamed(records(), "VetaC"), (Record{"VetaC", {{"obrat23", "11"}}}));
}

TEST_F(GenerujKonHlaseniTest, HeaderAndCompanyAreReadAtTheirCurrentRows)
{
    udFirmy_.SetData(packet(kCompanyColumns, {{{"DIC", "CZ1"}}, {{"DIC", "CZ2"}}}));
    hlavaDPH_.SetData(packet(kHeaderColumns, {{{"Rok", "2023"}}, {{"Rok", "2024"}}}));
    radky_.SetData(packet(kRowColumns, {}));
    udFirmy_.Next();
    hlavaDPH_.Next();
    forms::TGenerujKonHlaseni19 generator;
    link(generator);
    generator.Generuj();
    generator.Uloz(file_.string());
    const std::vector<Record> all = records();
    EXPECT_EQ(firstNamed(all, "VetaP"), (Record{"VetaP", {{"dic", "2"}}}));
    EXPECT_EQ(firstNamed(all, "VetaD"), (Record{"VetaD", {{"dokument", "KH1"}, {"k_uladis", "DPH"}, {"rok", "2024"}}}));
    EXPECT_EQ(udFirmy_.FieldByName("DIC").AsString(), "CZ2");
    EXPECT_EQ(hlavaDPH_.FieldByName("Rok").AsString(), "2024");
}

TEST_F(GenerujKonHlaseniTest, MissingColumnFailsTheFiling)
{
    udFirmy_.SetData(packet(kCompanyColumns, {{}}));
    hlavaDPH_.SetData(packet(kHeaderColumns, {kHeader}));
    std::vector<const char*> columns = kRowColumns;
    std::erase(columns, std::string_view("IsKraceny"));
    radky_.SetData(packet(columns, {{{"OddilDPH", "B2"}}}));
    forms::TGenerujKonHlaseni19 generator;
    link(generator);
    try {
        generator.Generuj();
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Pole 'IsKraceny' nebylo nalezeno");
    }
}

TEST_F(GenerujKonHlaseniTest, DatasetNotSetIsAnError)
{
    udFirmy_.SetData(packet(kCompanyColumns, {{}}));
    hlavaDPH_.SetData(packet(kHeaderColumns, {kHeader}));
    forms::TGenerujKonHlaseni19 generator;
    generator.SetDataSetUdFirmy(&udFirmy_);
    generator.SetDataSetHlavaDPH(&hlavaDPH_);
    try {
        generator.Generuj();
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Data formuláře nebyla načtena");
    }
}

// ---------------------------------------------------------------------------------------------
// The kind in the real main window.

using forms::TfrmTiskFormular;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "khlaseni";
const fs::path kSchema = fs::path(TEST_FIXTURES) / "xsd" / "dphkh1_epo2.xsd";
const std::vector<std::string> kKeys = {"UdFirmy", "HlavaDPH", "RadkyKHl"};

class KHlaseniTest : public kinds_test::KindWindowTest {
protected:
    std::string job(const std::string& set, const kinds_test::Replacements& replacements = {}, bool edit = false) const
    {
        return writeJob("khlaseni.ini", "KHlaseni", kKeys, kFixtures / set, replacements, edit);
    }
};

class KHlaseniWindowTest : public KHlaseniTest, public ::testing::WithParamInterface<kinds_test::Mode> {};

TEST_P(KHlaseniWindowTest, PrintStaysDisabledSaveAndMailEnabled)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(job("sada1", {}, GetParam().edit));
    showAndActivate(window);
    EXPECT_EQ(kinds_test::stateOf(window),
              (kinds_test::WindowState{"Kontrolní hlášení DPH", false, true, GetParam().edit}));
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, KHlaseniWindowTest, ::testing::ValuesIn(kinds_test::kModes),
                         [](const auto& info) { return std::string(info.param.label); });

struct SaveCase {
    const char* set;
    std::set<std::pair<std::string, std::string>> refused;  // none: the schema accepts the file
};

void PrintTo(const SaveCase& row, std::ostream* out)
{
    *out << row.set;
}

class KHlaseniSaveTest : public KHlaseniTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(KHlaseniSaveTest, SavedFilingEqualsTheGoldenFileEachTime)
{
    TfrmTiskFormular window(job(GetParam().set));
    showAndActivate(window);
    const std::string golden = readBytes(kFixtures / GetParam().set / "DPHKH1.golden.xml");
    EXPECT_EQ(save(window, "hlášení.xml"), golden);
    EXPECT_EQ(save(window, "hlášení.xml"), golden);
    EXPECT_EQ(save(window, "znovu.xml"), golden);

    const test_support::ToolResult lint = kinds_test::checkSchema(kSchema, file("znovu.xml"));
    EXPECT_EQ(lint.status == 0, GetParam().refused.empty()) << lint.err;
    EXPECT_EQ(kinds_test::refusedBySchema(lint.err), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Sets, KHlaseniSaveTest,
                         ::testing::Values(SaveCase{"sada1", {}},
                                           // The schema takes no data box, and wants the records' codes, bases, tax
                                           // numbers and flags that the form leaves out when empty or zero.
                                           SaveCase{"sada2",
                                                    {{"VetaP", "id_dats"},
                                                     {"VetaA1", "zakl_dane1"},
                                                     {"VetaA1", "kod_pred_pl"},
                                                     {"VetaA4", "kod_rezim_pl"},
                                                     {"VetaB1", "dic_dod"},
                                                     {"VetaB2", "zdph_44"}}},
                                           // Amounts in crowns and hellers in every section and total, with every
                                           // value the schema requires.
                                           SaveCase{"sada3", {}}),
                         [](const auto& info) { return std::string(info.param.set); });

struct FailedSaveCase {
    const char* label;
    const char* rows;  // the rows' data file under the kind's fixtures
    const char* message;
};

void PrintTo(const FailedSaveCase& row, std::ostream* out)
{
    *out << row.label;
}

class KHlaseniFailedSaveTest : public KHlaseniTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(KHlaseniFailedSaveTest, ErrorShownAndNothingWritten)
{
    TfrmTiskFormular window(job("sada1", {{"RadkyKHl", kFixtures / GetParam().rows}}));
    showAndActivate(window);
    const std::vector<std::string> before = filesLeft();
    EXPECT_EQ(failedSave(window, "hlášení.xml"), GetParam().message);
    EXPECT_EQ(filesLeft(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, KHlaseniFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"CodeNotAWholeNumber", "chyby/RadkyKodNeniCislo.xml",
                                                          "'1a' není platná celočíselná hodnota"},
                                           FailedSaveCase{"TotalBeyondCurrency", "chyby/RadkyMimoRozsah.xml",
                                                          "Přetečení hodnoty typu měna"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The errors of a rows file say where: the file, and the column or the line in it. A file
// that is not XML fails the set-up; a missing column or a sum past the currency's range fails
// the save. The lines are those xmllint reports.
struct DataErrorCase {
    const char* label;
    const char* rows;  // the rows' data file under the kind's fixtures
    bool atSetUp;
    std::string message;  // "@" stands for the rows' data file
};

void PrintTo(const DataErrorCase& row, std::ostream* out)
{
    *out << row.label;
}

class KHlaseniDataErrorTest : public KHlaseniTest, public ::testing::WithParamInterface<DataErrorCase> {};

TEST_P(KHlaseniDataErrorTest, MessageNamesTheFileAndWhereInIt)
{
    std::string expected = GetParam().message;
    expected.replace(expected.find('@'), 1, dataOf("RadkyKHl").string());
    TfrmTiskFormular window(job("sada1", {{"RadkyKHl", kFixtures / GetParam().rows}}));
    if (!GetParam().atSetUp) {
        showAndActivate(window);
        EXPECT_EQ(failedSave(window, "hlášení.xml"), expected);
        return;
    }
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KHlaseniDataErrorTest,
    ::testing::Values(
        DataErrorCase{"MissingColumn", "chyby/RadkyBezSloupce.xml", false, "Pole 'IsKraceny' nebylo nalezeno (soubor @)"},
        DataErrorCase{"SumBeyondCurrency", "chyby/RadkySoucetMimoRozsah.xml", false,
                      "Přetečení hodnoty typu měna (pole 'DPH2', soubor @)"},
        DataErrorCase{"NotWellFormed", "chyby/RadkyPoskozene.xml", true,
                      "Soubor @ není platný XML dokument: koncová značka elementu ROWDAT neodpovídá otevřenému "
                      "elementu ROWDATA (řádek 10)"},
        DataErrorCase{"Truncated", "chyby/RadkyNeukoncene.xml", true,
                      "Soubor @ není platný XML dokument: neočekávaný konec dokumentu: element FIELDS není ukončen "
                      "(řádek 7)"},
        DataErrorCase{"Windows1250DeclaredUtf8", "chyby/RadkyKodovani.xml", true,
                      "Soubor @ není platný XML dokument: znaky neodpovídají kódování UTF-8 (řádek 10)"},
        DataErrorCase{"AttributeWithoutValue", "chyby/RadkyAtributBezHodnoty.xml", true,
                      "Soubor @ není platný XML dokument: atribut IsKraceny nemá hodnotu (řádek 10)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both cases write KHlaseni.xml beside the test program, so they run in one test, one after
// the other: a filing that fails starts no mail and leaves no attachment, a good one is mailed.
TEST_F(KHlaseniTest, EmailMailsTheFilingNamedAfterTheKeyAndAFailedFilingNothing)
{
    const std::string attachment = platform::programFolder() + "KHlaseni.xml";
    fs::remove(attachment);
    {
        const test_support::FakeMail mail;
        test_support::ScriptedDialogs dialogs;
        dialogs.acceptException();
        {
            TfrmTiskFormular window(job("sada1", {{"RadkyKHl", kFixtures / "chyby" / "RadkyKodNeniCislo.xml"}}));
            showAndActivate(window);
            test_support::click(window, "btnEMail");
        }
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
        EXPECT_EQ(dialogs.calls()[0].text, "'1a' není platná celočíselná hodnota");
        EXPECT_TRUE(mail.composeCalls().empty());
        EXPECT_FALSE(fs::exists(attachment));
    }

    const kinds_test::Mailed mailed = email(job("sada1"), "KHlaseni.xml");
    const test_support::ComposeCall compose = {"",
                                               "Kontrolní hlášení DPH",
                                               "V příloze posílám kontrolní hlášení DPH v elektronické podobě",
                                               {attachment}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "sada1" / "DPHKH1.golden.xml"));
}

TEST_F(KHlaseniTest, CopyWritesTheThreeDatasetsAsTheyStand)
{
    TfrmTiskFormular window(job("sada1", {}, true));
    showAndActivate(window);
    copyData(window);
    const std::map<std::string, std::vector<std::string>> shown = {
        {"UdFirmy", {"DIC", "FirmaPO", "ZastDatNar"}},
        {"HlavaDPH", {"Rok", "TypKHl", "Datum"}},
        {"RadkyKHl", {"OddilDPH", "DokladKH", "Zaklad1", "IsKraceny"}}};
    for (const auto& [key, columns] : shown) {
        EXPECT_EQ(kinds_test::fieldsOf(copyOf(key)), kinds_test::fieldsOf(dataOf(key))) << key;
        EXPECT_EQ(kinds_test::rowsOf(copyOf(key), columns), kinds_test::rowsOf(dataOf(key), columns)) << key;
    }
    EXPECT_EQ(kinds_test::rowsOf(copyOf("RadkyKHl"), {"OddilDPH"}).size(), 11u);
}

} // namespace
