#pragma once

#include <string>
#include <string_view>

#include "platform/report/ReportTemplate.h"

namespace platform {

// Reads a report template (".fr3" XML): its report pages with the bands, memo, system memo,
// line, shape and picture objects; other pages, bands and objects are skipped, and so are
// hidden objects. Numbers may use "." or "," as decimal separator.
// A missing file gives a template without pages. A file that is not a readable template
// raises ReportError "Šablonu sestavy <path> nelze načíst: <reason>".
ReportTemplate loadTemplate(const std::string& path);

// The same for the bytes of a template; `name` stands for the file in the error message.
ReportTemplate parseTemplate(std::string_view bytes, const std::string& name);

} // namespace platform
