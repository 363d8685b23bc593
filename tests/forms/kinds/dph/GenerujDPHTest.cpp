// The filing "DPHDP3" of the VAT return from datasets made in memory: which attribute each
// value gives, when it is left out, the records of the reason text, and what a failure leaves.
#include "forms/kinds/dph/GenerujDPH.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/FilingRecords.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ClientDataSet;
using Values = kinds_test::TextRow;
using kinds_test::Attributes;
using kinds_test::named;
using kinds_test::Record;

const std::vector<std::string> kCompanyColumns = {
    "OKEC",         "COr",       "CP",          "CPracUFO",  "TelFirmy",      "CUFO",       "DIC",        "EMail",
    "JmenoFO",      "Misto",     "OpravJmeno",  "Postaveni", "OpravPrijmeni", "PrijmeniFO", "PSC",        "SestJmeno",
    "SestPrijmeni", "Telefon",   "Stat",        "TitulFO",   "Forma",         "NazUlice",   "ZastDatNar", "ZastEvCislo",
    "ZastIC",       "ZastJmeno", "KodZastupce", "ZastNazev", "ZastPrijmeni",  "ZastTyp",    "FirmaPO"};
const std::vector<std::string> kHeaderColumns = {"Mesic",       "Ctvrt",       "Rok",     "Typ",     "Datum",
                                                 "DenZjisteni", "KodNaslRoku", "DatumOd", "DatumDo", "TextDuvodu"};

// The records of amounts: each attribute with the column of the table of lines it shows.
const std::vector<std::pair<std::string, Attributes>> kAmounts = {
    {"Veta1", {{"dan23", "D010"},        {"dan5", "D020"},        {"dan_dzb23", "D070"},   {"dan_dzb5", "D080"},
               {"dan_pdop_nrg", "D090"}, {"dan_psl23_e", "D050"}, {"dan_psl23_z", "D120"}, {"dan_psl5_e", "D060"},
               {"dan_psl5_z", "D130"},   {"dan_pzb23", "D030"},   {"dan_pzb5", "D040"},    {"dan_rpren23", "D100"},
               {"dan_rpren5", "D110"},   {"dov_zb23", "Z070"},    {"dov_zb5", "Z080"},     {"obrat23", "Z010"},
               {"obrat5", "Z020"},       {"p_dop_nrg", "Z090"},   {"p_sl23_e", "Z050"},    {"p_sl23_z", "Z120"},
               {"p_sl5_e", "Z060"},      {"p_sl5_z", "Z130"},     {"p_zb23", "Z030"},      {"p_zb5", "Z040"},
               {"rez_pren23", "Z100"},   {"rez_pren5", "Z110"}}},
    {"Veta2",
     {{"dod_dop_nrg", "Z230"},
      {"dod_zb", "Z200"},
      {"pln_ost", "Z260"},
      {"pln_rez_pren", "Z250"},
      {"pln_sluzby", "Z210"},
      {"pln_vyvoz", "Z220"},
      {"pln_zaslani", "Z240"}}},
    {"Veta3",
     {{"dov_osv", "Z320"}, {"opr_dluz", "Z340"}, {"opr_verit", "Z330"}, {"tri_dozb", "Z310"}, {"tri_pozb", "Z300"}}},
    {"Veta4", {{"dov_cu", "Z420"},      {"nar_maj", "Z470"},       {"nar_zdp23", "Z430"},  {"nar_zdp5", "Z440"},
               {"od_maj", "D471"},      {"od_zdp23", "D431"},      {"od_zdp5", "D441"},    {"odkr_maj", "D472"},
               {"odkr_zdp23", "D432"},  {"odkr_zdp5", "D442"},     {"odp_cu", "D422"},     {"odp_cu_nar", "D421"},
               {"odp_rez_nar", "D451"}, {"odp_rezim", "D452"},     {"odp_sum_kr", "D462"}, {"odp_sum_nar", "D461"},
               {"odp_tuz23", "D402"},   {"odp_tuz23_nar", "D401"}, {"odp_tuz5", "D412"},   {"odp_tuz5_nar", "D411"},
               {"pln23", "Z400"},       {"pln5", "Z410"}}},
    {"Veta5",
     {{"koef_p20_nov", "Koef1"},
      {"koef_p20_vypor", "Koef2"},
      {"odp_uprav_kf", "D520"},
      {"pln_nkf", "Z511"},
      {"plnosv_kf", "Z500"},
      {"plnosv_nkf", "Z512"},
      {"vypor_odp", "D530"}}},
    {"Veta6",
     {{"dan_vrac", "D610"},
      {"dan_zocelk", "D620"},
      {"dano", "D660"},
      {"dano_da", "D640"},
      {"dano_no", "D650"},
      {"odp_zocelk", "D630"},
      {"uprav_odp", "D600"}}},
};

std::vector<std::string> lineColumns()
{
    std::vector<std::string> columns;
    for (const auto& [record, attributes] : kAmounts)
        for (const auto& [attribute, column] : attributes)
            columns.push_back(column);
    columns.push_back("R5");
    return columns;
}

// The current rows of the header and the lines, the values a case gives laid over these; the
// company block is empty.
Values headerDefaults()
{
    return {{"Mesic", "01"}, {"Ctvrt", "0"}, {"Rok", "2024"}, {"Typ", "R"}, {"Datum", "25.02.2024"}};
}
Values lineDefaults()
{
    Values values;
    for (const std::string& column : lineColumns())
        values[column] = column == "R5" ? "" : "0";
    return values;
}

Values over(Values values, const Values& changes)
{
    for (const auto& [column, value] : changes)
        values[column] = value;
    return values;
}

// A dataset of text columns and a row of the values for each entry, the first row current.
void fill(ClientDataSet& dataSet, const std::vector<std::string>& columns, const std::vector<Values>& rows)
{
    kinds_test::openRows(dataSet, kinds_test::textColumns(columns, 1000), rows);
}

class GenerujDPHTest : public ::testing::Test {
protected:
    // Builds the three datasets from the defaults and the changes, generates and saves.
    std::vector<Record> generate(const Values& company, const Values& header, const Values& lines)
    {
        fill(udFirmy_, kCompanyColumns, {company});
        fill(hlavaDPH_, kHeaderColumns, {over(headerDefaults(), header)});
        fill(tabDPH_, lineColumns(), {over(lineDefaults(), lines)});
        return save();
    }

    // Generates from the datasets as they stand and saves.
    std::vector<Record> save()
    {
        forms::TGenerujDPH generator;
        generator.SetDataSetUdFirmy(&udFirmy_);
        generator.SetDataSetHlavaDPH(&hlavaDPH_);
        generator.SetDataSetTabDPH(&tabDPH_);
        generator.Generuj();
        generator.Uloz(file_.string());
        return kinds_test::filingRecords(file_, "DPHDP3", {{"nazevSW", "MORVAK"}});
    }

    const test_support::TempFolder folder_;
    const fs::path file_ = folder_.path() / "DPHDP3.xml";
    ClientDataSet udFirmy_;
    ClientDataSet hlavaDPH_;
    ClientDataSet tabDPH_;
};

TEST_F(GenerujDPHTest, EightRecordsInTheirOrderAlsoWithEveryAmountZero)
{
    const std::vector<Record> all = generate({}, {}, {});
    const Attributes vetaD = {
        {"d_poddp", "25.02.2024"}, {"dapdph_forma", "B"}, {"dokument", "DP3"}, {"k_uladis", "DPH"},
        {"mesic", "01"},           {"rok", "2024"},       {"trans", "A"},      {"typ_platce", "P"}};
    EXPECT_EQ(all,
              (std::vector<Record>{{"VetaD", vetaD},
                                   {"VetaP", {}},
                                   {"Veta1", {}},
                                   {"Veta2", {}},
                                   {"Veta3", {}},
                                   {"Veta4", {}},
                                   {"Veta5", {}},
                                   {"Veta6", {}}}));
}

TEST_F(GenerujDPHTest, EveryAmountGoesToItsAttribute)
{
    // Each column holds its own name, which is no zero.
    Values lines;
    for (const std::string& column : lineColumns())
        lines[column] = column;
    const std::vector<Record> all = generate({}, {}, lines);
    for (const auto& [name, attributes] : kAmounts)
        EXPECT_EQ(named(all, name), std::vector<Record>{(Record{name, attributes})});
}

struct ValueCase {
    const char* label;
    Values company;
    Values header;
    Values lines;
    const char* record;
    std::vector<Attributes> expected;  // every record of that name, in order
};

void PrintTo(const ValueCase& row, std::ostream* out)
{
    *out << row.label;
}

class GenerujDPHValueTest : public GenerujDPHTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(GenerujDPHValueTest, WritesTheRecordByItsRules)
{
    const std::vector<Record> all = generate(GetParam().company, GetParam().header, GetParam().lines);
    std::vector<Record> expected;
    for (const Attributes& attributes : GetParam().expected)
        expected.push_back({GetParam().record, attributes});
    EXPECT_EQ(named(all, GetParam().record), expected);
}

// "VetaD" of the default header with some attributes changed or left out.
Attributes vetaD(const Values& changes, const std::vector<std::string>& leftOut = {})
{
    const std::vector<std::string> order = {"c_okec",   "ctvrt",      "d_poddp",  "d_zjist", "dapdph_forma",
                                            "dokument", "k_uladis",   "kod_zo",   "mesic",   "rok",
                                            "trans",    "typ_platce", "zdobd_od", "zdobd_do"};
    const Values values = over({{"d_poddp", "25.02.2024"},
                                {"dapdph_forma", "B"},
                                {"dokument", "DP3"},
                                {"k_uladis", "DPH"},
                                {"mesic", "01"},
                                {"rok", "2024"},
                                {"trans", "A"},
                                {"typ_platce", "P"}},
                               changes);
    Attributes attributes;
    for (const std::string& name : order) {
        const auto value = values.find(name);
        if (value != values.end() && std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
            attributes.emplace_back(name, value->second);
    }
    return attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Records, GenerujDPHValueTest,
    ::testing::Values(
        ValueCase{"RegularFormIsB", {}, {{"Typ", "R"}}, {}, "VetaD", {vetaD({{"dapdph_forma", "B"}})}},
        ValueCase{"SupplementaryFormAsItStands", {}, {{"Typ", "D"}}, {}, "VetaD", {vetaD({{"dapdph_forma", "D"}})}},
        ValueCase{"CorrectiveFormAsItStands", {}, {{"Typ", "O"}}, {}, "VetaD", {vetaD({{"dapdph_forma", "O"}})}},
        ValueCase{"OtherFormAsItStands", {}, {{"Typ", "R "}}, {}, "VetaD", {vetaD({{"dapdph_forma", "R "}})}},
        ValueCase{"EmptyFormWritten", {}, {{"Typ", ""}}, {}, "VetaD", {vetaD({{"dapdph_forma", ""}})}},
        ValueCase{"NoLiabilityMarkGivesN", {}, {}, {{"R5", "X"}}, "VetaD", {vetaD({{"trans", "N"}})}},
        ValueCase{"LowerCaseMarkGivesA", {}, {}, {{"R5", "x"}}, "VetaD", {vetaD({{"trans", "A"}})}},
        ValueCase{"OtherMarkGivesA", {}, {}, {{"R5", " X"}}, "VetaD", {vetaD({{"trans", "A"}})}},
        ValueCase{"ZeroPeriodsLeftOut", {}, {{"Mesic", "00"}, {"Ctvrt", "0"}}, {}, "VetaD", {vetaD({}, {"mesic"})}},
        ValueCase{
            "QuarterWritten", {}, {{"Mesic", "00"}, {"Ctvrt", "3"}}, {}, "VetaD", {vetaD({{"ctvrt", "3"}}, {"mesic"})}},
        ValueCase{"BothPeriodsWritten",
                  {},
                  {{"Mesic", "05"}, {"Ctvrt", "2"}},
                  {},
                  "VetaD",
                  {vetaD({{"ctvrt", "2"}, {"mesic", "05"}})}},
        ValueCase{"PeriodZerosInOtherFormsWritten",
                  {},
                  {{"Mesic", "0"}, {"Ctvrt", " 0"}},
                  {},
                  "VetaD",
                  {vetaD({{"ctvrt", " 0"}, {"mesic", "0"}})}},
        ValueCase{"EmptyYearAndDateWritten",
                  {},
                  {{"Rok", ""}, {"Datum", ""}},
                  {},
                  "VetaD",
                  {vetaD({{"rok", ""}, {"d_poddp", ""}})}},
        ValueCase{
            "OptionalValuesWrittenWhenNotEmpty",
            {{"OKEC", "41200"}},
            {{"DenZjisteni", "02.05.2024"}, {"KodNaslRoku", "Q"}, {"DatumOd", "01.02.2024"}, {"DatumDo", "15.02.2024"}},
            {},
            "VetaD",
            {vetaD({{"c_okec", "41200"},
                    {"d_zjist", "02.05.2024"},
                    {"kod_zo", "Q"},
                    {"zdobd_od", "01.02.2024"},
                    {"zdobd_do", "15.02.2024"}})}},
        ValueCase{"OptionalBlanksWritten",
                  {{"OKEC", " "}},
                  {{"DenZjisteni", "  "}, {"KodNaslRoku", " "}, {"DatumOd", " "}, {"DatumDo", " "}},
                  {},
                  "VetaD",
                  {vetaD({{"c_okec", " "}, {"d_zjist", "  "}, {"kod_zo", " "}, {"zdobd_od", " "}, {"zdobd_do", " "}})}},
        ValueCase{"ZeroAmountLeftOut", {}, {}, {{"D010", "0"}}, "Veta1", {{}}},
        ValueCase{"ZeroAmountInBlanksLeftOut", {}, {}, {{"D010", " 0  "}}, "Veta1", {{}}},
        ValueCase{"ZeroWithDecimalsWritten", {}, {}, {{"D010", "0,00"}}, "Veta1", {{{"dan23", "0.00"}}}},
        ValueCase{"EmptyAmountWrittenEmpty", {}, {}, {{"D010", ""}}, "Veta1", {{{"dan23", ""}}}},
        ValueCase{"AmountAsReadWithAPoint",
                  {},
                  {},
                  {{"D010", " -1250,5"}, {"Z010", "12"}},
                  "Veta1",
                  {{{"dan23", " -1250.5"}, {"obrat23", "12"}}}},
        ValueCase{"TaxNumberWithoutPrefix", {{"DIC", "CZ12345678"}}, {}, {}, "VetaP", {{{"dic", "12345678"}}}},
        ValueCase{"TaxNumberOfTwoCharactersLeftOut", {{"DIC", "CZ"}}, {}, {}, "VetaP", {{}}},
        ValueCase{"RepresentativeTenZerosLeftOut", {{"ZastIC", " 0000000000 "}}, {}, {}, "VetaP", {{}}},
        ValueCase{"RepresentativeBlankLeftOut", {{"ZastIC", ""}}, {}, {}, "VetaP", {{}}},
        ValueCase{
            "RepresentativeNumberWritten", {{"ZastIC", "0025596641"}}, {}, {}, "VetaP", {{{"zast_ic", "0025596641"}}}},
        ValueCase{"ReasonLinesWithAnEmptyOne",
                  {},
                  {{"TextDuvodu", "První důvod\r\n\r\n Třetí "}},
                  {},
                  "VetaR",
                  {{{"kod_sekce", "D"}, {"poradi", "1"}, {"t_prilohy", "První důvod"}},
                   {{"kod_sekce", "D"}, {"poradi", "2"}, {"t_prilohy", ""}},
                   {{"kod_sekce", "D"}, {"poradi", "3"}, {"t_prilohy", " Třetí "}}}},
        ValueCase{"ReasonLineBreaksOfEveryKind",
                  {},
                  {{"TextDuvodu", "a\nb\rc\r\n\nd"}},
                  {},
                  "VetaR",
                  {{{"kod_sekce", "D"}, {"poradi", "1"}, {"t_prilohy", "a"}},
                   {{"kod_sekce", "D"}, {"poradi", "2"}, {"t_prilohy", "b"}},
                   {{"kod_sekce", "D"}, {"poradi", "3"}, {"t_prilohy", "c"}},
                   {{"kod_sekce", "D"}, {"poradi", "4"}, {"t_prilohy", ""}},
                   {{"kod_sekce", "D"}, {"poradi", "5"}, {"t_prilohy", "d"}}}},
        ValueCase{"ReasonWithBreakAtTheEnd",
                  {},
                  {{"TextDuvodu", "Jediný\r\n"}},
                  {},
                  "VetaR",
                  {{{"kod_sekce", "D"}, {"poradi", "1"}, {"t_prilohy", "Jediný"}}}},
        ValueCase{"ReasonStartingWithABreak",
                  {},
                  {{"TextDuvodu", "\nDruhý"}},
                  {},
                  "VetaR",
                  {{{"kod_sekce", "D"}, {"poradi", "1"}, {"t_prilohy", ""}},
                   {{"kod_sekce", "D"}, {"poradi", "2"}, {"t_prilohy", "Druhý"}}}},
        ValueCase{"ReasonOfBlanksGivesNone", {}, {{"TextDuvodu", "  \r\n \t"}}, {}, "VetaR", {}},
        ValueCase{"NoReasonGivesNone", {}, {{"TextDuvodu", ""}}, {}, "VetaR", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujDPHTest, ReasonRecordsFollowTheAmounts)
{
    const std::vector<Record> all = generate({}, {{"TextDuvodu", "a\r\nb"}}, {});
    std::vector<std::string> names;
    for (const Record& record : all)
        names.push_back(record.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"VetaD", "VetaP", "Veta1", "Veta2", "Veta3", "Veta4", "Veta5", "Veta6", "VetaR",
                                        "VetaR"}));
}

TEST_F(GenerujDPHTest, ReadsTheCurrentRowsAndLeavesThemThere)
{
    fill(udFirmy_, kCompanyColumns, {{{"Misto", "Brno"}}, {{"Misto", "Praha"}}});
    fill(hlavaDPH_, kHeaderColumns,
         {over(headerDefaults(), {{"Rok", "2023"}}), over(headerDefaults(), {{"Rok", "2024"}})});
    fill(tabDPH_, lineColumns(), {over(lineDefaults(), {{"D010", "1"}}), over(lineDefaults(), {{"D010", "2"}})});
    for (ClientDataSet* dataSet : {&udFirmy_, &hlavaDPH_, &tabDPH_})
        dataSet->Next();

    const std::vector<Record> all = save();
    EXPECT_EQ(named(all, "VetaD"), std::vector<Record>{(Record{"VetaD", vetaD({{"rok", "2024"}})})});
    EXPECT_EQ(named(all, "VetaP"), std::vector<Record>{(Record{"VetaP", {{"naz_obce", "Praha"}}})});
    EXPECT_EQ(named(all, "Veta1"), std::vector<Record>{(Record{"Veta1", {{"dan23", "2"}}})});
    for (ClientDataSet* dataSet : {&udFirmy_, &hlavaDPH_, &tabDPH_}) {
        EXPECT_EQ(dataSet->RecNo(), 2);
        EXPECT_FALSE(dataSet->Eof());
    }
}

struct MissingCase {
    const char* label;
    int dataSet;  // 0 company, 1 header, 2 lines
    const char* column;
};

void PrintTo(const MissingCase& row, std::ostream* out)
{
    *out << row.label;
}

class GenerujDPHMissingTest : public GenerujDPHTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GenerujDPHMissingTest, MissingColumnFailsTheWholeFilingAndSavesNothing)
{
    std::vector<std::string> columns[] = {kCompanyColumns, kHeaderColumns, lineColumns()};
    const Values defaults[] = {{}, headerDefaults(), lineDefaults()};
    ClientDataSet* dataSets[] = {&udFirmy_, &hlavaDPH_, &tabDPH_};
    for (int i = 0; i < 3; ++i) {
        Values values = defaults[i];
        if (i == GetParam().dataSet) {
            std::erase(columns[i], GetParam().column);
            values.erase(GetParam().column);
        }
        fill(*dataSets[i], columns[i], {values});
    }
    forms::TGenerujDPH generator;
    generator.SetDataSetUdFirmy(&udFirmy_);
    generator.SetDataSetHlavaDPH(&hlavaDPH_);
    generator.SetDataSetTabDPH(&tabDPH_);
    try {
        generator.Generuj();
        FAIL() << "no error";
    } catch (const platform::DataSetError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("Pole '") + GetParam().column + "' nebylo nalezeno");
    }
    EXPECT_THROW(generator.Uloz(file_.string()), std::logic_error);
    EXPECT_FALSE(fs::exists(file_));
}

INSTANTIATE_TEST_SUITE_P(Columns, GenerujDPHMissingTest,
                         ::testing::Values(MissingCase{"CompanyActivity", 0, "OKEC"},
                                           MissingCase{"CompanyRepresentative", 0, "ZastIC"},
                                           MissingCase{"HeaderReasonReadLast", 1, "TextDuvodu"},
                                           MissingCase{"LineAmount", 2, "D600"}, MissingCase{"LineMark", 2, "R5"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujDPHTest, DatasetNotSetIsAnError)
{
    fill(udFirmy_, kCompanyColumns, {{}});
    fill(hlavaDPH_, kHeaderColumns, {headerDefaults()});
    forms::TGenerujDPH generator;
    generator.SetDataSetUdFirmy(&udFirmy_);
    generator.SetDataSetHlavaDPH(&hlavaDPH_);
    try {
        generator.Generuj();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Data formuláře nebyla načtena");
    }
}

} // namespace
