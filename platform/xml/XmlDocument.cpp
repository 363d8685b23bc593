#include "platform/xml/XmlDocument.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <new>

#include <libxml/parser.h>

#include "platform/files/Files.h"
#include "platform/xml/LibXml_p.h"
#include "platform/xml/ParseError_p.h"

namespace platform {

namespace {

xmlDocPtr documentOf(void* document)
{
    return static_cast<xmlDocPtr>(document);
}

bool isAsciiDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// VersionNum of the XML declaration: "1." and digits.
bool isVersion(std::string_view version)
{
    return version.size() > 2 && version.starts_with("1.")
        && std::all_of(version.begin() + 2, version.end(), isAsciiDigit);
}

// EncName of the XML declaration, for an encoding libxml2 can convert to.
bool isSupportedEncoding(const std::string& encoding)
{
    const bool wellFormed = !encoding.empty() && isAsciiLetter(encoding.front())
        && std::all_of(encoding.begin(), encoding.end(), [](char ch) {
               return isAsciiLetter(ch) || isAsciiDigit(ch) || ch == '.' || ch == '_' || ch == '-';
           });
    if (!wellFormed)
        return false;
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (!handler)
        return false;
    xmlCharEncCloseFunc(handler);
    return true;
}

// Structured error handler of one parse: keeps the first error (warnings are left out) in
// Czech with its line, in the std::string the parser context's _private points to. The
// context is the parser's, also for the encoding errors that libxml2 raises without one.
void keepFirstError(void* context, xmlErrorPtr error)
{
    auto& first = *static_cast<std::string*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    if (error->level < XML_ERR_ERROR || !first.empty())
        return;
    std::string message = libxml::parseErrorText(*error);
    if (error->line > 0) {
        char line[16];
        const auto end = std::to_chars(line, line + sizeof line, error->line).ptr;
        message += " (řádek " + std::string(line, end) + ")";
    }
    first = message;
}

// Sends this thread's libxml2 errors that have no parser context (those of the encoding
// conversion) to keepFirstError for the parser, while it lives.
class ThreadErrorsToParser {
public:
    explicit ThreadErrorsToParser(xmlParserCtxtPtr parser)
        : handler_(xmlStructuredError), context_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(parser, keepFirstError);
    }
    ~ThreadErrorsToParser() { xmlSetStructuredErrorFunc(context_, handler_); }
    ThreadErrorsToParser(const ThreadErrorsToParser&) = delete;
    ThreadErrorsToParser& operator=(const ThreadErrorsToParser&) = delete;

private:
    xmlStructuredErrorFunc handler_;
    void* context_;
};

} // namespace

void XmlDocument::Release::operator()(void* document) const
{
    xmlFreeDoc(documentOf(document));
}

XmlDocument::XmlDocument(std::string_view version, std::string_view encoding)
{
    libxml::initialise();
    const std::string versionText(version);
    const std::string encodingText(encoding);
    if (!isVersion(version))
        throw XmlError("Verze XML " + versionText + " není platná");
    if (!isSupportedEncoding(encodingText))
        throw XmlError("Kódování " + encodingText + " není podporováno");
    xmlDocPtr document = xmlNewDoc(libxml::chars(versionText));
    if (!document)
        throw std::bad_alloc();
    document_.reset(document);
    document->encoding = xmlStrdup(libxml::chars(encodingText));
    if (!document->encoding)
        throw std::bad_alloc();
}

XmlDocument XmlDocument::load(const std::string& path)
{
    std::string bytes;
    try {
        bytes = readFile(path);
    } catch (const FileError& error) {
        throw XmlError(error.what());
    }
    return parse(bytes, path);
}

XmlDocument XmlDocument::parse(std::string_view bytes, const std::string& name)
{
    libxml::initialise();
    const std::string refusal = "Soubor " + name + " není platný XML dokument";
    if (bytes.size() > INT_MAX)
        throw XmlError(refusal + ": soubor je příliš velký");

    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!parser)
        throw std::bad_alloc();
    std::string firstError;
    parser->_private = &firstError;
    parser->sax->serror = keepFirstError;
    const ThreadErrorsToParser threadErrors(parser.get());

    // No XML_PARSE_NOENT, DTDLOAD, DTDATTR or DTDVALID: entities stay references and no DTD
    // is read; the refusing entity loader stops anything that would still be fetched.
    xmlDocPtr document = xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
                                           nullptr, XML_PARSE_NONET);
    if (!document || !parser->wellFormed || !parser->nsWellFormed) {
        xmlFreeDoc(document);
        throw XmlError(firstError.empty() ? refusal : refusal + ": " + firstError);
    }
    return XmlDocument(document);
}

std::string XmlDocument::version() const
{
    return libxml::string(documentOf(document_.get())->version);
}

std::string XmlDocument::encoding() const
{
    const xmlChar* encoding = documentOf(document_.get())->encoding;
    return encoding ? libxml::string(encoding) : "UTF-8";
}

XmlElement XmlDocument::createRoot(std::string_view name, std::string_view namespaceUri)
{
    xmlDocPtr document = documentOf(document_.get());
    if (xmlDocGetRootElement(document))
        throw XmlError("Dokument už má kořenový element");
    xmlNodePtr root = namespaceUri.empty() ? libxml::newElement(document, name, nullptr)
                                           : libxml::newElementInOwnNamespace(document, name, namespaceUri);
    xmlDocSetRootElement(document, root);
    return XmlElement(root);
}

std::optional<XmlElement> XmlDocument::root() const
{
    xmlNodePtr root = xmlDocGetRootElement(documentOf(document_.get()));
    if (!root)
        return std::nullopt;
    return XmlElement(root);
}

std::string XmlDocument::toBytes(XmlLayout layout) const
{
    const std::string encodingName = encoding();
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(documentOf(document_.get()), &text, &size, encodingName.c_str(),
                              layout == XmlLayout::Indented ? 1 : 0);
    if (!text)
        throw XmlError("Dokument nelze zapsat v kódování " + encodingName);
    std::string bytes(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return bytes;
}

void XmlDocument::save(const std::string& path, XmlLayout layout) const
{
    atomicWrite(path, toBytes(layout));
}

} // namespace platform
