#include "platform/xml/XmlElement.h"

#include <new>
#include <optional>
#include <utility>

#include "platform/xml/LibXml_p.h"
#include "platform/xml/XmlError.h"

namespace platform {

namespace {

xmlNodePtr nodeOf(void* node)
{
    return static_cast<xmlNodePtr>(node);
}

bool isElement(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE;
}

std::string namespaceOf(xmlNsPtr ns)
{
    return ns ? libxml::string(ns->href) : std::string();
}

bool isText(xmlNodePtr node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// The text and CDATA nodes of a list joined; none when the list holds anything else (an
// entity reference, a comment, an element, a processing instruction).
std::optional<std::string> textOf(xmlNodePtr first)
{
    std::string text;
    for (xmlNodePtr node = first; node; node = node->next) {
        if (!isText(node))
            return std::nullopt;
        text += libxml::string(node->content);
    }
    return text;
}

std::string attributeValue(xmlAttrPtr attribute)
{
    std::optional<std::string> value = textOf(attribute->children);
    if (!value)
        throw XmlError("Hodnota atributu " + libxml::string(attribute->name)
                       + " smí obsahovat jen text, ne odkaz na entitu");
    return std::move(*value);
}

} // namespace

bool isXmlName(std::string_view name)
{
    return libxml::isXmlName(name);
}

bool isXmlText(std::string_view text)
{
    return libxml::isXmlText(text);
}

std::string XmlElement::name() const
{
    return libxml::string(nodeOf(node_)->name);
}

std::string XmlElement::namespaceUri() const
{
    return namespaceOf(nodeOf(node_)->ns);
}

XmlElement XmlElement::appendChild(std::string_view name)
{
    xmlNodePtr parent = nodeOf(node_);
    xmlNodePtr child = libxml::newElement(parent->doc, name, parent->ns);
    xmlAddChild(parent, child);
    return XmlElement(child);
}

XmlElement XmlElement::appendChild(std::string_view name, std::string_view namespaceUri)
{
    xmlNodePtr parent = nodeOf(node_);
    if (namespaceUri == namespaceOf(parent->ns))
        return appendChild(name);
    xmlNodePtr child = libxml::newElementInOwnNamespace(parent->doc, name, namespaceUri);
    xmlAddChild(parent, child);
    return XmlElement(child);
}

XmlElement XmlElement::appendCopy(const XmlElement& element)
{
    xmlNodePtr parent = nodeOf(node_);
    xmlNodePtr copy = xmlDocCopyNode(nodeOf(element.node_), parent->doc, 1);
    if (!copy)
        throw std::bad_alloc();
    xmlAddChild(parent, copy);
    return XmlElement(copy);
}

void XmlElement::setAttribute(std::string_view name, std::string_view value)
{
    const std::string attributeName(name);
    if (!libxml::isXmlName(name) || name == "xmlns")
        throw XmlError("Název atributu " + attributeName + " není platný");
    if (!libxml::isXmlText(value))
        throw XmlError("Hodnota atributu " + attributeName + " obsahuje znak, který XML nepovoluje");
    // Without namespace xmlSetNsProp neither reads a prefix from the name nor looks at a DTD.
    if (!xmlSetNsProp(nodeOf(node_), nullptr, libxml::chars(attributeName), libxml::chars(std::string(value))))
        throw std::bad_alloc();
}

std::optional<std::string> XmlElement::attribute(std::string_view name) const
{
    for (xmlAttrPtr attribute = nodeOf(node_)->properties; attribute; attribute = attribute->next)
        if (!attribute->ns && libxml::string(attribute->name) == name)
            return attributeValue(attribute);
    return std::nullopt;
}

std::vector<XmlAttribute> XmlElement::attributes() const
{
    std::vector<XmlAttribute> result;
    for (xmlAttrPtr attribute = nodeOf(node_)->properties; attribute; attribute = attribute->next)
        result.push_back({libxml::string(attribute->name), namespaceOf(attribute->ns), attributeValue(attribute)});
    return result;
}

void XmlElement::setText(std::string_view text)
{
    xmlNodePtr element = nodeOf(node_);
    if (!libxml::isXmlText(text))
        throw XmlError("Text elementu " + name() + " obsahuje znak, který XML nepovoluje");
    xmlNodePtr textNode = nullptr;
    if (!text.empty()) {
        textNode = xmlNewDocText(element->doc, libxml::chars(std::string(text)));
        if (!textNode)
            throw std::bad_alloc();
    }
    while (xmlNodePtr old = element->children) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    if (textNode)
        xmlAddChild(element, textNode);
}

std::string XmlElement::text() const
{
    std::optional<std::string> text = textOf(nodeOf(node_)->children);
    if (!text)
        throw XmlError("Prvek " + name() + " smí obsahovat jen text");
    return std::move(*text);
}

std::optional<XmlElement> XmlElement::child(std::string_view name) const
{
    for (xmlNodePtr node = nodeOf(node_)->children; node; node = node->next)
        if (isElement(node) && libxml::string(node->name) == name)
            return XmlElement(node);
    return std::nullopt;
}

std::vector<XmlElement> XmlElement::children() const
{
    std::vector<XmlElement> result;
    for (xmlNodePtr node = nodeOf(node_)->children; node; node = node->next)
        if (isElement(node))
            result.push_back(XmlElement(node));
    return result;
}

} // namespace platform
