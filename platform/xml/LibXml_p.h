#pragma once

#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace platform::libxml {

// Initialises libxml2 once for the process: its parser state, and an external-entity loader
// that refuses every resource (the loader is process-wide, for every user of libxml2).
void initialise();

// Whether the text is well-formed UTF-8 made only of characters that XML 1.0 allows.
bool isXmlText(std::string_view text);

// Whether the text is an XML name without prefix.
bool isXmlName(std::string_view name);

// A new element of the document, not yet linked anywhere, in the namespace ns (none when
// null). Raises XmlError when the name is not an XML name without prefix.
xmlNodePtr newElement(xmlDocPtr document, std::string_view name, xmlNsPtr ns);

// A new element, not yet linked, that declares uri as its default namespace (xmlns="uri";
// xmlns="" for an empty uri) and is in it. Raises XmlError for an invalid name or uri.
xmlNodePtr newElementInOwnNamespace(xmlDocPtr document, std::string_view name, std::string_view uri);

inline const xmlChar* chars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

inline std::string string(const xmlChar* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

} // namespace platform::libxml
