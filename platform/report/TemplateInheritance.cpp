#include "platform/report/TemplateInheritance_p.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/files/Files.h"
#include "platform/report/DesignerXml_p.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

constexpr std::size_t maxLevels = 16;

std::string nameOf(const XmlElement& element)
{
    return element.attribute("Name").value_or(std::string());
}

// The base's path: ParentReport ("\" read as "/") in the folder of the template's path.
std::string basePath(const std::string& name, std::string parent)
{
    std::replace(parent.begin(), parent.end(), '\\', '/');
    return (std::filesystem::path(name).parent_path() / std::string(trimmedBlanks(parent))).lexically_normal().string();
}

// Puts the changes of an inherited template's elements into the elements of its base.
class Merge {
public:
    explicit Merge(const XmlElement& baseRoot) { index(baseRoot); }

    void into(XmlElement base, const XmlElement& changes)
    {
        for (const XmlAttribute& attribute : changes.attributes())
            if (attribute.namespaceUri.empty() && attribute.name != "ParentReport")
                base.setAttribute(attribute.name, attribute.value);
        const std::vector<XmlElement> baseChildren = base.children();
        std::map<std::string, std::size_t> unnamedSeen;
        for (const XmlElement& child : changes.children()) {
            const std::string name = nameOf(child);
            std::optional<XmlElement> target;
            if (!name.empty()) {
                const auto it = names_.find(name);
                if (it != names_.end())
                    target = it->second;
            } else {
                target = unnamed(baseChildren, child.name(), unnamedSeen[child.name()]++);
            }
            if (target)
                into(*target, child);
            else
                base.appendCopy(child);
        }
    }

private:
    void index(const XmlElement& element)
    {
        for (const XmlElement& child : element.children()) {
            const std::string name = nameOf(child);
            if (!name.empty())
                names_.emplace(name, child);
            index(child);
        }
    }

    // The n-th (from 0) element of that kind without a name among the elements.
    static std::optional<XmlElement> unnamed(const std::vector<XmlElement>& elements, const std::string& kind,
                                             std::size_t n)
    {
        for (const XmlElement& element : elements)
            if (element.name() == kind && nameOf(element).empty() && n-- == 0)
                return element;
        return std::nullopt;
    }

    std::map<std::string, XmlElement> names_;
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
        Merge(*baseRoot).into(*baseRoot, *root);
    return base;
}

} // namespace

XmlDocument templateDocument(std::string_view bytes, const std::string& name, const TemplateFiles& files)
{
    std::vector<std::string> chain;
    return resolved(bytes, name, files, chain);
}

} // namespace platform
