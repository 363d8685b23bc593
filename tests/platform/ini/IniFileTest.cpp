#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

using platform::IniFile;

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    const char* section;
    const char* key;
    const char* expected;  // the default is "<default>"

    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

std::string utf16le(std::u16string_view text, bool bom = true)
{
    std::string out = bom ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::string utf16be(std::u16string_view text)
{
    std::string out = "\xFE\xFF";
    for (char16_t c : text) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

const std::string kStart = "[Start]\r\n";

const ReadCase kReadCases[] = {
    {"plain", kStart + "Parametr=DPH\r\n", "Start", "Parametr", "DPH"},
    {"blanks around key and value", kStart + "  Parametr   =   DPH  \r\n", "Start", "Parametr", "DPH"},
    {"tab and blanks trimmed", "\t[Start]  \n\tSoubor =\tdata.xml\t\n", "Start", "Soubor", "data.xml"},
    {"blanks inside value kept", kStart + "Nazev=V\xFDkaz  zisku a ztr\xE1ty\r\n", "Start", "Nazev", "Výkaz  zisku a ztráty"},
    {"first equals sign splits", kStart + "Cesta=a=b=c\r\n", "Start", "Cesta", "a=b=c"},
    {"empty value is not the default", kStart + "Soubor=\r\n", "Start", "Soubor", ""},
    {"key without equals sign is missing", kStart + "Soubor\r\n", "Start", "Soubor", "<default>"},
    {"comment line", kStart + ";Parametr=X\r\nParametr=Y\r\n", "Start", "Parametr", "Y"},
    {"indented comment line", kStart + "   ; Parametr=X\r\n", "Start", "Parametr", "<default>"},
    {"semicolon inside value kept", kStart + "Text=a;b\r\n", "Start", "Text", "a;b"},
    {"section name any case", "[START]\r\nParametr=DPH\r\n", "start", "Parametr", "DPH"},
    {"key name any case", kStart + "PARAMETR=DPH\r\n", "Start", "parametr", "DPH"},
    {"Czech letters fold case", "[\xDA" "daje]\r\nN\xC1ZEV=x\r\n", "údaje", "název", "x"},
    {"section name trimmed inside brackets", "[ Start ]\r\nA=1\r\n", "Start", "A", "1"},
    {"first duplicate key wins", kStart + "A=1\r\nA=2\r\n", "Start", "A", "1"},
    {"repeated section adds keys", kStart + "A=1\r\n[Jine]\r\nB=2\r\n[start]\r\nA=3\r\nC=4\r\n", "Start", "C", "4"},
    {"repeated section keeps first key", kStart + "A=1\r\n[start]\r\nA=3\r\n", "Start", "A", "1"},
    {"key in another section not seen", "[Jine]\r\nA=1\r\n" + kStart, "Start", "A", "<default>"},
    {"key before any section ignored", "A=1\r\n" + kStart, "Start", "A", "<default>"},
    {"missing section", kStart + "A=1\r\n", "CSSZ", "A", "<default>"},
    {"LF only", "[Start]\nA=1\nB=2\n", "Start", "B", "2"},
    {"CR only", "[Start]\rA=1\rB=2\r", "Start", "B", "2"},
    {"no final line end", "[Start]\r\nB=2", "Start", "B", "2"},
    {"ANSI 1250 without mark", kStart + "Nazev=P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n", "Start", "Nazev", "Příliš žluťoučký kůň"},
    {"UTF-8 with mark", "\xEF\xBB\xBF" + kStart + "Nazev=Příliš žluťoučký kůň\r\n", "Start", "Nazev", "Příliš žluťoučký kůň"},
    {"UTF-16 LE with mark", utf16le(u"[Start]\r\nNazev=Příliš žluťoučký kůň\r\n"), "Start", "Nazev", "Příliš žluťoučký kůň"},
    {"UTF-16 BE with mark", utf16be(u"[Start]\r\nNazev=Příliš žluťoučký kůň\r\n"), "Start", "Nazev", "Příliš žluťoučký kůň"},
    {"UTF-16 key names any case", utf16le(u"[START]\r\nnázev=ř\r\n"), "Start", "NÁZEV", "ř"},
};

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesValueOrDefault)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniFile::parse(c.bytes).readString(c.section, c.key, "<default>"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

struct IntegerCase {
    const char* value;
    int expected;  // with default 7
    bool flag;     // read as a flag with default false

    friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }
};

const IntegerCase kIntegerCases[] = {
    {"1", 1, true},        {"0", 0, false},       {"0x1", 1, true},   {"0X1F", 31, true},
    {"$10", 16, true},     {"-3", -3, true},      {"True", 7, false}, {"", 7, false},
    {"1 ", 1, true},       {"12abc", 7, false},   {"0x", 7, false},   {"2147483648", 7, false},
};

class IniInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ReadsWholeNumbersOnly)
{
    const IntegerCase& c = GetParam();
    const IniFile ini = IniFile::parse(kStart + "Editovat=" + c.value + "\r\n");
    EXPECT_EQ(ini.readInteger("Start", "Editovat", 7), c.expected) << '"' << c.value << '"';
    EXPECT_EQ(ini.readBool("Start", "Editovat", false), c.flag) << '"' << c.value << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, IniInteger, testing::ValuesIn(kIntegerCases));

TEST(IniInteger, MissingKeyGivesDefault)
{
    const IniFile ini = IniFile::parse(kStart);
    EXPECT_EQ(ini.readInteger("Start", "Editovat", 7), 7);
    EXPECT_FALSE(ini.readBool("Start", "Editovat", false));
    EXPECT_TRUE(ini.readBool("Start", "Editovat", true));
}

class IniFileOnDisk : public testing::Test {
protected:
    const test_support::TempFolder folder_;
};

TEST_F(IniFileOnDisk, MissingFileReadsAsEmpty)
{
    const IniFile ini = IniFile::load((folder_.path() / "neni.ini").string());
    EXPECT_EQ(ini.readString("Start", "Parametr", ""), "");
    EXPECT_EQ(ini.readString("Start", "Parametr", "x"), "x");
}

TEST_F(IniFileOnDisk, ReadsFileFromDisk)
{
    const std::string path = (folder_.path() / "form.ini").string();
    test_support::writeBytes(path, "[Start]\r\nParametr=Prihl\r\nEditovat=0x1\r\n");
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.readString("Start", "Parametr", ""), "Prihl");
    EXPECT_TRUE(ini.readBool("Start", "Editovat", false));
}

TEST_F(IniFileOnDisk, UnreadableFileIsAnError)
{
    // A folder of that name exists but cannot be read as a file.
    EXPECT_THROW(IniFile::load(folder_.path().string()), platform::FileError);
}

} // namespace
