#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportTemplate.h"

class QFont;

namespace platform {

// The Qt font of a report font; faces are found by name through fontconfig.
QFont qFont(const ReportFont& font);

// A line of text without the blanks at its end; a justified text spreads its words over the
// width on every line but the last of a paragraph.
struct TextLine {
    std::string text;
    bool paragraphEnd = true;
};

// The lines in which the painter sets the text: paragraphs end at "\n", "\r\n" or "\r"; within
// them the lines break at U+2028 (line separator) and, with word wrap, before a word that would
// pass `width` (a longer word stays whole). A line separator at the end of a paragraph ends its
// last line without ending the paragraph. Needs a running Qt application (fonts); raises
// ReportError without one.
std::vector<TextLine> textLines(std::string_view text, const ReportFont& font, double width, bool wordWrap);

// The width of the text's widest line, lines breaking only at "\n", "\r" and U+2028. Needs a
// running Qt application as textLines does.
double textWidth(std::string_view text, const ReportFont& font);

// The height that one line of text takes in the font: the font's own line spacing, or the
// font's height with `lineSpacing` pixels below it when given (at least a pixel, also for a
// negative spacing). Needs a running Qt application as textLines does.
double lineHeight(const ReportFont& font, std::optional<double> lineSpacing);

} // namespace platform
