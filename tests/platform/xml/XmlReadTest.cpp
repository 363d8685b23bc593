#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libxml/parserInternals.h>

namespace platform {
namespace {

std::string fixture(const std::string& name)
{
    return std::string(TEST_FIXTURES) + "/" + name;
}

// One attribute as {name, namespace URI, value}.
using AttributeRow = std::array<std::string, 3>;

// The element's attributes in document order.
std::vector<AttributeRow> attributeRows(const XmlElement& element)
{
    std::vector<AttributeRow> rows;
    for (const XmlAttribute& attribute : element.attributes())
        rows.push_back({attribute.name, attribute.namespaceUri, attribute.value});
    return rows;
}

class XmlLoadTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XmlLoadTest, NavigatesAndDecodesToUtf8)
{
    const XmlDocument document = XmlDocument::load(fixture(GetParam()));
    EXPECT_EQ(document.version(), "1.0");

    const XmlElement root = *document.root();
    EXPECT_EQ(root.name(), "ONZ");
    EXPECT_EQ(root.namespaceUri(), "http://schemas.cssz.cz/ONZ2009");
    EXPECT_EQ(attributeRows(root), (std::vector<AttributeRow>{{"verze", "", "1.0"},
                                                              {"jmeno", "", "Příliš žluťoučký kůň"}}));

    const std::vector<XmlElement> children = root.children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].name(), "osoba");
    EXPECT_EQ(children[0].namespaceUri(), "http://schemas.cssz.cz/ONZ2009");
    EXPECT_EQ(children[0].attribute("prijmeni"), "Šťastný");
    EXPECT_EQ(children[0].text(), "Příliš žluťoučký kůň úpěl ďábelské ódy");

    const XmlElement prefixed = children[1];
    EXPECT_EQ(prefixed.name(), "x");
    EXPECT_EQ(prefixed.namespaceUri(), "urn:p");
    EXPECT_EQ(attributeRows(prefixed), (std::vector<AttributeRow>{{"a", "urn:p", "1"}, {"b", "", "2"}}));
    EXPECT_EQ(prefixed.attribute("a"), std::nullopt);
    EXPECT_EQ(prefixed.attribute("b"), "2");

    ASSERT_TRUE(root.child("prazdny"));
    EXPECT_EQ(root.child("prazdny")->text(), "");
    EXPECT_TRUE(root.child("prazdny")->children().empty());
    EXPECT_EQ(root.child("chybi"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Encodings, XmlLoadTest,
                         ::testing::Values("filing-1250.xml", "filing-utf8.xml"));

TEST(XmlLoad, ReportsDeclaredEncoding)
{
    EXPECT_EQ(XmlDocument::load(fixture("filing-1250.xml")).encoding(), "windows-1250");
    EXPECT_EQ(XmlDocument::load(fixture("filing-utf8.xml")).encoding(), "UTF-8");
    EXPECT_EQ(XmlDocument::parse("<a/>", "a.xml").encoding(), "UTF-8");
}

// An element's text is its text and CDATA alone; anything else in it is refused, not skipped.
TEST(XmlLoad, TextIsTextAndCdataOnly)
{
    const struct {
        const char* content;
        const char* text;  // nullptr: refused
    } rows[] = {
        {"a<![CDATA[<b>]]>c&amp;&#x159;d", "a<b>c&řd"},
        {"", ""},
        {"<![CDATA[]]>", ""},
        {"a<i>b</i>", nullptr},
        {"a<!--c-->b", nullptr},
        {"a<?pi x?>b", nullptr},
        {"<i/>", nullptr},
    };
    for (const auto& row : rows) {
        const XmlDocument document = XmlDocument::parse(std::string("<r>") + row.content + "</r>", "r.xml");
        try {
            const std::string text = document.root()->text();
            ASSERT_NE(row.text, nullptr) << row.content << ": not refused";
            EXPECT_EQ(text, row.text) << row.content;
        } catch (const XmlError& error) {
            EXPECT_EQ(row.text, nullptr) << row.content << ": " << error.what();
            EXPECT_STREQ(error.what(), "Prvek r smí obsahovat jen text");
        }
    }
}

TEST(XmlLoad, MalformedFileNamesTheFile)
{
    const std::string path = fixture("malformed.xml");
    try {
        XmlDocument::load(path);
        FAIL() << "nothing was raised";
    } catch (const XmlError& error) {
        const std::string message = error.what();
        const std::string start = "Soubor " + path + " není platný XML dokument: ";
        EXPECT_TRUE(message.starts_with(start)) << message;
        EXPECT_GT(message.size(), start.size()) << message;
    }
}

TEST(XmlLoad, MissingFileRaisesXmlError)
{
    const std::string path = fixture("missing.xml");
    try {
        XmlDocument::load(path);
        FAIL() << "nothing was raised";
    } catch (const XmlError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

TEST(XmlLoad, NotWellFormedBytesAreRefused)
{
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"Empty", ""},
        {"PlainText", "just text"},
        {"MismatchedTags", "<a><b></a></b>"},
        {"TwoRoots", "<a/><b/>"},
        {"UnclosedRoot", "<a>"},
        {"UndeclaredPrefix", "<p:a/>"},
        {"UndefinedEntity", "<a>&nbsp;</a>"},
        {"BadUtf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC5</a>"},
        {"ForbiddenControl", "<a>\x01</a>"},
        {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"no-such\"?><a/>"},
        {"DuplicateAttribute", "<a x=\"1\" x=\"2\"/>"},
    };
    for (const auto& row : rows) {
        try {
            XmlDocument::parse(row.bytes, "vstup.xml");
            ADD_FAILURE() << row.name << ": nothing was raised";
        } catch (const XmlError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Soubor vstup.xml není platný XML dokument"))
                << row.name << ": " << error.what();
        }
    }
}

// The parser's first error in Czech, with the line it was found on where the parser knows it.
TEST(XmlLoad, ParseErrorsAreCzechWithTheirLine)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } rows[] = {
        {"Empty", "", "dokument je prázdný nebo nezačíná elementem (řádek 1)"},
        {"MismatchedTags", "<?xml version=\"1.0\"?>\n<a>\n<b></a>\n",
         "koncová značka elementu a neodpovídá otevřenému elementu b (řádek 3)"},
        {"TwoRoots", "<a/>\n<b/>", "za kořenovým elementem následuje další obsah (řádek 2)"},
        {"Truncated", "<a>\n<b>\n", "neočekávaný konec dokumentu: element b není ukončen (řádek 3)"},
        {"AttributeWithoutValue", "<a>\n<b x></b></a>", "atribut x nemá hodnotu (řádek 2)"},
        {"AttributeNotQuoted", "<a x=1/>", "hodnota atributu není v uvozovkách (řádek 1)"},
        {"DuplicateAttribute", "<a x=\"1\" x=\"2\"/>", "atribut x je uveden dvakrát (řádek 1)"},
        {"UndefinedEntity", "<a>\n&nbsp;</a>", "entita &nbsp; není definována (řádek 2)"},
        {"UndeclaredPrefix", "<p:a/>", "předpona jmenného prostoru p není definována (řádek 1)"},
        {"ForbiddenControl", "<a>\x01</a>", "dokument obsahuje znak, který XML nepovoluje (řádek 1)"},
        {"Windows1250AsUtf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n<b>\xE8</b></a>",
         "znaky neodpovídají kódování UTF-8 (řádek 3)"},
        {"UndeclaredWindows1250", "<a>\n\xE8</a>", "znaky neodpovídají kódování UTF-8 (řádek 2)"},
        {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"no-such\"?><a/>",
         "kódování no-such není podporováno (řádek 1)"},
        // The conversion from the declared encoding knows no line.
        {"ByteOutsideWindows1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a>\x81</a>",
         "znaky neodpovídají kódování dokumentu"},
    };
    for (const auto& row : rows) {
        try {
            XmlDocument::parse(row.bytes, "vstup.xml");
            ADD_FAILURE() << row.name << ": nothing was raised";
        } catch (const XmlError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Soubor vstup.xml není platný XML dokument: ") + row.error)
                << row.name;
        }
    }
}

constexpr std::string_view secret = "TAJNE-HESLO-123";

// Whether the secret shows in the element's own text or attributes; a value that the accessors
// refuse shows nothing.
bool ownValuesShowSecret(const XmlElement& element)
{
    try {
        if (element.text().find(secret) != std::string::npos)
            return true;
    } catch (const XmlError&) {
    }
    try {
        for (const XmlAttribute& attribute : element.attributes())
            if (attribute.name == "tajne" || attribute.value.find(secret) != std::string::npos)
                return true;
    } catch (const XmlError&) {
    }
    return false;
}

// Whether the secret shows in any name, attribute or text of the element and below.
bool showsSecret(const XmlElement& element)
{
    if (ownValuesShowSecret(element))
        return true;
    for (const XmlElement& child : element.children())
        if (showsSecret(child))
            return true;
    return false;
}

// Loading either succeeds or raises XmlError; when it succeeds, nothing from outside the
// document shows in the tree nor in the document written back.
void expectNothingFetched(const std::function<XmlDocument()>& load)
{
    try {
        const XmlDocument document = load();
        EXPECT_FALSE(showsSecret(*document.root()));
        EXPECT_EQ(document.toBytes().find(secret), std::string::npos) << document.toBytes();
    } catch (const XmlError&) {
    }
}

class XmlHostileFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XmlHostileFileTest, ReadsNothingOutsideTheDocument)
{
    expectNothingFetched([] { return XmlDocument::load(fixture(GetParam())); });
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XmlHostileFileTest,
                         ::testing::Values("external-entity.xml", "external-dtd.xml",
                                           "parameter-entity.xml"));

// A listening socket on the loopback that counts who connected to it.
class Listener {
public:
    Listener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }

    std::string url(const std::string& file) const
    {
        char port[8];
        char* end = std::to_chars(port, port + sizeof port, port_).ptr;
        return "http://127.0.0.1:" + std::string(port, end) + "/" + file;
    }

    bool connected() const
    {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
        ::close(client);
        return true;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(XmlHostile, FetchesNothingOverTheNetwork)
{
    const Listener listener;
    const std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + listener.url("x.dtd")
        + "\" [\n  <!ENTITY e SYSTEM \"" + listener.url("e.txt") + "\">\n  <!ENTITY % p SYSTEM \""
        + listener.url("p.dtd") + "\">\n  %p;\n]>\n<r>&e;</r>\n";
    expectNothingFetched([&] { return XmlDocument::parse(document, "net.xml"); });
    EXPECT_FALSE(listener.connected());
}

TEST(XmlHostile, ExternalEntityLoaderRefusesEverything)
{
    // The layer installs its loader on first use; every libxml2 user in the process gets it.
    XmlDocument("1.0", "UTF-8");
    xmlParserInputPtr input = xmlLoadExternalEntity(fixture("secret.txt").c_str(), nullptr, nullptr);
    EXPECT_EQ(input, nullptr);
    if (input)
        xmlFreeInputStream(input);
}

// Entity references are neither expanded nor dropped: a value holding one is refused.
TEST(XmlHostile, EntityReferencesAreRefused)
{
    const XmlDocument document = XmlDocument::load(fixture("nested-entities.xml"));
    const XmlElement root = *document.root();
    try {
        root.text();
        ADD_FAILURE() << "the text was taken";
    } catch (const XmlError& error) {
        EXPECT_STREQ(error.what(), "Prvek r smí obsahovat jen text");
    }
    for (const auto& read : {std::function<void()>([&root] { root.attribute("a"); }),
                             std::function<void()>([&root] { root.attributes(); })}) {
        try {
            read();
            ADD_FAILURE() << "the attribute was taken";
        } catch (const XmlError& error) {
            EXPECT_STREQ(error.what(), "Hodnota atributu a smí obsahovat jen text, ne odkaz na entitu");
        }
    }
}

TEST(XmlHostile, BillionLaughsIsNotExpanded)
{
    try {
        const XmlDocument document = XmlDocument::load(fixture("billion-laughs.xml"));
        EXPECT_THROW(document.root()->text(), XmlError);
        EXPECT_EQ(document.toBytes().find("lollol"), std::string::npos);
    } catch (const XmlError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Soubor " + fixture("billion-laughs.xml")))
            << error.what();
    }
}

} // namespace
} // namespace platform
