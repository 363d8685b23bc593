#pragma once

#include <string>
#include <string_view>

#include "platform/report/TemplateLoader.h"
#include "platform/xml/XmlDocument.h"

namespace platform {

// The XML document of a template's bytes as the designer reads them (designerXml). An
// inherited template (root "inherited", its base named by ParentReport relative to the
// template's folder, or on a Windows drive or share by its file name in that folder) is its
// base, itself read so, with the template's changes: each element named as an element of the
// base gives that element its attributes and its changes; an element with an InheritedName
// (an item of the variables) those of the item of that name beside it in the base; an element
// without a name those of the base's element of its kind in the same place; any other element
// is added where the template puts it. Files are read through `files`. Raises XmlError when a
// document is not XML or a base is missing, unreadable, inherits back from a template that
// inherits from it, or lies more than 16 levels deep.
XmlDocument templateDocument(std::string_view bytes, const std::string& name, const TemplateFiles& files);

} // namespace platform
