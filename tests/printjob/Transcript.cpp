#include "tests/printjob/Transcript.h"

namespace printjob_test {

namespace {

std::string point(platform::Point p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string line(const platform::PrinterEvent& event)
{
    using Kind = platform::PrinterEvent::Kind;
    switch (event.kind) {
    case Kind::SelectPrinter: return "S " + std::to_string(event.printer);
    case Kind::PrintDialog: return "D";
    case Kind::BeginDocument: return "B " + std::to_string(event.printer);
    case Kind::NewPage: return "P";
    case Kind::EndDocument: return "E";
    case Kind::SetFont: {
        const platform::LogFont& font = event.font;
        std::string text = "F " + std::to_string(font.lfHeight) + "x" + std::to_string(font.lfWidth);
        if (font.lfWeight != 0)
            text += font.lfWeight == 700 ? " bold" : " weight " + std::to_string(font.lfWeight);
        if (font.lfItalic != 0)
            text += " italic";
        if (font.lfUnderline != 0)
            text += " underline";
        return text;
    }
    case Kind::TextOut: return "T " + point(event.from) + " " + event.text;
    case Kind::Line: return "L " + point(event.from) + "-" + point(event.to);
    }
    return "?";
}

} // namespace

std::vector<std::string> transcript(const std::vector<platform::PrinterEvent>& events)
{
    std::vector<std::string> lines;
    for (const platform::PrinterEvent& event : events)
        lines.push_back(line(event));
    return lines;
}

} // namespace printjob_test
