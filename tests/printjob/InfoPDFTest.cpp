#include "printjob/InfoPDF.h"

#include "platform/xml/XmlError.h"
#include "printjob/Chyba.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace lentor;

namespace {

// What a run keeps of the PDF-info XML.
struct Settings {
    std::string soubor, adresar;
    bool isMail = false;
    std::string mail;
    bool isDialog = true;
    std::string subjekt, telo;

    friend bool operator==(const Settings&, const Settings&) = default;
};

void PrintTo(const Settings& s, std::ostream* out)
{
    *out << "soubor \"" << s.soubor << "\" adresar \"" << s.adresar << "\" mail " << s.isMail << " to \"" << s.mail
         << "\" dialog " << s.isDialog << " subject \"" << s.subjekt << "\" body \"" << s.telo << "\"";
}

struct XmlCase {
    const char* label;
    std::string xml;     // "@/" stands for the test folder
    Settings expected;
    const char* error;   // instead, when not empty
};

void PrintTo(const XmlCase& row, std::ostream* out) { *out << row.label; }

class InfoPdfXmlTest : public ::testing::TestWithParam<XmlCase> {
protected:
    std::string resolve(std::string text) const
    {
        for (auto at = text.find("@/"); at != std::string::npos; at = text.find("@/", at))
            text.replace(at, 1, folder_.path().string());
        return text;
    }

    const test_support::TempFolder folder_;
};

// Every value of the XML replaces the command line's; what the XML lacks becomes empty.
TEST_P(InfoPdfXmlTest, ReadsTheTargetAndTheMail)
{
    const std::string path = (folder_.path() / "InfoPDF.XML").string();
    test_support::writeBytes(folder_.path() / "tajne.txt", "TAJNE");
    test_support::writeBytes(path, resolve(GetParam().xml));
    TInfoPDF info;
    info.VstupniSoubor = "tisk.txt";
    info.VystSoubor = "z_prikazove_radky.PDF";
    info.VystAdresar = "/prikazova/radka/";
    info.IsDialog = true;
    try {
        info.PrectiXMLSoubor(path);
        EXPECT_STREQ(GetParam().error, "") << "no error";
        EXPECT_EQ((Settings{info.VystSoubor, info.VystAdresar, info.IsMail, info.Mail, info.IsDialog, info.Subjekt,
                            info.TeloMailu}),
                  GetParam().expected);
        EXPECT_EQ(info.VstupniSoubor, "tisk.txt");
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string(GetParam().error));
    }
}

const char* declaration = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";

std::string cp1250(const std::string& body)
{
    return declaration + body;
}

INSTANTIATE_TEST_SUITE_P(Rows, InfoPdfXmlTest, ::testing::Values(
    XmlCase{"TargetOnly", cp1250("<PDF><soubor>FA1.pdf</soubor><adresar>/faktury/</adresar></PDF>"),
            {"FA1.pdf", "/faktury/", false, "", true, "", ""}, ""},
    XmlCase{"SendWithoutDialog",
            cp1250("<PDF><adresar>/f/</adresar><soubor>a.pdf</soubor><posta poslat=\"1\"><obsah>Dobr\xFD den</obsah>"
                   "<subjekt>Faktura \xE8. 15</subjekt><email>jan@example.cz</email></posta></PDF>"),
            {"a.pdf", "/f/", true, "jan@example.cz", false, "Faktura č. 15", "Dobrý den"}, ""},
    XmlCase{"PoslatWithoutEmailShowsTheDialog", cp1250("<PDF><soubor>a.pdf</soubor><posta poslat=\"1\"/></PDF>"),
            {"a.pdf", "", true, "", true, "", ""}, ""},
    XmlCase{"PoslatZero", cp1250("<PDF><posta poslat=\"0\"><email>jan@example.cz</email></posta></PDF>"),
            {"", "", true, "jan@example.cz", true, "", ""}, ""},
    XmlCase{"PoslatTrueIsNotOne", cp1250("<PDF><posta poslat=\"true\"><email>jan@example.cz</email></posta></PDF>"),
            {"", "", true, "jan@example.cz", true, "", ""}, ""},
    XmlCase{"EmptyPosta", cp1250("<PDF><soubor>a.pdf</soubor><posta/></PDF>"), {"a.pdf", "", true, "", true, "", ""}, ""},
    XmlCase{"FirstElementOfANameCounts", cp1250("<PDF><soubor>a.pdf</soubor><soubor>b.pdf</soubor><jine/></PDF>"),
            {"a.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"NestedElementsAreNotLookedAt", cp1250("<PDF><x><soubor>b.pdf</soubor></x></PDF>"),
            {"", "", false, "", true, "", ""}, ""},
    XmlCase{"FolderBackslashesBecomeSlashes", cp1250("<PDF><soubor>FA1.pdf</soubor><adresar>C:\\Faktury\\</adresar></PDF>"),
            {"FA1.pdf", "C:/Faktury/", false, "", true, "", ""}, ""},
    XmlCase{"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PDF><soubor>účet.pdf</soubor></PDF>",
            {"účet.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"ExternalEntityIsRefused",
            "<?xml version=\"1.0\"?><!DOCTYPE PDF [<!ENTITY tajne SYSTEM \"file://@/tajne.txt\">]>"
            "<PDF><soubor>&tajne;out.pdf</soubor></PDF>",
            {}, "Prvek soubor smí obsahovat jen text"},
    XmlCase{"InternalEntityIsRefused",
            "<?xml version=\"1.0\"?><!DOCTYPE PDF [<!ENTITY n \"15\">]><PDF><soubor>FA&n;.pdf</soubor></PDF>",
            {}, "Prvek soubor smí obsahovat jen text"},
    XmlCase{"EntityInAMailValueIsRefused",
            "<?xml version=\"1.0\"?><!DOCTYPE PDF [<!ENTITY n \"15\">]>"
            "<PDF><posta><subjekt>Faktura &n;</subjekt></posta></PDF>",
            {}, "Prvek subjekt smí obsahovat jen text"},
    XmlCase{"EntityInAnAttributeIsRefused",
            "<?xml version=\"1.0\"?><!DOCTYPE PDF [<!ENTITY jedna \"1\">]>"
            "<PDF><posta poslat=\"&jedna;\"><email>jan@example.cz</email></posta></PDF>",
            {}, "Hodnota atributu poslat smí obsahovat jen text, ne odkaz na entitu"},
    XmlCase{"CommentIsRefused", cp1250("<PDF><soubor>FA<!--c-->1.pdf</soubor></PDF>"), {},
            "Prvek soubor smí obsahovat jen text"},
    XmlCase{"ProcessingInstructionIsRefused", cp1250("<PDF><soubor>FA<?pi x?>1.pdf</soubor></PDF>"), {},
            "Prvek soubor smí obsahovat jen text"},
    XmlCase{"CdataIsText", cp1250("<PDF><soubor><![CDATA[FA <1>.pdf]]></soubor></PDF>"),
            {"FA <1>.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"TextAndCdataJoin", cp1250("<PDF><soubor>FA<![CDATA[&]]>1.pdf</soubor></PDF>"),
            {"FA&1.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"PredefinedAndCharacterReferencesAreText", cp1250("<PDF><soubor>FA&amp;&#269;.pdf</soubor></PDF>"),
            {"FA&č.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"EmptyValue", cp1250("<PDF><soubor/><adresar></adresar></PDF>"), {"", "", false, "", true, "", ""}, ""},
    XmlCase{"NoDtdIsFetched",
            "<?xml version=\"1.0\"?><!DOCTYPE PDF SYSTEM \"http://198.51.100.1/pdf.dtd\"><PDF><soubor>a.pdf</soubor></PDF>",
            {"a.pdf", "", false, "", true, "", ""}, ""},
    XmlCase{"RootInLowerCase", cp1250("<pdf><soubor>a.pdf</soubor></pdf>"), {}, "Chybny typ XML souboru"},
    XmlCase{"ElementInAValue", cp1250("<PDF><soubor>a<b/>.pdf</soubor></PDF>"), {}, "Prvek soubor smí obsahovat jen text"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InfoPdfFailureTest, AnUnreadableFileIsAnXmlError)
{
    const test_support::TempFolder folder;
    TInfoPDF info;
    EXPECT_THROW(info.PrectiXMLSoubor((folder.path() / "chybi.xml").string()), platform::XmlError);
    test_support::writeBytes(folder.path() / "rozbite.xml", "<PDF><soubor>a.pdf</PDF>");
    EXPECT_THROW(info.PrectiXMLSoubor((folder.path() / "rozbite.xml").string()), platform::XmlError);
}

TEST(InfoPdfFailureTest, AnEmptyPathChangesNothing)
{
    TInfoPDF info;
    info.VystSoubor = "a.PDF";
    info.IsDialog = true;
    info.PrectiXMLSoubor("");
    EXPECT_EQ(info.VystSoubor, "a.PDF");
    EXPECT_TRUE(info.IsDialog);
}

struct PathCase {
    const char* adresar;
    const char* soubor;
    const char* path;
};

class CestaSouborPdfTest : public ::testing::TestWithParam<PathCase> {};

// A folder without its final separator gets one (it used to be glued to the file name).
TEST_P(CestaSouborPdfTest, JoinsFolderAndFileName)
{
    TInfoPDF info;
    info.VystAdresar = GetParam().adresar;
    info.VystSoubor = GetParam().soubor;
    EXPECT_EQ(info.CestaSouborPDF(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Rows, CestaSouborPdfTest, ::testing::Values(
    PathCase{"C:/Faktury", "FA1.pdf", "C:/Faktury/FA1.pdf"},
    PathCase{"/tmp/faktury/", "FA1.pdf", "/tmp/faktury/FA1.pdf"},
    PathCase{"", "FA1.pdf", "FA1.pdf"},
    PathCase{"/tmp/faktury", "", "/tmp/faktury/"}));

} // namespace
