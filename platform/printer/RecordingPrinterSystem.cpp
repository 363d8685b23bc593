#include "platform/printer/RecordingPrinterSystem.h"

#include "platform/codepage/CodePage.h"

#include <utility>

namespace platform {

namespace {

const char* kindName(PrinterEvent::Kind kind)
{
    switch (kind) {
    case PrinterEvent::Kind::SelectPrinter: return "select printer";
    case PrinterEvent::Kind::PrintDialog: return "print dialog";
    case PrinterEvent::Kind::BeginDocument: return "begin document";
    case PrinterEvent::Kind::NewPage: return "new page";
    case PrinterEvent::Kind::EndDocument: return "end document";
    case PrinterEvent::Kind::SetFont: return "font";
    case PrinterEvent::Kind::TextOut: return "text";
    case PrinterEvent::Kind::Line: return "line";
    }
    return "event";
}

PrinterEvent event(PrinterEvent::Kind kind)
{
    PrinterEvent made;
    made.kind = kind;
    return made;
}

} // namespace

PrinterEvent PrinterEvent::selectPrinter(std::size_t printer)
{
    PrinterEvent made = event(Kind::SelectPrinter);
    made.printer = printer;
    return made;
}

PrinterEvent PrinterEvent::printDialog()
{
    return event(Kind::PrintDialog);
}

PrinterEvent PrinterEvent::beginDocument(std::size_t printer, std::string title)
{
    PrinterEvent made = event(Kind::BeginDocument);
    made.printer = printer;
    made.text = std::move(title);
    return made;
}

PrinterEvent PrinterEvent::newPage()
{
    return event(Kind::NewPage);
}

PrinterEvent PrinterEvent::endDocument()
{
    return event(Kind::EndDocument);
}

PrinterEvent PrinterEvent::setFont(LogFont font)
{
    PrinterEvent made = event(Kind::SetFont);
    made.font = std::move(font);
    return made;
}

PrinterEvent PrinterEvent::textOut(Point topLeft, std::string text)
{
    PrinterEvent made = event(Kind::TextOut);
    made.from = topLeft;
    made.text = std::move(text);
    return made;
}

PrinterEvent PrinterEvent::line(Point from, Point to)
{
    PrinterEvent made = event(Kind::Line);
    made.from = from;
    made.to = to;
    return made;
}

void PrintTo(const PrinterEvent& event, std::ostream* out)
{
    *out << kindName(event.kind);
    switch (event.kind) {
    case PrinterEvent::Kind::SelectPrinter: *out << " " << event.printer; break;
    case PrinterEvent::Kind::BeginDocument: *out << " " << event.printer << " \"" << event.text << "\""; break;
    case PrinterEvent::Kind::SetFont: {
        const LogFont& f = event.font;
        *out << " \"" << utf16ToUtf8(f.lfFaceName) << "\" height " << f.lfHeight << " width " << f.lfWidth << " weight "
             << f.lfWeight << " italic " << int(f.lfItalic) << " underline " << int(f.lfUnderline) << " strike-out "
             << int(f.lfStrikeOut) << " charset " << int(f.lfCharSet) << " precision " << int(f.lfOutPrecision) << "/"
             << int(f.lfClipPrecision) << " quality " << int(f.lfQuality) << " pitch " << int(f.lfPitchAndFamily)
             << " escapement " << f.lfEscapement << "/" << f.lfOrientation;
        break;
    }
    case PrinterEvent::Kind::TextOut:
        *out << " at " << event.from.x << "," << event.from.y << " \"" << event.text << "\"";
        break;
    case PrinterEvent::Kind::Line:
        *out << " " << event.from.x << "," << event.from.y << " to " << event.to.x << "," << event.to.y;
        break;
    case PrinterEvent::Kind::PrintDialog:
    case PrinterEvent::Kind::NewPage:
    case PrinterEvent::Kind::EndDocument: break;
    }
}

RecordingPrinterSystem::RecordingPrinterSystem(RecordingSetup setup) : setup_(std::move(setup))
{
}

void RecordingPrinterSystem::confirmPrintDialog(PrintDialogChoice choice)
{
    answers_.emplace_back(choice);
}

void RecordingPrinterSystem::cancelPrintDialog()
{
    answers_.emplace_back(std::nullopt);
}

std::size_t RecordingPrinterSystem::currentPrinter()
{
    if (selected_)
        return *selected_;
    if (!setup_.defaultPrinter)
        throw PrinterError(setup_.names.empty() ? noPrinterInstalled : noDefaultPrinter);
    return *setup_.defaultPrinter;
}

void RecordingPrinterSystem::selectPrinter(std::int64_t index)
{
    if (printing_)
        throw PrinterError("Během tisku nelze zvolit jinou tiskárnu");
    if (index < 0 || static_cast<std::size_t>(index) >= setup_.names.size())
        throw PrinterError("Tiskárna číslo " + std::to_string(index + 1)
                           + " neexistuje (počet tiskáren: " + std::to_string(setup_.names.size()) + ")");
    selected_ = static_cast<std::size_t>(index);
    events_.push_back(PrinterEvent::selectPrinter(*selected_));
}

std::optional<PrintDialogChoice> RecordingPrinterSystem::printDialog()
{
    if (!selected_ && !setup_.defaultPrinter && setup_.names.empty())
        throw PrinterError(noPrinterInstalled);
    events_.push_back(PrinterEvent::printDialog());
    std::optional<PrintDialogChoice> answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (answer)
        selected_ = answer->printer;
    return answer;
}

Canvas& RecordingPrinterSystem::beginDocument(const std::string& title)
{
    if (printing_)
        throw PrinterError("Tisk už probíhá");
    const std::size_t printer = currentPrinter();
    printing_ = true;
    events_.push_back(PrinterEvent::beginDocument(printer, title));
    return *this;
}

void RecordingPrinterSystem::newPage()
{
    requirePrinting();
    events_.push_back(PrinterEvent::newPage());
}

void RecordingPrinterSystem::endDocument()
{
    requirePrinting();
    printing_ = false;
    events_.push_back(PrinterEvent::endDocument());
}

void RecordingPrinterSystem::setFont(const LogFont& font)
{
    events_.push_back(PrinterEvent::setFont(font));
}

void RecordingPrinterSystem::textOut(Point topLeft, const std::string& text)
{
    if (!text.empty())
        events_.push_back(PrinterEvent::textOut(topLeft, text));
}

void RecordingPrinterSystem::moveTo(Point to)
{
    pen_ = to;
}

void RecordingPrinterSystem::lineTo(Point to)
{
    events_.push_back(PrinterEvent::line(pen_, to));
    pen_ = to;
}

void RecordingPrinterSystem::requirePrinting() const
{
    if (!printing_)
        throw PrinterError("Žádný dokument se netiskne");
}

} // namespace platform
