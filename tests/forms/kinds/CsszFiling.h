#pragma once

// A saved social-security filing read back: the elements outside the root's namespace and the
// attributes found below the root by a path of element names.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

namespace kinds_test {

// The names of the elements of the document, the root included, whose namespace is not `uri`.
inline std::vector<std::string> outsideNamespace(const platform::XmlDocument& document, const std::string& uri)
{
    std::vector<std::string> outside;
    std::vector<platform::XmlElement> open = {*document.root()};
    while (!open.empty()) {
        const platform::XmlElement element = open.back();
        open.pop_back();
        if (element.namespaceUri() != uri)
            outside.push_back(element.name());
        for (const platform::XmlElement& child : element.children())
            open.push_back(child);
    }
    return outside;
}

// The attribute of the element reached from `from` through the child names of `path`, each the
// first of its name; none when an element of the path or the attribute is missing.
inline std::optional<std::string> attributeAt(platform::XmlElement from, const std::vector<std::string>& path,
                                              const std::string& name)
{
    for (const std::string& step : path) {
        const std::optional<platform::XmlElement> next = from.child(step);
        if (!next)
            return std::nullopt;
        from = *next;
    }
    return from.attribute(name);
}

} // namespace kinds_test
