#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/ReportTemplate.h"

namespace platform {

// Reads a report template (".fr3" XML, as the report designer writes it, also inheriting from a
// base template): its report pages with the bands and the objects on
// them or straight on the page: memo, system memo, line, shape, picture, gradient and
// subreport objects; other pages, bands (also vertical ones) and objects are skipped, and so
// are hidden objects. Numbers may use "." or "," as decimal separator.
// A missing file gives a template without pages. A file that is not a readable template (also
// one that is no regular file or is larger than 64 MiB, and so for its bases) raises
// ReportError "Šablonu sestavy <path> nelze načíst: <reason>".
ReportTemplate loadTemplate(const std::string& path);

// The same for the bytes of a template; `name` stands for the file in the error message and
// its folder holds the base of an inherited template.
ReportTemplate parseTemplate(std::string_view bytes, const std::string& name);

// The bytes of the template file at the path; none when there is no such file. Raises
// FileError when it cannot be read.
using TemplateFiles = std::function<std::optional<std::string>(const std::string& path)>;

// The same, with the bases of an inherited template read through `files`.
ReportTemplate parseTemplate(std::string_view bytes, const std::string& name, const TemplateFiles& files);

// The image file in the bytes of a graphic: the file itself, a bitmap after the 8-byte header
// of the host's graphic columns (16-bit 1 and 0x0100, then the bitmap's 32-bit length, which
// must be that of the bytes after it), or as a picture streams it (the graphic's class name
// first, by itself or as the property "Data" of a property stream). None when no image format
// that the renderer reads is found or a length does not fit in the bytes.
std::optional<std::string> graphicImage(std::string_view bytes);

} // namespace platform
