// What the kinds of the VAT family share, on datasets made in memory: the company columns, the
// period texts and the taxpayer record "VetaP".
#include "forms/kinds/dph/SloupceDPH.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/DataRows.h"

namespace {

using platform::ClientDataSet;
using platform::FieldType;
using Values = kinds_test::TextRow;

const std::vector<std::string> kCompanySources = {"ZastEvCislo", "ZastDatNar",   "ZastIC",      "ZastNazev",
                                                  "ZastJmeno",   "ZastPrijmeni", "OpravJmeno",  "OpravPrijmeni",
                                                  "Postaveni",   "SestJmeno",    "SestPrijmeni"};
const std::vector<std::string> kPeriodSources = {"Mesic", "Ctvrt", "Rok"};

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Opens the dataset empty with text columns of 200 characters and the calculated columns that
// `add` appends and `compute` fills.
void open(ClientDataSet& dataSet, const std::vector<std::string>& columns,
          const std::function<void(forms::TProceduryDataSet&)>& add, const std::function<void(ClientDataSet&)>& compute)
{
    kinds_test::openCalculated(dataSet, kinds_test::textColumns(columns, 200), add, compute);
}

using kinds_test::appendRow;

struct Layout {
    std::string name;
    int size;
    bool calculated;

    friend bool operator==(const Layout&, const Layout&) = default;
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name << " (" << layout.size << (layout.calculated ? ", calculated)" : ")");
}

struct LayoutCase {
    const char* label;
    std::vector<std::string> sources;
    std::function<void(forms::TProceduryDataSet&)> add;
    std::function<void(ClientDataSet&)> compute;
    std::vector<Layout> calculated;
};

void PrintTo(const LayoutCase& row, std::ostream* out)
{
    *out << row.label;
}

class SloupceLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SloupceLayoutTest, TextColumnsOfTheirSizesFollowTheStoredOnes)
{
    ClientDataSet dataSet;
    open(dataSet, GetParam().sources, GetParam().add, GetParam().compute);
    std::vector<Layout> expected;
    for (const std::string& source : GetParam().sources)
        expected.push_back({source, 200, false});
    expected.insert(expected.end(), GetParam().calculated.begin(), GetParam().calculated.end());
    std::vector<Layout> fields;
    for (const platform::Field* field : dataSet.Fields()) {
        EXPECT_EQ(field->DataType(), FieldType::String) << field->FieldName();
        fields.push_back({field->FieldName(), field->Size(), field->Calculated()});
    }
    EXPECT_EQ(fields, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SloupceLayoutTest,
    ::testing::Values(LayoutCase{"Company",
                                 kCompanySources,
                                 forms::PridejSloupceFirmy,
                                 forms::SpocitejSloupceFirmy,
                                 {{"IdentifikaceZast", 70, true},
                                  {"TiskJmenoNeboFirma", 100, true},
                                  {"TiskOpravnenaOsoba", 100, true},
                                  {"TiskKontakt", 100, true}}},
                      LayoutCase{"Period",
                                 kPeriodSources,
                                 forms::PridejTiskObdobi,
                                 forms::SpocitejTiskObdobi,
                                 {{"TiskMesic", 2, true}, {"TiskCtvrtleti", 1, true}, {"TiskRok", 4, true}}}),
    [](const auto& info) { return std::string(info.param.label); });

struct CompanyCase {
    const char* label;
    Values sources;
    std::string identifikace;  // "IdentifikaceZast"
    std::string jmeno;  // "TiskJmenoNeboFirma"
    std::string opravnena;  // "TiskOpravnenaOsoba"
    std::string kontakt;  // "TiskKontakt"
};

void PrintTo(const CompanyCase& row, std::ostream* out)
{
    *out << row.label;
}

class SloupceFirmyTest : public ::testing::TestWithParam<CompanyCase> {};

TEST_P(SloupceFirmyTest, FillsTheFourColumnsOfTheCurrentRow)
{
    ClientDataSet dataSet;
    open(dataSet, kCompanySources, forms::PridejSloupceFirmy, forms::SpocitejSloupceFirmy);
    // A row before it, of other values, shows that each row gets its own.
    appendRow(dataSet,
           {{"ZastEvCislo", "9999"}, {"ZastNazev", "Jiný zástupce"}, {"OpravJmeno", "Jiný"}, {"SestJmeno", "Jiná"}});
    appendRow(dataSet, GetParam().sources);
    EXPECT_EQ(dataSet.FieldByName("IdentifikaceZast").AsString(), GetParam().identifikace);
    EXPECT_EQ(dataSet.FieldByName("TiskJmenoNeboFirma").AsString(), GetParam().jmeno);
    EXPECT_EQ(dataSet.FieldByName("TiskOpravnenaOsoba").AsString(), GetParam().opravnena);
    EXPECT_EQ(dataSet.FieldByName("TiskKontakt").AsString(), GetParam().kontakt);

    dataSet.First();
    EXPECT_EQ(dataSet.FieldByName("IdentifikaceZast").AsString(), "9999");
    EXPECT_EQ(dataSet.FieldByName("TiskJmenoNeboFirma").AsString(), "Jiný zástupce");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SloupceFirmyTest,
    ::testing::Values(CompanyCase{"RegistrationNumberBeforeCompanyNumber",
                                  {{"ZastEvCislo", "1234"},
                                   {"ZastIC", "0012345678"},
                                   {"ZastDatNar", "15.03.1970"},
                                   {"ZastNazev", "Daňová kancelář Říha s.r.o."},
                                   {"ZastJmeno", "Karel"},
                                   {"ZastPrijmeni", "Říha"},
                                   {"OpravJmeno", "Jiří"},
                                   {"OpravPrijmeni", "Dvořák"},
                                   {"Postaveni", "jednatel"},
                                   {"SestJmeno", "Eva"},
                                   {"SestPrijmeni", "Malá"}},
                                  "1234",
                                  "Daňová kancelář Říha s.r.o.",
                                  "Jiří Dvořák / jednatel",
                                  "Eva Malá"},
                      CompanyCase{"ValuesUsedUntrimmed",
                                  {{"ZastEvCislo", " EV 7 "},
                                   {"ZastNazev", " Kancelář "},
                                   {"OpravJmeno", " Jiří"},
                                   {"SestPrijmeni", "Malá "}},
                                  " EV 7 ",
                                  " Kancelář ",
                                  " Jiří  / ",
                                  " Malá "},
                      CompanyCase{"CompanyNumberWithoutLeadingZeros",
                                  {{"ZastEvCislo", "   "},
                                   {"ZastIC", "0012345678"},
                                   {"ZastDatNar", "15.03.1970"},
                                   {"ZastNazev", "  "},
                                   {"ZastJmeno", "Karel"},
                                   {"ZastPrijmeni", "Říha"}},
                                  "12345678",
                                  "Karel Říha",
                                  "  / ",
                                  " "},
                      CompanyCase{"CompanyNumberTrimmedAfterTheZeros",
                                  {{"ZastIC", "00 4711 "}, {"ZastJmeno", "Karel"}, {"Postaveni", "jednatel"}},
                                  "4711",
                                  "",
                                  "  / jednatel",
                                  " "},
                      CompanyCase{"LeadingBlankStopsTheZeroRemoval",
                                  {{"ZastIC", " 0012"}, {"ZastPrijmeni", "Říha"}, {"SestJmeno", "Eva"}},
                                  "0012",
                                  " Říha",
                                  "  / ",
                                  "Eva "},
                      CompanyCase{"TenZerosGiveTheBirthDate",
                                  {{"ZastIC", "0000000000"}, {"ZastDatNar", "15.03.1970"}},
                                  "15.03.1970",
                                  "",
                                  "  / ",
                                  " "},
                      CompanyCase{"NothingGivesTheEmptyBirthDate", {}, "", "", "  / ", " "},
                      CompanyCase{"LongValuesCutToTheColumnSize",
                                  {{"ZastEvCislo", repeated("Ž", 80)},
                                   {"ZastNazev", repeated("Ř", 120)},
                                   {"OpravJmeno", repeated("a", 60)},
                                   {"OpravPrijmeni", repeated("b", 60)},
                                   {"SestJmeno", repeated("c", 99)},
                                   {"SestPrijmeni", "d"}},
                                  repeated("Ž", 70),
                                  repeated("Ř", 100),
                                  repeated("a", 60) + " " + repeated("b", 39),
                                  repeated("c", 99) + " "}),
    [](const auto& info) { return std::string(info.param.label); });

struct PeriodCase {
    const char* label;
    Values sources;
    std::string mesic;
    std::string ctvrtleti;
    std::string rok;
};

void PrintTo(const PeriodCase& row, std::ostream* out)
{
    *out << row.label;
}

class TiskObdobiTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(TiskObdobiTest, EmptiesOnlyTheExactZeroTexts)
{
    ClientDataSet dataSet;
    open(dataSet, kPeriodSources, forms::PridejTiskObdobi, forms::SpocitejTiskObdobi);
    appendRow(dataSet, GetParam().sources);
    EXPECT_EQ(dataSet.FieldByName("TiskMesic").AsString(), GetParam().mesic);
    EXPECT_EQ(dataSet.FieldByName("TiskCtvrtleti").AsString(), GetParam().ctvrtleti);
    EXPECT_EQ(dataSet.FieldByName("TiskRok").AsString(), GetParam().rok);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TiskObdobiTest,
    ::testing::Values(PeriodCase{"ZeroTexts", {{"Mesic", "00"}, {"Ctvrt", "0"}, {"Rok", "0000"}}, "", "", ""},
                      PeriodCase{"Values", {{"Mesic", "03"}, {"Ctvrt", "2"}, {"Rok", "2024"}}, "03", "2", "2024"},
                      PeriodCase{"ShorterZerosStay", {{"Mesic", "0"}, {"Ctvrt", "4"}, {"Rok", "0"}}, "0", "4", "0"},
                      // Not emptied; the column keeps its first two characters.
                      PeriodCase{
                          "LeadingBlankStays", {{"Mesic", " 00"}, {"Ctvrt", "0"}, {"Rok", "000"}}, " 0", "", "000"},
                      PeriodCase{"EmptyStaysEmpty", {}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The columns of "VetaP" in the order of its attributes.
const std::vector<std::pair<std::string, std::string>> kVetaP = {
    {"c_orient", "COr"},
    {"c_pop", "CP"},
    {"c_pracufo", "CPracUFO"},
    {"c_telef", "TelFirmy"},
    {"c_ufo", "CUFO"},
    {"dic", "DIC"},
    {"email", "EMail"},
    {"jmeno", "JmenoFO"},
    {"naz_obce", "Misto"},
    {"opr_jmeno", "OpravJmeno"},
    {"opr_postaveni", "Postaveni"},
    {"opr_prijmeni", "OpravPrijmeni"},
    {"prijmeni", "PrijmeniFO"},
    {"psc", "PSC"},
    {"sest_jmeno", "SestJmeno"},
    {"sest_prijmeni", "SestPrijmeni"},
    {"sest_telef", "Telefon"},
    {"stat", "Stat"},
    {"titul", "TitulFO"},
    {"typ_ds", "Forma"},
    {"ulice", "NazUlice"},
    {"zast_dat_nar", "ZastDatNar"},
    {"zast_ev_cislo", "ZastEvCislo"},
    {"zast_ic", "ZastIC"},
    {"zast_jmeno", "ZastJmeno"},
    {"zast_kod", "KodZastupce"},
    {"zast_nazev", "ZastNazev"},
    {"zast_prijmeni", "ZastPrijmeni"},
    {"zast_typ", "ZastTyp"},
    {"zkrobchjm", "FirmaPO"},
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

// "VetaP" written from a company block of one row holding the values.
Attributes vetaP(const Values& values)
{
    std::vector<std::string> columns;
    for (const auto& [attribute, column] : kVetaP)
        columns.push_back(column);
    ClientDataSet dataSet;
    kinds_test::openRows(dataSet, kinds_test::textColumns(columns, 200), {values});
    platform::XmlDocument document("1.0", "windows-1250");
    platform::XmlElement veta = document.createRoot("VetaP");
    forms::ZapisVetaPDPH(veta, dataSet);
    Attributes written;
    for (const platform::XmlAttribute& attribute : veta.attributes())
        written.emplace_back(attribute.name, attribute.value);
    return written;
}

TEST(VetaPDPHTest, WritesEveryFilledColumnInTheOrderOfTheRecord)
{
    Values values;
    Attributes expected;
    for (const auto& [attribute, column] : kVetaP) {
        values[column] = column + " ř";
        expected.emplace_back(attribute, attribute == "dic" ? "Pr ř" : column + " ř");
    }
    values["DIC"] = "CZPr ř";
    EXPECT_EQ(vetaP(values), expected);
}

struct VetaPCase {
    const char* label;
    const char* column;
    const char* value;
    std::optional<std::string> written;  // the attribute of the column; none: left out
};

void PrintTo(const VetaPCase& row, std::ostream* out)
{
    *out << row.label;
}

class VetaPValueTest : public ::testing::TestWithParam<VetaPCase> {};

TEST_P(VetaPValueTest, WritesTheColumnByItsRule)
{
    std::string attribute;
    for (const auto& [name, column] : kVetaP)
        if (column == GetParam().column)
            attribute = name;
    ASSERT_FALSE(attribute.empty());
    Attributes expected;
    if (GetParam().written)
        expected.emplace_back(attribute, *GetParam().written);
    EXPECT_EQ(vetaP({{GetParam().column, GetParam().value}}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, VetaPValueTest,
    ::testing::Values(VetaPCase{"TaxNumberWithoutCountryPrefix", "DIC", "CZ12345678", "12345678"},
                      VetaPCase{"TaxNumberOfTwoCharacters", "DIC", "CZ", std::nullopt},
                      VetaPCase{"TaxNumberWithoutPrefixWhole", "DIC", "1234567890", "1234567890"},
                      VetaPCase{"TaxNumberLowerCasePrefix", "DIC", "cz12345678", "12345678"},
                      VetaPCase{"TaxNumberBlank", "DIC", "    ", std::nullopt},
                      VetaPCase{"RepresentativeNumberEmpty", "ZastIC", "", std::nullopt},
                      VetaPCase{"RepresentativeNumberBlank", "ZastIC", "   ", std::nullopt},
                      VetaPCase{"RepresentativeNumberTenZeros", "ZastIC", "0000000000", std::nullopt},
                      VetaPCase{"RepresentativeNumberTenZerosInBlanks", "ZastIC", " 0000000000  ", std::nullopt},
                      VetaPCase{"RepresentativeNumberElevenZeros", "ZastIC", "00000000000", "00000000000"},
                      VetaPCase{"RepresentativeNumberWithZeros", "ZastIC", "0012345678", "0012345678"},
                      VetaPCase{"TextUntrimmed", "Misto", " Brno ", " Brno "},
                      VetaPCase{"TextBlank", "Misto", " \t ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
