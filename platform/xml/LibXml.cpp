#include "platform/xml/LibXml_p.h"

#include <algorithm>
#include <mutex>
#include <new>

#include <libxml/parser.h>

#include "platform/codepage/CodePage.h"
#include "platform/xml/XmlError.h"

namespace platform::libxml {

namespace {

xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

bool isXmlChar(char32_t ch)
{
    return ch == 0x9 || ch == 0xA || ch == 0xD || (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD)
        || (ch >= 0x10000 && ch <= 0x10FFFF);
}

} // namespace

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternalEntity);
    });
}

bool isXmlText(std::string_view text)
{
    if (!isValidUtf8(text))
        return false;
    const std::u32string characters = utf8ToUtf32(text);
    return std::all_of(characters.begin(), characters.end(), isXmlChar);
}

bool isXmlName(std::string_view name)
{
    return isXmlText(name) && xmlValidateNCName(chars(std::string(name)), 0) == 0;
}

xmlNodePtr newElement(xmlDocPtr document, std::string_view name, xmlNsPtr ns)
{
    if (!isXmlName(name))
        throw XmlError("Název elementu " + std::string(name) + " není platný");
    xmlNodePtr element = xmlNewDocNode(document, ns, chars(std::string(name)), nullptr);
    if (!element)
        throw std::bad_alloc();
    return element;
}

xmlNodePtr newElementInOwnNamespace(xmlDocPtr document, std::string_view name, std::string_view uri)
{
    if (!isXmlText(uri))
        throw XmlError("Jmenný prostor " + std::string(uri) + " obsahuje znak, který XML nepovoluje");
    xmlNodePtr element = newElement(document, name, nullptr);
    xmlNsPtr ns = xmlNewNs(element, chars(std::string(uri)), nullptr);
    if (!ns) {
        xmlFreeNode(element);
        throw std::bad_alloc();
    }
    xmlSetNs(element, ns);
    return element;
}

} // namespace platform::libxml
