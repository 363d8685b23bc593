#include "forms/common/ZapisDoXML.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlError.h"

namespace forms {
namespace {

using platform::Currency;
using platform::DateTime;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n";

Currency amount(std::int64_t units)
{
    return Currency::fromUnits(units);
}

DateTime march5()
{
    return DateTime::encodeDate(2019, 3, 5);
}

struct Row {
    const char* name;
    std::function<void(TZapisDoXML&)> write;
    const char* expected;  // the document after the declaration; the writer works on <r>
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class ZapisDoXMLTest : public ::testing::TestWithParam<Row> {};

TEST_P(ZapisDoXMLTest, WritesByItsRule)
{
    platform::XmlDocument document("1.0", "windows-1250");
    TZapisDoXML writer(document.createRoot("r"));
    GetParam().write(writer);
    EXPECT_EQ(document.toBytes(), kDeclaration + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ZapisDoXMLTest,
    ::testing::Values(
        Row{"StrBlank", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", "   "); }, "<r/>\n"},
        Row{"StrEmpty", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", ""); }, "<r/>\n"},
        Row{"StrControlOnly", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", "\t\r\n"); }, "<r/>\n"},
        Row{"StrPaddedKeepsBlanks", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", "  Ab "); },
            "<r a=\"  Ab \"/>\n"},
        Row{"StrZero", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", "0"); }, "<r a=\"0\"/>\n"},
        Row{"StrCzech", [](TZapisDoXML& w) { w.ZapisAtrNodeStr("a", "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"); },
            "<r a=\"\x9Elu\x9Dou\xE8k\xFD\"/>\n"},
        Row{"IntZero", [](TZapisDoXML& w) { w.ZapisAtrNodeInt("a", 0); }, "<r/>\n"},
        Row{"IntNegative", [](TZapisDoXML& w) { w.ZapisAtrNodeInt("a", -5); }, "<r a=\"-5\"/>\n"},
        Row{"IntPositive", [](TZapisDoXML& w) { w.ZapisAtrNodeInt("a", 500); }, "<r a=\"500\"/>\n"},
        Row{"IntLowest", [](TZapisDoXML& w) { w.ZapisAtrNodeInt("a", INT_MIN); }, "<r a=\"-2147483648\"/>\n"},
        Row{"CurrencyZero", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrency("a", Currency()); }, "<r/>\n"},
        Row{"CurrencyNegative", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrency("a", amount(-12'505'000)); },
            "<r a=\"-1250.5\"/>\n"},
        Row{"CurrencyWhole", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrency("a", amount(12'500'000)); },
            "<r a=\"1250\"/>\n"},
        Row{"CurrencySmallest", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrency("a", amount(1)); },
            "<r a=\"0.0001\"/>\n"},
        Row{"CurrencyNulaZero", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrencyNula("a", Currency()); },
            "<r a=\"0\"/>\n"},
        Row{"CurrencyNulaNegative", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrencyNula("a", amount(-2'500)); },
            "<r a=\"-0.25\"/>\n"},
        Row{"CurrencyNulaLargest", [](TZapisDoXML& w) { w.ZapisAtrNodeCurrencyNula("a", amount(INT64_MAX)); },
            "<r a=\"922337203685477.5807\"/>\n"},
        Row{"DateZero", [](TZapisDoXML& w) { w.ZapisAtrNodeDate("a", DateTime()); }, "<r/>\n"},
        Row{"Date", [](TZapisDoXML& w) { w.ZapisAtrNodeDate("a", march5()); }, "<r a=\"05.03.2019\"/>\n"},
        Row{"DateBeforeDayZero", [](TZapisDoXML& w) { w.ZapisAtrNodeDate("a", DateTime(-1)); },
            "<r a=\"29.12.1899\"/>\n"},
        Row{"NodeTextBlank", [](TZapisDoXML& w) { w.ZapisNodeText("e", "  "); }, "<r>\n  <e/>\n</r>\n"},
        Row{"NodeTextPadded", [](TZapisDoXML& w) { w.ZapisNodeText("e", " Ab \t"); },
            "<r>\n  <e>Ab</e>\n</r>\n"},
        Row{"NodeTextZero", [](TZapisDoXML& w) { w.ZapisNodeText("e", "0"); }, "<r>\n  <e>0</e>\n</r>\n"},
        Row{"NodeDatumZero", [](TZapisDoXML& w) { w.ZapisNodeDatum("e", DateTime()); },
            "<r>\n  <e>30.12.1899</e>\n</r>\n"},
        Row{"NodeDatum", [](TZapisDoXML& w) { w.ZapisNodeDatum("e", march5()); },
            "<r>\n  <e>05.03.2019</e>\n</r>\n"},
        Row{"NodeCisloZero", [](TZapisDoXML& w) { w.ZapisNodeCislo("e", Currency()); },
            "<r>\n  <e>0</e>\n</r>\n"},
        Row{"NodeCisloNegative", [](TZapisDoXML& w) { w.ZapisNodeCislo("e", amount(-35'000)); },
            "<r>\n  <e>-3,5</e>\n</r>\n"},
        Row{"NodeTextNepovinneBlank", [](TZapisDoXML& w) { w.ZapisNodeTextNepovinne("e", " \t "); }, "<r/>\n"},
        Row{"NodeTextNepovinnePadded", [](TZapisDoXML& w) { w.ZapisNodeTextNepovinne("e", "  Ab "); },
            "<r>\n  <e>Ab</e>\n</r>\n"},
        Row{"NodeTextNepovinneZero", [](TZapisDoXML& w) { w.ZapisNodeTextNepovinne("e", "0"); },
            "<r>\n  <e>0</e>\n</r>\n"},
        Row{"NodeDatumNepovinneZero", [](TZapisDoXML& w) { w.ZapisNodeDatumNepovinne("e", DateTime()); },
            "<r/>\n"},
        Row{"NodeDatumNepovinne", [](TZapisDoXML& w) { w.ZapisNodeDatumNepovinne("e", march5()); },
            "<r>\n  <e>05.03.2019</e>\n</r>\n"},
        Row{"NodeCisloNepovinneZero", [](TZapisDoXML& w) { w.ZapisNodeCisloNepovinne("e", Currency()); },
            "<r/>\n"},
        Row{"NodeCisloNepovinneNegative", [](TZapisDoXML& w) { w.ZapisNodeCisloNepovinne("e", amount(-70'000)); },
            "<r>\n  <e>-7</e>\n</r>\n"},
        Row{"AttributesInOrderOfWriting",
            [](TZapisDoXML& w) {
                w.ZapisAtrNodeStr("z", "1");
                w.ZapisAtrNodeInt("y", 2);
                w.ZapisAtrNodeCurrencyNula("x", Currency());
            },
            "<r z=\"1\" y=\"2\" x=\"0\"/>\n"},
        Row{"ReplacedAttributeKeepsItsPlace",
            [](TZapisDoXML& w) {
                w.ZapisAtrNodeStr("a", "1");
                w.ZapisAtrNodeStr("b", "2");
                w.ZapisAtrNodeInt("a", 3);
            },
            "<r a=\"3\" b=\"2\"/>\n"},
        Row{"SkippedValueLeavesEarlierOne",
            [](TZapisDoXML& w) {
                w.ZapisAtrNodeStr("a", "1");
                w.ZapisAtrNodeStr("a", " ");
                w.ZapisAtrNodeCurrency("a", Currency());
            },
            "<r a=\"1\"/>\n"},
        Row{"ChildrenAppendedInOrder",
            [](TZapisDoXML& w) {
                w.ZapisNodeText("b", "1");
                w.ZapisNodeCislo("a", amount(20'000));
                w.ZapisNodeText("b", "3");
            },
            "<r>\n  <b>1</b>\n  <a>2</a>\n  <b>3</b>\n</r>\n"},
        Row{"MarkupCharactersEscaped", [](TZapisDoXML& w) {
                w.ZapisAtrNodeStr("a", "\"<&>\"");
                w.ZapisNodeText("e", "<&>");
            },
            "<r a=\"&quot;&lt;&amp;&gt;&quot;\">\n  <e>&lt;&amp;&gt;</e>\n</r>\n"}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(ZapisDoXMLNamespaceTest, ChildrenTakeTheNodesDefaultNamespaceAttributesNone)
{
    platform::XmlDocument document("1.0", "windows-1250");
    platform::XmlElement root = document.createRoot("NEMPRI", "http://schemas.cssz.cz/nem/NEMPRI17");
    TZapisDoXML writer(root);
    writer.ZapisAtrNodeStr("verze", "1");
    writer.ZapisNodeText("a", "x");

    ASSERT_EQ(root.children().size(), 1u);
    EXPECT_EQ(root.children()[0].namespaceUri(), "http://schemas.cssz.cz/nem/NEMPRI17");
    ASSERT_EQ(root.attributes().size(), 1u);
    EXPECT_EQ(root.attributes()[0].namespaceUri, "");
    EXPECT_EQ(document.toBytes(), kDeclaration
        + "<NEMPRI xmlns=\"http://schemas.cssz.cz/nem/NEMPRI17\" verze=\"1\">\n  <a>x</a>\n</NEMPRI>\n");
}

TEST(ZapisDoXMLRefusalTest, ForbiddenCharacterRaisesAndLeavesAttributes)
{
    platform::XmlDocument document("1.0", "windows-1250");
    platform::XmlElement root = document.createRoot("r");
    TZapisDoXML writer(root);
    writer.ZapisAtrNodeStr("a", "1");
    EXPECT_THROW(writer.ZapisAtrNodeStr("a", "x\x01y"), platform::XmlError);
    EXPECT_THROW(writer.ZapisAtrNodeStr("b", "x\x1Fy"), platform::XmlError);
    EXPECT_EQ(document.toBytes(), kDeclaration + "<r a=\"1\"/>\n");
}

} // namespace
} // namespace forms
