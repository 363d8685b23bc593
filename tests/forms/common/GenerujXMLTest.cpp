#include "forms/common/GenerujXML.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "forms/common/ZapisDoXML.h"
#include "platform/dataset/DataSetError.h"
#include "platform/files/Files.h"
#include "platform/xml/XmlError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace forms {
namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

// A tax-office filing of one record from the current row of a dataset.
class TGenerujPokus : public TGenerujXML {
public:
    explicit TGenerujPokus(platform::ClientDataSet& DataSet) : FDataSet(DataSet) {}

    std::string SloupecJmena = "Jmeno";

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override
    {
        TZapisDoXML veta(ZalozPisemnost(Dokument, "DPTEST").appendChild("VetaD"));
        veta.ZapisAtrNodeStr("dokument", "TST");
        veta.ZapisAtrNodeStr("jmeno", TextSloupce(FDataSet, SloupecJmena));
        veta.ZapisAtrNodeCurrencyNula("kc", FDataSet.FieldByName("Castka").AsCurrency());
    }

private:
    platform::ClientDataSet& FDataSet;
};

// "Příliš žluťoučký kůň", U+014B (not in windows-1250) and the euro sign.
const std::string kName = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC5\x8B \xE2\x82\xAC";

// The filing written by hand: the name in windows-1250 with a character reference for U+014B.
const std::string kFiling =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
    "<Pisemnost nazevSW=\"MORVAK\">\n"
    "  <DPTEST>\n"
    "    <VetaD dokument=\"TST\" jmeno=\"P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 &#331; \x80\" kc=\"1250.5\"/>\n"
    "  </DPTEST>\n"
    "</Pisemnost>\n";

// The filing as iconv decodes it.
const std::string kFilingDecoded =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
    "<Pisemnost nazevSW=\"MORVAK\">\n"
    "  <DPTEST>\n"
    "    <VetaD dokument=\"TST\" jmeno=\"P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 &#331; \xE2\x82\xAC\" kc=\"1250.5\"/>\n"
    "  </DPTEST>\n"
    "</Pisemnost>\n";

int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The standard output of a command; fails the test when it does not end with status 0.
std::string output(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string text;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, read);
    const int status = pclose(pipe.release());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return text;
}

class GenerujXMLTest : public ::testing::Test {
protected:
    GenerujXMLTest()
    {
        data_.AddFieldDef({"Jmeno", platform::FieldType::WideString, 60});
        data_.AddFieldDef({"Castka", platform::FieldType::Currency});
        data_.CreateDataSet();
        data_.Append();
        data_.FieldByName("Jmeno").SetAsString(kName);
        data_.FieldByName("Castka").SetAsCurrency(platform::Currency::fromUnits(12'505'000));
        data_.Post();
    }

    void setName(const std::string& name)
    {
        data_.Edit();
        data_.FieldByName("Jmeno").SetAsString(name);
        data_.Post();
    }

    std::string path(const char* name) const
    {
        return (folder_.path() / name).string();
    }

    const test_support::TempFolder folder_;
    platform::ClientDataSet data_;
};

TEST_F(GenerujXMLTest, SavesTheEnvelopeInWindows1250)
{
    TGenerujPokus generator(data_);
    generator.Generuj();
    const std::string target = path("filing.xml");
    generator.Uloz(target);

    EXPECT_EQ(readBytes(target), kFiling);
    EXPECT_EQ(run(std::string(XMLLINT) + " --noout --nonet '" + target + "'"), 0);
    EXPECT_EQ(output(std::string(ICONV) + " -f windows-1250 -t utf-8 '" + target + "'"), kFilingDecoded);
}

TEST_F(GenerujXMLTest, SavingAgainGivesTheSameBytes)
{
    TGenerujPokus generator(data_);
    generator.Generuj();
    const std::string target = path("filing.xml");
    generator.Uloz(target);
    const std::string first = readBytes(target);
    generator.Uloz(target);
    EXPECT_EQ(readBytes(target), first);

    // Generuj builds the document anew rather than adding to the old one.
    generator.Generuj();
    generator.Uloz(target);
    EXPECT_EQ(readBytes(target), first);
    EXPECT_EQ(first, kFiling);
}

TEST_F(GenerujXMLTest, SocialSecurityRootDeclaresItsNamespace)
{
    class TGenerujKoren : public TGenerujXML {
    protected:
        void ZapisObsah(platform::XmlDocument& Dokument) override
        {
            TZapisDoXML koren(Dokument.createRoot("NEMPRI", "http://schemas.cssz.cz/nem/NEMPRI17"));
            koren.ZapisAtrNodeStr("verze", "1.0");
            koren.ZapisNodeText("prijmeni", " Nov\xC3\xA1k ");
        }
    } generator;
    generator.Generuj();
    const std::string target = path("nempri.xml");
    generator.Uloz(target);
    EXPECT_EQ(readBytes(target),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
              "<NEMPRI xmlns=\"http://schemas.cssz.cz/nem/NEMPRI17\" verze=\"1.0\">\n"
              "  <prijmeni>Nov\xE1k</prijmeni>\n"
              "</NEMPRI>\n");
}

TEST_F(GenerujXMLTest, FailedGenerujSavesNothing)
{
    struct Row {
        const char* name;
        std::optional<std::string> oldContent;  // none: the target does not exist
        bool missingColumn;                     // else a name holding U+0001
        const char* message;
    };
    const std::vector<Row> rows = {
        {"missing column, no file", std::nullopt, true, "Pole 'Prijmeni' nebylo nalezeno"},
        {"missing column, old file", "old", true, "Pole 'Prijmeni' nebylo nalezeno"},
        {"forbidden character, no file", std::nullopt, false, "Sloupec Jmeno obsahuje znak, který XML nepovoluje"},
        {"forbidden character, old file", "old", false, "Sloupec Jmeno obsahuje znak, který XML nepovoluje"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string target = path("filing.xml");
        fs::remove(target);
        if (row.oldContent)
            writeBytes(target, *row.oldContent);
        setName(kName);

        TGenerujPokus generator(data_);
        generator.Generuj();
        if (row.missingColumn)
            generator.SloupecJmena = "Prijmeni";
        else
            setName("Jan\x01");
        try {
            generator.Generuj();
            ADD_FAILURE() << "Generuj did not fail";
        } catch (const platform::DataSetError& error) {
            EXPECT_TRUE(row.missingColumn);
            EXPECT_STREQ(error.what(), row.message);
        } catch (const platform::XmlError& error) {
            EXPECT_FALSE(row.missingColumn);
            EXPECT_STREQ(error.what(), row.message);
        }
        // Not even the document of the earlier Generuj is saved.
        EXPECT_THROW(generator.Uloz(target), std::logic_error);
        if (row.oldContent)
            EXPECT_EQ(readBytes(target), *row.oldContent);
        else
            EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(GenerujXMLTest, UlozBeforeGenerujRaises)
{
    TGenerujPokus generator(data_);
    EXPECT_THROW(generator.Uloz(path("filing.xml")), std::logic_error);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(GenerujXMLTest, UlozIntoMissingFolderRaisesFileError)
{
    TGenerujPokus generator(data_);
    generator.Generuj();
    EXPECT_THROW(generator.Uloz(path("missing/filing.xml")), platform::FileError);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

} // namespace
} // namespace forms
