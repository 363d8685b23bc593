#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether the text is an XML name without prefix: a name that elements and attributes may take.
bool isXmlName(std::string_view name);
// Whether the text is well-formed UTF-8 made only of characters that XML 1.0 allows: a value
// that attributes and text may hold.
bool isXmlText(std::string_view text);

// One attribute of an element.
struct XmlAttribute {
    std::string name;         // local name, without prefix
    std::string namespaceUri; // empty for an attribute without namespace
    std::string value;
};

// A handle to an element of an XmlDocument, valid while the document and the element live.
// Cheap to copy. Names and values are UTF-8. Every name and value handed in is checked: one
// that XML 1.0 cannot hold (a control character other than TAB, LF, CR; U+FFFE, U+FFFF;
// malformed UTF-8; a name that is not an XML name) raises XmlError naming the element or
// attribute, and the element stays as it was.
class XmlElement {
public:
    // The local name, without prefix.
    std::string name() const;
    // The namespace URI; empty when the element has none.
    std::string namespaceUri() const;

    // Appends a child element in this element's namespace.
    XmlElement appendChild(std::string_view name);
    // Appends a child element in the given namespace (empty: none); a namespace other than
    // this element's is declared on the child as its default namespace.
    XmlElement appendChild(std::string_view name, std::string_view namespaceUri);

    // Appends a copy of the element, with its attributes and all its content, which may be
    // of another document.
    XmlElement appendCopy(const XmlElement& element);

    // Sets an attribute without namespace. A new attribute goes after the others; an existing
    // one keeps its place and takes the new value.
    void setAttribute(std::string_view name, std::string_view value);
    // The value of the attribute without namespace of that name; none when it is missing.
    // Raises XmlError when the value holds an entity reference (entities are not expanded).
    std::optional<std::string> attribute(std::string_view name) const;
    // All attributes in document order (namespace declarations are not attributes). Raises
    // XmlError as attribute() does.
    std::vector<XmlAttribute> attributes() const;

    // Replaces the whole content of the element (child elements too) with the text.
    void setText(std::string_view text);
    // The element's text and CDATA children joined; empty when it has no content. Raises
    // XmlError "Prvek NAME smí obsahovat jen text" when it holds anything else: child
    // elements, comments, processing instructions or entity references (never expanded).
    std::string text() const;

    // The first child element of that local name; none when there is none.
    std::optional<XmlElement> child(std::string_view name) const;
    // All child elements in document order.
    std::vector<XmlElement> children() const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : node_(node) {}

    void* node_;
};

} // namespace platform
