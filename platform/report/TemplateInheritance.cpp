#include "platform/report/TemplateInheritance_p.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/files/Files.h"
#include "platform/report/DesignerXml_p.h"
#include "platform/report/WorkSteps_p.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

constexpr std::size_t maxLevels = 16;

std::string nameOf(const XmlElement& element)
{
    return element.attribute("Name").value_or(std::string());
}

// The base's path: ParentReport ("\" read as "/") in the folder of the template's path. An
// absolute path of Windows (on a drive or a share), a file of the author's machine, is taken
// by its file name from that folder.
std::string basePath(const std::string& name, std::string_view parentReport)
{
    const std::string_view trimmed = trimmedBlanks(parentReport);
    std::string parent = normalizeSeparators(trimmed);
    if (hasDrivePrefix(trimmed) || trimmed.starts_with("\\\\"))
        parent = std::filesystem::path(parent).filename().string();
    return (std::filesystem::path(name).parent_path() / parent).lexically_normal().string();
}

// Puts the changes of an inherited template's elements into the elements of its base. The base's
// elements are indexed once: by name across the base, and under each element its children
// without a name by kind and in order, and its named children by name.
class Merge {
public:
    explicit Merge(const XmlElement& baseRoot)
    {
        nodes_.push_back({baseRoot, {}, {}});
        index(0);
    }

    void into(const XmlElement& changes) { into(0, changes); }

private:
    struct Node {
        XmlElement element;
        std::map<std::string, std::vector<std::size_t>> unnamed;
        std::map<std::string, std::size_t> named;
    };

    void index(std::size_t at)
    {
        for (const XmlElement& child : nodes_[at].element.children()) {
            ++workSteps();
            const std::size_t node = nodes_.size();
            nodes_.push_back({child, {}, {}});
            const std::string name = nameOf(child);
            if (name.empty()) {
                nodes_[at].unnamed[child.name()].push_back(node);
            } else {
                names_.emplace(name, node);
                nodes_[at].named.emplace(name, node);
            }
            index(node);
        }
    }

    // The element of the base that a child of the changes to the node changes: the base's
    // element of its name; the node's child whose name the child inherits (the items of a
    // report's variables); or the n-th of its kind without a name in the node.
    std::optional<std::size_t> target(std::size_t at, const XmlElement& child, std::map<std::string, std::size_t>& seen)
    {
        const Node& node = nodes_[at];
        const std::string name = nameOf(child);
        if (!name.empty()) {
            const auto it = names_.find(name);
            return it == names_.end() ? std::nullopt : std::optional(it->second);
        }
        if (const std::optional<std::string> inherited = child.attribute("InheritedName")) {
            const auto it = node.named.find(*inherited);
            return it == node.named.end() ? std::nullopt : std::optional(it->second);
        }
        const auto kind = node.unnamed.find(child.name());
        const std::size_t n = seen[child.name()]++;
        if (kind == node.unnamed.end() || n >= kind->second.size())
            return std::nullopt;
        return kind->second[n];
    }

    void into(std::size_t at, const XmlElement& changes)
    {
        XmlElement base = nodes_[at].element;
        for (const XmlAttribute& attribute : changes.attributes())
            if (attribute.namespaceUri.empty() && attribute.name != "ParentReport" && attribute.name != "InheritedName")
                base.setAttribute(attribute.name, attribute.value);
        std::map<std::string, std::size_t> unnamedSeen;
        for (const XmlElement& child : changes.children()) {
            ++workSteps();
            if (const std::optional<std::size_t> node = target(at, child, unnamedSeen))
                into(*node, child);
            else
                base.appendCopy(child);
        }
    }

    std::vector<Node> nodes_;
    std::map<std::string, std::size_t> names_;
};

std::string readBase(const TemplateFiles& files, const std::string& path)
{
    std::optional<std::string> bytes;
    try {
        bytes = files(path);
    } catch (const FileError& error) {
        throw XmlError("nadřazenou šablonu " + path + " nelze přečíst: " + error.what());
    }
    if (!bytes)
        throw XmlError("nadřazená šablona " + path + " neexistuje");
    return std::move(*bytes);
}

// `chain` holds the paths of the templates that inherit from this one, the first read first.
XmlDocument resolved(std::string_view bytes, const std::string& name, const TemplateFiles& files,
                     std::vector<std::string>& chain)
{
    XmlDocument document = XmlDocument::parse(designerXml(bytes), name);
    const std::optional<XmlElement> root = document.root();
    if (!root || root->name() != "inherited")
        return document;
    const std::optional<std::string> parent = root->attribute("ParentReport");
    if (!parent || trimmedBlanks(*parent).empty())
        throw XmlError("zděděná šablona " + name + " neuvádí nadřazenou šablonu");
    const std::string path = basePath(name, *parent);
    chain.push_back(std::filesystem::path(name).lexically_normal().string());
    if (std::find(chain.begin(), chain.end(), path) != chain.end())
        throw XmlError("šablona " + path + " dědí sama od sebe");
    if (chain.size() > maxLevels)
        throw XmlError("šablona " + name + " dědí přes příliš mnoho úrovní");
    XmlDocument base = resolved(readBase(files, path), path, files, chain);
    if (const std::optional<XmlElement> baseRoot = base.root())
        Merge(*baseRoot).into(*root);
    return base;
}

} // namespace

XmlDocument templateDocument(std::string_view bytes, const std::string& name, const TemplateFiles& files)
{
    std::vector<std::string> chain;
    return resolved(bytes, name, files, chain);
}

} // namespace platform
