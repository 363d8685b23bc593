// The EC sales list "SHlaseni": the filing "DPHSHV" of TGenerujSHlaseni from datasets made in
// the test, and the kind in the real main window, offscreen: its set-up, "Uložit" against
// golden files, "Email", the data copy with the representative's columns and the print.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/dph/GenerujSHlaseni.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/process/Process.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/forms/kinds/SchemaCheck.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::PrintCase;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;
using test_support::readBytes;

const fs::path kFixtures = TEST_FIXTURES;

// ---------------------------------------------------------------------------------------------
// The generator on datasets made in the test.

// The values of one row by column; a column not named is NULL.
using kinds_test::Row;
using kinds_test::packet;

const std::vector<const char*> kCompanyColumns = {
    "JmenoFO", "PrijmeniFO", "CPracUFO", "TitulFO", "FirmaPO", "Dodatek", "Forma", "NazUlice", "CP", "COr",
    "Misto", "PSC", "DIC", "CUFO", "OpravJmeno", "OpravPrijmeni", "Postaveni", "ZastJmeno", "ZastPrijmeni",
    "ZastNazev", "ZastTyp", "KodZastupce", "ZastEvCislo", "ZastDatNar", "ZastIC", "SestJmeno", "SestPrijmeni",
    "Telefon"};

std::vector<FieldDef> textColumns(const std::vector<const char*>& names)
{
    return kinds_test::textColumns(names, 100);
}

const std::vector<FieldDef> kCompanyFields = textColumns(kCompanyColumns);
const std::vector<FieldDef> kHeaderFields = textColumns({"Mesic", "Ctvrt", "Rok", "TypSHl", "Datum"});
const std::vector<FieldDef> kPartnerFields = {
    {"KStat", FieldType::String, 2},     {"CVat", FieldType::String, 14},  {"KPlnEU", FieldType::String, 1},
    {"KStorno", FieldType::Boolean},     {"PlnPocet", FieldType::Currency}, {"PlnHodnota", FieldType::Currency}};

const Row kHeader = {{"Mesic", "01"}, {"Ctvrt", "0"}, {"Rok", "2025"}, {"TypSHl", "R"}, {"Datum", "20.02.2025"}};
const Row kPartner = {{"KStat", "DE"}, {"CVat", "123456789"}, {"KPlnEU", "0"}, {"KStorno", false},
                      {"PlnPocet", 3.0}, {"PlnHodnota", 125000.0}};

// The three datasets of a filing and the generator on them.
class GenerujSHlaseniTest : public ::testing::Test {
protected:
    void open(const Row& company, const Row& header, const std::vector<Row>& partners,
              const std::vector<FieldDef>& partnerFields = kPartnerFields)
    {
        udFirmy_.SetData(packet(kCompanyFields, {company}));
        hlavaSHl_.SetData(packet(kHeaderFields, {header}));
        radkySHl_.SetData(packet(partnerFields, partners));
    }

    void link(forms::TGenerujSHlaseni& generator)
    {
        generator.SetDataSetUdFirmy(&udFirmy_);
        generator.SetDataSetHlavaSHl(&hlavaSHl_);
        generator.SetDataSetRadkySHl(&radkySHl_);
    }

    // The saved filing.
    std::string generate()
    {
        forms::TGenerujSHlaseni generator;
        link(generator);
        generator.Generuj();
        const fs::path path = folder_.path() / "DPHSHV.xml";
        generator.Uloz(path.string());
        return readBytes(path);
    }

    std::string generate(const Row& company, const Row& header, const std::vector<Row>& partners)
    {
        open(company, header, partners);
        return generate();
    }

    // The error of Generuj; empty when it succeeds.
    std::string failure()
    {
        forms::TGenerujSHlaseni generator;
        link(generator);
        try {
            generator.Generuj();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    // The lines of the records of that name, without their indentation.
    static std::vector<std::string> records(const std::string& filing, const std::string& name)
    {
        std::vector<std::string> found;
        const std::string start = "    <" + name + ' ';
        const std::string empty = "    <" + name + "/>";
        std::size_t begin = 0;
        while (begin < filing.size()) {
            const std::size_t end = filing.find('\n', begin);
            const std::string line = filing.substr(begin, end - begin);
            if (line.starts_with(start) || line == empty)
                found.push_back(line.substr(4));
            begin = end == std::string::npos ? filing.size() : end + 1;
        }
        return found;
    }

    platform::ClientDataSet udFirmy_;
    platform::ClientDataSet hlavaSHl_;
    platform::ClientDataSet radkySHl_;
    const test_support::TempFolder folder_;
};

TEST_F(GenerujSHlaseniTest, EnvelopeAndRecordsInTheirOrder)
{
    const std::string filing = generate({}, kHeader, {kPartner, kPartner});
    EXPECT_EQ(filing, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                      "<Pisemnost nazevSW=\"MORVAK\">\n"
                      "  <DPHSHV>\n"
                      "    <VetaD k_uladis=\"DPH\" dokument=\"SHV\" mesic=\"01\" rok=\"2025\" shvies_forma=\"R\""
                      " d_poddp=\"20.02.2025\"/>\n"
                      "    <VetaP/>\n"
                      "    <VetaR k_stat=\"DE\" c_vat=\"123456789\" k_pln_eu=\"0\" pln_pocet=\"3\" pln_hodnota=\"125000\"/>\n"
                      "    <VetaR k_stat=\"DE\" c_vat=\"123456789\" k_pln_eu=\"0\" pln_pocet=\"3\" pln_hodnota=\"125000\"/>\n"
                      "  </DPHSHV>\n"
                      "</Pisemnost>\n");
}

struct HeaderCase {
    const char* label;
    Row header;
    const char* vetaD;
};

void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.label; }

class HeaderTest : public GenerujSHlaseniTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, PeriodIsLeftOutOnlyForItsExactZero)
{
    const std::string filing = generate({}, GetParam().header, {});
    EXPECT_EQ(records(filing, "VetaD"), std::vector<std::string>{GetParam().vetaD});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeaderTest,
    ::testing::Values(
        HeaderCase{"Month", kHeader,
                   R"(<VetaD k_uladis="DPH" dokument="SHV" mesic="01" rok="2025" shvies_forma="R" d_poddp="20.02.2025"/>)"},
        HeaderCase{"Quarter", {{"Mesic", "00"}, {"Ctvrt", "3"}, {"Rok", "2024"}, {"TypSHl", "N"}, {"Datum", "1.4.2024"}},
                   R"(<VetaD k_uladis="DPH" dokument="SHV" ctvrt="3" rok="2024" shvies_forma="N" d_poddp="1.4.2024"/>)"},
        HeaderCase{"ZerosNotExactlyTheZero",
                   {{"Mesic", " 00"}, {"Ctvrt", "00"}, {"Rok", "2024"}, {"TypSHl", "R"}, {"Datum", "1.4.2024"}},
                   R"(<VetaD k_uladis="DPH" dokument="SHV" mesic=" 00" ctvrt="00" rok="2024" shvies_forma="R" d_poddp="1.4.2024"/>)"},
        HeaderCase{"AllEmpty", {},
                   R"(<VetaD k_uladis="DPH" dokument="SHV" mesic="" ctvrt="" rok="" shvies_forma="" d_poddp=""/>)"}),
    [](const auto& info) { return std::string(info.param.label); });

struct CompanyCase {
    const char* label;
    Row company;
    const char* vetaP;
};

void PrintTo(const CompanyCase& row, std::ostream* out) { *out << row.label; }

class CompanyTest : public GenerujSHlaseniTest, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(CompanyTest, TaxpayerRecordWritesWhatIsNotBlank)
{
    const std::string filing = generate(GetParam().company, kHeader, {});
    EXPECT_EQ(records(filing, "VetaP"), std::vector<std::string>{GetParam().vetaP});
}

Row everyColumn()
{
    Row company;
    for (const char* column : kCompanyColumns)
        company[column] = std::string(column);
    company["DIC"] = "CZ12345678";
    company["ZastIC"] = "0012345678";
    return company;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompanyTest,
    ::testing::Values(
        CompanyCase{"EveryColumnInOrder", everyColumn(),
                    R"(<VetaP jmeno="JmenoFO" prijmeni="PrijmeniFO" c_pracufo="CPracUFO" titul="TitulFO" )"
                    R"(zkrobchjm="FirmaPO" dodobchjm="Dodatek" typ_ds="Forma" ulice="NazUlice" c_pop="CP" )"
                    R"(c_orient="COr" naz_obce="Misto" psc="PSC" dic="12345678" c_ufo="CUFO" opr_jmeno="OpravJmeno" )"
                    R"(opr_prijmeni="OpravPrijmeni" opr_postaveni="Postaveni" zast_jmeno="ZastJmeno" )"
                    R"(zast_prijmeni="ZastPrijmeni" zast_nazev="ZastNazev" zast_typ="ZastTyp" zast_kod="KodZastupce" )"
                    R"(zast_ev_cislo="ZastEvCislo" zast_dat_nar="ZastDatNar" zast_ic="0012345678" )"
                    R"(sest_jmeno="SestJmeno" sest_prijmeni="SestPrijmeni" sest_telef="Telefon"/>)"},
        CompanyCase{"BlanksOnly", {{"FirmaPO", "   "}, {"Misto", "\t"}}, "<VetaP/>"},
        CompanyCase{"UntrimmedValue", {{"Misto", " Brno "}}, R"(<VetaP naz_obce=" Brno "/>)"},
        CompanyCase{"TaxNumberWithoutPrefix", {{"DIC", "CZ7103071234"}}, R"(<VetaP dic="7103071234"/>)"},
        CompanyCase{"TaxNumberOnlyPrefix", {{"DIC", "CZ"}}, "<VetaP/>"},
        // A blank company number of the representative is left out: the filing's pattern
        // [0-9]{1,10} refuses an empty attribute.
        CompanyCase{"CompanyNumberMissing", {}, "<VetaP/>"},
        CompanyCase{"CompanyNumberEmpty", {{"ZastIC", ""}}, "<VetaP/>"},
        CompanyCase{"CompanyNumberBlanks", {{"ZastIC", "   "}}, "<VetaP/>"},
        CompanyCase{"CompanyNumberTenZeros", {{"ZastIC", "0000000000"}}, "<VetaP/>"},
        CompanyCase{"CompanyNumberTenZerosAndBlanks", {{"ZastIC", " 0000000000 "}}, "<VetaP/>"},
        CompanyCase{"CompanyNumber", {{"ZastIC", "0012345678"}}, R"(<VetaP zast_ic="0012345678"/>)"},
        CompanyCase{"CompanyNumberUntrimmed", {{"ZastIC", " 12345678"}}, R"(<VetaP zast_ic=" 12345678"/>)"}),
    [](const auto& info) { return std::string(info.param.label); });

struct StornoCase {
    const char* label;
    const char* form;
    bool storno;
};

void PrintTo(const StornoCase& row, std::ostream* out) { *out << row.label; }

class StornoTest : public GenerujSHlaseniTest, public ::testing::WithParamInterface<StornoCase> {};

TEST_P(StornoTest, CancellationFlagOnlyForTheFormN)
{
    Row header = kHeader;
    header["TypSHl"] = std::string(GetParam().form);
    Row cancelled = kPartner;
    cancelled["KStorno"] = true;
    Row unknown = kPartner;
    unknown.erase("KStorno");
    const std::string filing = generate({}, header, {kPartner, cancelled, unknown});

    const std::vector<std::string> withFlag = {
        R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" k_storno="N" pln_pocet="3" pln_hodnota="125000"/>)",
        R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" k_storno="A" pln_pocet="3" pln_hodnota="125000"/>)",
        R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" k_storno="N" pln_pocet="3" pln_hodnota="125000"/>)"};
    const std::vector<std::string> withoutFlag(
        3, R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" pln_pocet="3" pln_hodnota="125000"/>)");
    EXPECT_EQ(records(filing, "VetaR"), GetParam().storno ? withFlag : withoutFlag);
}

INSTANTIATE_TEST_SUITE_P(Rows, StornoTest,
                         ::testing::Values(StornoCase{"N", "N", true}, StornoCase{"R", "R", false},
                                           StornoCase{"LowerCaseN", "n", false},
                                           StornoCase{"NWithBlank", "N ", false}, StornoCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujSHlaseniTest, CancellationFlagIsNotReadForOtherForms)
{
    Row partner = kPartner;
    partner["KStorno"] = "ano";
    std::vector<FieldDef> fields = kPartnerFields;
    fields[3] = {"KStorno", FieldType::String, 3};
    open({}, kHeader, {partner}, fields);
    EXPECT_EQ(records(generate(), "VetaR"),
              std::vector<std::string>{
                  R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" pln_pocet="3" pln_hodnota="125000"/>)"});
}

struct PartnerCase {
    const char* label;
    Row partner;
    const char* vetaR;
};

void PrintTo(const PartnerCase& row, std::ostream* out) { *out << row.label; }

class PartnerTest : public GenerujSHlaseniTest, public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(PartnerTest, PartnerRecordWritesTextsAsReadAndAmountsInTheirShortestForm)
{
    const std::string filing = generate({}, kHeader, {GetParam().partner});
    EXPECT_EQ(records(filing, "VetaR"), std::vector<std::string>{GetParam().vetaR});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PartnerTest,
    ::testing::Values(
        PartnerCase{"WholeAmounts", kPartner,
                    R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" pln_pocet="3" pln_hodnota="125000"/>)"},
        PartnerCase{"FractionalAmounts",
                    {{"KStat", "PL"}, {"CVat", "5260001246"}, {"KPlnEU", "3"}, {"PlnPocet", 12.5},
                     {"PlnHodnota", 1250.75}},
                    R"(<VetaR k_stat="PL" c_vat="5260001246" k_pln_eu="3" pln_pocet="12.5" pln_hodnota="1250.75"/>)"},
        PartnerCase{"FourDecimalsAndNegative",
                    {{"KStat", "SK"}, {"CVat", "2020123456"}, {"KPlnEU", "2"}, {"PlnPocet", 0.0001},
                     {"PlnHodnota", -4800.5}},
                    R"(<VetaR k_stat="SK" c_vat="2020123456" k_pln_eu="2" pln_pocet="0.0001" pln_hodnota="-4800.5"/>)"},
        PartnerCase{"LargeAmountWithoutGrouping",
                    {{"KStat", "AT"}, {"CVat", "U12345678"}, {"KPlnEU", "0"}, {"PlnPocet", 1000.0},
                     {"PlnHodnota", 12345678901.0}},
                    R"(<VetaR k_stat="AT" c_vat="U12345678" k_pln_eu="0" pln_pocet="1000" pln_hodnota="12345678901"/>)"},
        PartnerCase{"EmptyTextsAndZeroAmounts", {{"PlnPocet", 0.0}},
                    R"(<VetaR k_stat="" c_vat="" k_pln_eu="" pln_pocet="0" pln_hodnota="0"/>)"},
        PartnerCase{"UntrimmedTexts", {{"KStat", " F"}, {"CVat", "12 34 "}, {"KPlnEU", " "}},
                    R"(<VetaR k_stat=" F" c_vat="12 34 " k_pln_eu=" " pln_pocet="0" pln_hodnota="0"/>)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujSHlaseniTest, NoPartnersGiveNoPartnerRecord)
{
    EXPECT_TRUE(records(generate({}, kHeader, {}), "VetaR").empty());
}

TEST_F(GenerujSHlaseniTest, PartnersAreWalkedFromTheFirstRowEachTime)
{
    Row second = kPartner;
    second["KStat"] = "SK";
    open({}, kHeader, {kPartner, second});
    radkySHl_.Next();
    const std::string first = generate();
    EXPECT_TRUE(radkySHl_.Eof());
    EXPECT_EQ(records(first, "VetaR"),
              (std::vector<std::string>{
                  R"(<VetaR k_stat="DE" c_vat="123456789" k_pln_eu="0" pln_pocet="3" pln_hodnota="125000"/>)",
                  R"(<VetaR k_stat="SK" c_vat="123456789" k_pln_eu="0" pln_pocet="3" pln_hodnota="125000"/>)"}));
    EXPECT_EQ(generate(), first);
}

struct FaultCase {
    const char* label;
    const char* form;
    Row partner;  // the partner columns all of text
    const char* message;
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.label; }

class FaultTest : public GenerujSHlaseniTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, ValueThatIsNotAFlagOrAnAmountFailsTheFiling)
{
    Row header = kHeader;
    header["TypSHl"] = std::string(GetParam().form);
    open({}, header, {GetParam().partner}, textColumns({"KStat", "CVat", "KPlnEU", "KStorno", "PlnPocet", "PlnHodnota"}));
    EXPECT_EQ(failure(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTest,
    ::testing::Values(
        FaultCase{"CancellationNotAFlag", "N", {{"KStorno", "ano"}, {"PlnPocet", "1"}, {"PlnHodnota", "1"}},
                  "Hodnotu 'ano' pole 'KStorno' nelze převést na logickou hodnotu"},
        FaultCase{"CountNotANumber", "R", {{"PlnPocet", "tři"}, {"PlnHodnota", "1"}},
                  "Hodnotu 'tři' pole 'PlnPocet' nelze převést na hodnotu typu měna"},
        FaultCase{"ValueWithDecimalPoint", "R", {{"PlnPocet", "1"}, {"PlnHodnota", "1250.5"}},
                  "Hodnotu '1250.5' pole 'PlnHodnota' nelze převést na hodnotu typu měna"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujSHlaseniTest, MissingColumnFailsTheFiling)
{
    std::vector<FieldDef> fields = kPartnerFields;
    fields.erase(fields.begin() + 1);
    open({}, kHeader, {kPartner}, fields);
    EXPECT_EQ(failure(), "Pole 'CVat' nebylo nalezeno");
}

// ---------------------------------------------------------------------------------------------
// The kind in the main window.

class SHlaseniTest : public kinds_test::KindWindowTest {
protected:
    // The job on a fixture set's three data files, or on the replacements given by INI key.
    std::string prepare(const std::string& set, const kinds_test::Replacements& replacements = {},
                        bool edit = false) const
    {
        return writeJob("shlaseni.ini", "SHlaseni", {"UdFirmy", "HlavaDPH", "RadkySHl"}, kFixtures / set,
                        replacements, edit);
    }
};

class SHlaseniWindowTest : public SHlaseniTest, public ::testing::WithParamInterface<kinds_test::Mode> {};

TEST_P(SHlaseniWindowTest, TitleAndButtons)
{
    EXPECT_EQ(openedState(prepare("shlaseni1", {}, GetParam().edit)),
              (kinds_test::WindowState{"Souhrnné hlášení", true, true, GetParam().edit}));
}

INSTANTIATE_TEST_SUITE_P(Modes, SHlaseniWindowTest, ::testing::ValuesIn(kinds_test::kModes),
                         [](const auto& info) { return std::string(info.param.label); });

struct SaveCase {
    const char* set;
    const char* czechText;  // a text of the set as iconv decodes it
    bool schemaAllows;      // the set's data fit the published schema
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.set; }

class SHlaseniSaveTest : public SHlaseniTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SHlaseniSaveTest, SavedFilingEqualsTheGoldenFile)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    const std::string golden = readBytes(kFixtures / GetParam().set / "DPHSHV.golden.xml");
    EXPECT_EQ(save(window, "souhrnné hlášení.xml"), golden);
    EXPECT_EQ(save(window, "souhrnné hlášení.xml"), golden);
    EXPECT_TRUE(dialogs.calls().empty());

    const std::string target = file("souhrnné hlášení.xml").string();
    if (GetParam().schemaAllows)
        EXPECT_EQ(kinds_test::checkSchema(kFixtures / "xsd" / "dphshv_epo2.xsd", target).status, 0);
    else
        EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", "--nonet", target}), 0);
    EXPECT_NE(fromWindows1250(target).find(GetParam().czechText), std::string::npos);
}

// The first set is one the schema allows: whole amounts, a tax office, a representative
// without a company number. The second has decimal amounts, an empty date of filing and a VAT
// number longer than the schema's, as the form allows.
INSTANTIATE_TEST_SUITE_P(
    FixtureSets, SHlaseniSaveTest,
    ::testing::Values(SaveCase{"shlaseni1", "zkrobchjm=\"Zámečnictví Kůrka &amp; spol.\"", true},
                      SaveCase{"shlaseni2", "zast_nazev=\"Poradna &quot;Vltava&quot;, v.o.s.\"", false}),
    [](const auto& info) { return std::string(info.param.set); });

TEST_F(SHlaseniTest, EmailMailsTheFilingNamedAfterTheKey)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("shlaseni1"), "SHlaseni.xml");
    const test_support::ComposeCall compose = {"", "Souhrnné hlášení",
                                               "V příloze posílám souhrnné hlášení v elektronické podobě",
                                               {kinds_test::besideProgram("SHlaseni.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "shlaseni1" / "DPHSHV.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

std::vector<std::string> fieldNames(platform::ClientDataSet& dataSet)
{
    std::vector<std::string> names;
    for (const platform::Field* field : dataSet.Fields())
        names.push_back(field->FieldName() + (field->Calculated() ? " (calculated)" : ""));
    return names;
}

TEST_F(SHlaseniTest, CopyWritesTheThreeDatasetsWithTheRepresentativeColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("shlaseni1", {}, true));
    showAndActivate(window);

    copyData(window);
    platform::ClientDataSet company;
    company.SetFileName(copyOf("UdFirmy").string());
    company.Open();
    std::vector<std::string> columns(kCompanyColumns.begin(), kCompanyColumns.end());
    columns.push_back("IdentifikaceZast");
    columns.push_back("NazevZast");
    EXPECT_EQ(fieldNames(company), columns);
    const std::vector<std::pair<std::string, std::string>> expected = {{"KDP 1234", "Ondřej Říha"},
                                                                       {"24.11.1980", "Účetní Vsetín a.s."}};
    std::vector<std::pair<std::string, std::string>> copied;
    for (company.First(); !company.Eof(); company.Next())
        copied.emplace_back(company.FieldByName("IdentifikaceZast").AsString(),
                            company.FieldByName("NazevZast").AsString());
    EXPECT_EQ(copied, expected);

    for (const auto& [key, count] : {std::pair{"HlavaDPH", 1}, std::pair{"RadkySHl", 3}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(kinds_test::recordCount(copyOf(key)), count);
    }

    EXPECT_EQ(save(window, "shlaseni.xml"), readBytes(kFixtures / "shlaseni1" / "DPHSHV.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

struct RepresentativeCase {
    const char* label;
    Row company;
    std::string identification;
    std::string name;
};

// The representative's columns of each row of a company block made in the test, as the data
// copy holds them.
TEST_F(SHlaseniTest, RepresentativeColumnsOfEachRow)
{
    const std::string longName = "Účetní kancelář Říha" + std::string(60, '-');
    const std::vector<RepresentativeCase> cases = {
        {"RegistrationNumberFirst", {{"ZastEvCislo", "KDP 77"}, {"ZastIC", "0012345678"}, {"ZastNazev", "Říha a syn"}},
         "KDP 77", "Říha a syn"},
        {"CompanyNumberFromItsThirdCharacter", {{"ZastEvCislo", "   "}, {"ZastIC", "0012345678"}},
         "12345678", ""},
        {"EightCharactersAtMost", {{"ZastIC", "CZ12345678901"}, {"ZastDatNar", "01.02.1970"}}, "12345678", ""},
        {"ShortCompanyNumber", {{"ZastIC", "123"}}, "3", ""},
        {"TenZerosGiveTheBirthDate", {{"ZastIC", "0000000000"}, {"ZastDatNar", "01.02.1970"}}, "01.02.1970", ""},
        {"TenZerosAndABlankAreNotTenZeros", {{"ZastIC", "0000000000 "}, {"ZastDatNar", "01.02.1970"}},
         "00000000", ""},
        {"EmptyCompanyNumber", {{"ZastIC", ""}, {"ZastDatNar", "01.02.1970"}}, "", ""},
        {"PersonalName", {{"ZastNazev", "  "}, {"ZastJmeno", "Jan"}, {"ZastPrijmeni", "Novák"}}, "", "Jan Novák"},
        {"SurnameOnly", {{"ZastPrijmeni", "Novák"}}, "", " Novák"},
        {"NoSurname", {{"ZastJmeno", "Jan"}, {"ZastPrijmeni", " "}}, "", ""},
        {"NameCutToSeventy", {{"ZastNazev", longName}}, "", "Účetní kancelář Říha" + std::string(50, '-')},
    };
    std::vector<Row> rows;
    for (const RepresentativeCase& row : cases)
        rows.push_back(row.company);
    const fs::path company = file("Zastupci.xml");
    platform::writePacketFile(company.string(), packet(kCompanyFields, rows));

    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("shlaseni1", {{"UdFirmy", company}}, true));
    showAndActivate(window);
    copyData(window);

    platform::ClientDataSet copy;
    copy.SetFileName(copyOf("UdFirmy").string());
    copy.Open();
    ASSERT_EQ(copy.RecordCount(), static_cast<int>(cases.size()));
    copy.First();
    for (const RepresentativeCase& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(copy.FieldByName("IdentifikaceZast").AsString(), row.identification);
        EXPECT_EQ(copy.FieldByName("NazevZast").AsString(), row.name);
        copy.Next();
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

class SHlaseniPrintTest : public SHlaseniTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(SHlaseniPrintTest, PrintShowsTheDatasetsAndTheRepresentativeColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);
    printShows(window, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSets, SHlaseniPrintTest,
    ::testing::Values(PrintCase{"shlaseni1",
                                {"Firma Zámečnictví Kůrka & spol. zastupce KDP 1234 / Ondřej Říha",
                                 "Firma Druhá firma zastupce 24.11.1980 / Účetní Vsetín a.s.",
                                 "Obdobi 01/0/2025 forma N", "Partner DE 123456789 3 125000",
                                 "Partner SK 2020123456 1 -4800", "Partner AT U12345678 12 1500000"}},
                      PrintCase{"shlaseni2",
                                {"zastupce 12345678 / Poradna \"Vltava\", v.o.s.", "Obdobi 00/3/2024 forma R",
                                 "FR12345678901 2 1250,75", "Partner PL 5260001246 12,5 80000",
                                 "Partner HU 12345678 0 0,0001"}}),
    [](const auto& info) { return std::string(info.param.set); });

} // namespace
