#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/wait.h>

#include "platform/files/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::readBytes;

// A fresh folder for one test, removed afterwards.
class XmlSaveTest : public ::testing::Test {
protected:
    const test_support::TempFolder folder_;
};

TEST_F(XmlSaveTest, FilingMatchesGoldenFileAndPassesXmllint)
{
    XmlDocument document("1.0", "windows-1250");
    XmlElement root = document.createRoot("ONZ", "http://schemas.cssz.cz/ONZ2009");
    root.setAttribute("verze", "1");
    root.setAttribute("typ", "ONZ");
    root.setAttribute("jmeno", "Příliš žluťoučký kůň");
    root.setAttribute("verze", "2");
    root.appendChild("a").setAttribute("x", "1");
    XmlElement person = root.appendChild("osoba");
    person.setAttribute("rc", "7501011234");
    person.setAttribute("poznamka", "\"A\" < & ŋ");
    person.setText("Příliš žluťoučký kůň → úpěl");
    root.appendChild("prazdny");
    XmlElement address = root.appendChild("adresa");
    address.appendChild("obec").setText("Brno");
    address.appendChild("psc").setText("60200");
    root.appendChild("podpis", "http://www.w3.org/2000/09/xmldsig#").appendChild("hodnota").setText("abc");
    root.appendChild("mimo", "").appendChild("b");

    const fs::path saved = folder_.path() / "filing.xml";
    document.save(saved.string());
    EXPECT_EQ(readBytes(saved), readBytes(fs::path(TEST_FIXTURES) / "filing-1250.golden.xml"));
    EXPECT_EQ(document.toBytes(), readBytes(saved));

    const std::string command = std::string(XMLLINT) + " --noout --nonet '" + saved.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(XmlSaveTest, MissingFolderRaisesAndLeavesNothing)
{
    XmlDocument document("1.0", "windows-1250");
    document.createRoot("a");
    const fs::path target = folder_.path() / "missing" / "out.xml";
    EXPECT_THROW(document.save(target.string()), FileError);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

struct Layout {
    const char* name;
    std::function<void(XmlDocument&)> build;
    const char* expected;
};

void PrintTo(const Layout& row, std::ostream* out)
{
    *out << row.name;
}

class XmlLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(XmlLayoutTest, WritesExpectedText)
{
    XmlDocument document("1.0", "UTF-8");
    GetParam().build(document);
    EXPECT_EQ(document.toBytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, XmlLayoutTest,
    ::testing::Values(
        Layout{"ChildrenOfPlainRootHaveNoNamespace",
               [](XmlDocument& d) { d.createRoot("a").appendChild("b").appendChild("c"); },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>\n    <c/>\n  </b>\n</a>\n"},
        Layout{"ChildrenInheritRootNamespace",
               [](XmlDocument& d) {
                   XmlElement root = d.createRoot("a", "urn:x");
                   root.appendChild("b");
                   root.appendChild("c", "urn:x");
               },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a xmlns=\"urn:x\">\n  <b/>\n  <c/>\n</a>\n"},
        Layout{"ChildInOtherNamespaceDeclaresIt",
               [](XmlDocument& d) {
                   d.createRoot("a").appendChild("b", "urn:y").appendChild("c").setText("t");
               },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b xmlns=\"urn:y\">\n"
               "    <c>t</c>\n  </b>\n</a>\n"},
        Layout{"TextIsEscapedAndKeepsCarriageReturn",
               [](XmlDocument& d) { d.createRoot("a").setText("x < y & z\r\nŋ"); },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>x &lt; y &amp; z&#13;\nŋ</a>\n"},
        Layout{"AttributeKeepsTabAndLineBreaks",
               [](XmlDocument& d) { d.createRoot("a").setAttribute("v", "1\t2\n3\r'"); },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a v=\"1&#9;2&#10;3&#13;'\"/>\n"},
        Layout{"SetTextReplacesChildren",
               [](XmlDocument& d) {
                   XmlElement root = d.createRoot("a");
                   root.appendChild("b").appendChild("c");
                   root.setText("only");
               },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>only</a>\n"},
        Layout{"EmptyTextLeavesEmptyElement",
               [](XmlDocument& d) {
                   XmlElement root = d.createRoot("a");
                   root.setText("x");
                   root.setText("");
               },
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocumentTest, UnindentedLeavesNoWhiteSpaceBetweenElements)
{
    XmlDocument document("1.0", "windows-1250");
    XmlElement root = document.createRoot("a");
    XmlElement inner = root.appendChild("b");
    inner.appendChild("c");
    inner.appendChild("d").setText("ř ž");
    root.appendChild("e").setAttribute("v", "1");
    EXPECT_EQ(document.toBytes(XmlLayout::Unindented),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a><b><c/><d>\xF8 \x9E</d></b><e v=\"1\"/></a>\n");
}

TEST(XmlDocumentTest, SavedTextReadsBackUnchanged)
{
    const std::string value = "Příliš žluťoučký kůň € ŋ → 😀 \"'<>& \t\n\r end";
    XmlDocument document("1.0", "windows-1250");
    XmlElement root = document.createRoot("r", "urn:r");
    root.setAttribute("v", value);
    root.appendChild("t").setText(value);

    const XmlDocument loaded = XmlDocument::parse(document.toBytes(), "saved.xml");
    EXPECT_EQ(loaded.encoding(), "windows-1250");
    EXPECT_EQ(loaded.version(), "1.0");
    const XmlElement loadedRoot = *loaded.root();
    EXPECT_EQ(loadedRoot.namespaceUri(), "urn:r");
    EXPECT_EQ(loadedRoot.attribute("v"), value);
    ASSERT_TRUE(loadedRoot.child("t"));
    EXPECT_EQ(loadedRoot.child("t")->namespaceUri(), "urn:r");
    EXPECT_EQ(loadedRoot.child("t")->text(), value);
}

TEST(XmlDocumentTest, AttributesKeepInsertionOrder)
{
    XmlDocument document("1.0", "UTF-8");
    XmlElement root = document.createRoot("a");
    root.setAttribute("z", "1");
    root.setAttribute("a", "2");
    root.setAttribute("m", "3");
    root.setAttribute("z", "4");

    const std::vector<XmlAttribute> attributes = root.attributes();
    ASSERT_EQ(attributes.size(), 3u);
    const char* expected[][2] = {{"z", "4"}, {"a", "2"}, {"m", "3"}};
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        EXPECT_EQ(attributes[i].name, expected[i][0]);
        EXPECT_EQ(attributes[i].value, expected[i][1]);
        EXPECT_EQ(attributes[i].namespaceUri, "");
    }
    EXPECT_EQ(root.attribute("a"), "2");
    EXPECT_EQ(root.attribute("b"), std::nullopt);
}

TEST(XmlDocumentTest, SecondRootIsRefused)
{
    XmlDocument document("1.0", "UTF-8");
    EXPECT_EQ(document.root(), std::nullopt);
    document.createRoot("a");
    EXPECT_THROW(document.createRoot("b"), XmlError);
    EXPECT_EQ(document.root()->name(), "a");
}

TEST(XmlDocumentTest, DeclarationMustBeValid)
{
    const struct {
        const char* version;
        const char* encoding;
        bool valid;
    } rows[] = {
        {"1.0", "windows-1250", true},
        {"1.0", "UTF-8", true},
        {"1.1", "ISO-8859-2", true},
        {"2.0", "UTF-8", false},
        {"1.", "UTF-8", false},
        {"1.0\"", "UTF-8", false},
        {"1.0", "", false},
        {"1.0", "no-such-encoding", false},
        {"1.0", "UTF-8//TRANSLIT", false},
        {"1.0", "UTF-8\" standalone=\"yes", false},
    };
    for (const auto& row : rows) {
        if (row.valid) {
            const XmlDocument document(row.version, row.encoding);
            EXPECT_EQ(document.version(), row.version);
            EXPECT_EQ(document.encoding(), row.encoding);
        } else {
            EXPECT_THROW(XmlDocument(row.version, row.encoding), XmlError)
                << row.version << " " << row.encoding;
        }
    }
}

struct Value {
    const char* name;
    std::string text;
    bool allowed;
};

void PrintTo(const Value& row, std::ostream* out)
{
    *out << row.name;
}

class XmlValueTest : public ::testing::TestWithParam<Value> {
protected:
    XmlDocument document_{"1.0", "windows-1250"};
    XmlElement element_ = document_.createRoot("polozka");
};

TEST_P(XmlValueTest, AttributeValueOutsideXmlIsRefused)
{
    const Value& row = GetParam();
    if (row.allowed) {
        element_.setAttribute("popis", row.text);
        EXPECT_EQ(element_.attribute("popis"), row.text);
        return;
    }
    element_.setAttribute("popis", "old");
    try {
        element_.setAttribute("popis", row.text);
        FAIL() << "nothing was raised";
    } catch (const XmlError& error) {
        EXPECT_STREQ(error.what(), "Hodnota atributu popis obsahuje znak, který XML nepovoluje");
    }
    EXPECT_EQ(element_.attribute("popis"), "old");
}

TEST_P(XmlValueTest, TextOutsideXmlIsRefused)
{
    const Value& row = GetParam();
    if (row.allowed) {
        element_.setText(row.text);
        EXPECT_EQ(element_.text(), row.text);
        return;
    }
    element_.setText("old");
    try {
        element_.setText(row.text);
        FAIL() << "nothing was raised";
    } catch (const XmlError& error) {
        EXPECT_STREQ(error.what(), "Text elementu polozka obsahuje znak, který XML nepovoluje");
    }
    EXPECT_EQ(element_.text(), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, XmlValueTest,
    ::testing::Values(
        Value{"TabLineFeedCarriageReturn", "a\tb\nc\rd", true},
        Value{"Czech", "Příliš žluťoučký kůň", true},
        Value{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
        Value{"PrivateUse", "\xEE\x80\x80", true},
        Value{"ReplacementCharacter", "\xEF\xBF\xBD", true},
        Value{"BeyondBasicPlane", "\xF0\x9F\x98\x80", true},
        Value{"LastCodePoint", "\xF4\x8F\xBF\xBF", true},
        Value{"Nul", std::string("a\0b", 3), false},
        Value{"StartOfHeading", "\x01", false},
        Value{"VerticalTab", "a\x0B", false},
        Value{"FormFeed", "\x0C", false},
        Value{"UnitSeparator", "x\x1Fy", false},
        Value{"Ufffe", "\xEF\xBF\xBE", false},
        Value{"Uffff", "\xEF\xBF\xBF", false},
        Value{"Surrogate", "\xED\xA0\x80", false},
        Value{"TruncatedSequence", "ok\xC5", false},
        Value{"LoneContinuationByte", "\x80", false},
        Value{"OverlongSlash", "\xC0\xAF", false},
        Value{"BeyondLastCodePoint", "\xF4\x90\x80\x80", false},
        Value{"Latin2Byte", "P\xF8\xEDli\x9A", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlNameTest, InvalidNamesAreRefused)
{
    XmlDocument document("1.0", "UTF-8");
    XmlElement root = document.createRoot("r");
    const std::string names[] = {"", "1a", "a b", "p:a", "-a", "a\x01", "a\xC5", "a>"};
    for (const std::string& name : names) {
        try {
            root.appendChild(name);
            ADD_FAILURE() << "element name accepted: " << name;
        } catch (const XmlError& error) {
            EXPECT_EQ(error.what(), "Název elementu " + name + " není platný");
        }
        try {
            root.setAttribute(name, "v");
            ADD_FAILURE() << "attribute name accepted: " << name;
        } catch (const XmlError& error) {
            EXPECT_EQ(error.what(), "Název atributu " + name + " není platný");
        }
        EXPECT_THROW(XmlDocument("1.0", "UTF-8").createRoot(name), XmlError) << name;
    }
    EXPECT_THROW(root.setAttribute("xmlns", "urn:x"), XmlError);
    EXPECT_THROW(root.appendChild("b", "urn:\x01"), XmlError);
    EXPECT_THROW(XmlDocument("1.0", "UTF-8").createRoot("a", "urn:\xEF\xBF\xBF"), XmlError);

    EXPECT_TRUE(root.children().empty());
    EXPECT_TRUE(root.attributes().empty());
    root.appendChild("žluťoučký_kůň.2-a");
    EXPECT_EQ(root.children().at(0).name(), "žluťoučký_kůň.2-a");
}

} // namespace
} // namespace platform
