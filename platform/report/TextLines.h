#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportTemplate.h"

class QFont;

namespace platform {

// The Qt font of a report font; faces are found by name through fontconfig.
QFont qFont(const ReportFont& font);

// The lines in which the painter sets the text: broken at "\n" and, with word wrap, before a
// word that would pass `width` (a longer word stays whole). Needs a running Qt application
// (fonts); raises ReportError without one.
std::vector<std::string> textLines(std::string_view text, const ReportFont& font, double width, bool wordWrap);

// The height that one line of text takes in the font, the space between lines included. Needs
// a running Qt application as textLines does.
double lineHeight(const ReportFont& font);

} // namespace platform
