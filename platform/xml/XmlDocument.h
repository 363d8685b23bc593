#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlError.h"

namespace platform {

// How a document is laid out when saved.
enum class XmlLayout {
    Indented,   // one element per line, indented by two blanks per level
    Unindented, // the elements one after another, with no white space between them
};

// An XML document in memory. Move-only; its elements are reached through XmlElement handles.
class XmlDocument {
public:
    // An empty document, without root, whose declaration names the version ("1.0") and the
    // encoding it is saved in ("windows-1250"). Raises XmlError for a version that is not
    // "1.x" or an encoding the system cannot convert to.
    XmlDocument(std::string_view version, std::string_view encoding);

    // Reads a file in the encoding its declaration names (UTF-8 when it names none). Nothing
    // outside the file is read: no network, no DTD, no external entity; no entity is
    // expanded. Raises XmlError when the file cannot be read or is not a well-formed XML
    // document (namespaces included); the latter names the file and says in Czech what is
    // wrong and on which line ("Soubor F není platný XML dokument: atribut x nemá hodnotu
    // (řádek 3)").
    static XmlDocument load(const std::string& path);
    // The same for bytes in memory; the name stands for the file in error messages.
    static XmlDocument parse(std::string_view bytes, const std::string& name);

    XmlDocument(XmlDocument&&) noexcept = default;
    XmlDocument& operator=(XmlDocument&&) noexcept = default;
    ~XmlDocument() = default;

    std::string version() const;
    std::string encoding() const;

    // Creates the root element, in a namespace (declared as the default namespace) or, when
    // it is empty, in none. Raises XmlError when the document has a root already.
    XmlElement createRoot(std::string_view name, std::string_view namespaceUri = {});
    // The root element; none for a new document before createRoot.
    std::optional<XmlElement> root() const;

    // The document as saved: the XML declaration and a line end, then the root element and a
    // line end, text in the document's encoding with every character it cannot hold written
    // as a character reference. Indented (the default): one element per line, indented by two
    // blanks per level (an element holding only text stays on one line), LF line ends;
    // Unindented: the elements follow one another without white space. An empty element is
    // written <a/>.
    std::string toBytes(XmlLayout layout = XmlLayout::Indented) const;
    // Writes toBytes(layout) to a file atomically. Raises FileError when the file cannot be
    // written; no partial file then remains.
    void save(const std::string& path, XmlLayout layout = XmlLayout::Indented) const;

private:
    struct Release {
        void operator()(void* document) const;
    };
    explicit XmlDocument(void* document) : document_(document) {}

    std::unique_ptr<void, Release> document_;
};

} // namespace platform
