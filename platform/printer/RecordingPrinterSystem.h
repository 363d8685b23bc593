#pragma once

#include "platform/printer/PrinterSystem.h"

#include <deque>
#include <ostream>

namespace platform {

// One call that reached the recording printers.
struct PrinterEvent {
    enum class Kind { SelectPrinter, PrintDialog, BeginDocument, NewPage, EndDocument, SetFont, TextOut, Line };

    Kind kind = Kind::BeginDocument;
    std::size_t printer = 0; // SelectPrinter, BeginDocument: the printer's index
    LogFont font;            // SetFont
    Point from;              // TextOut: the top-left corner; Line: the start
    Point to;                // Line: the end
    std::string text;        // TextOut; BeginDocument: the document's title

    static PrinterEvent selectPrinter(std::size_t printer);
    static PrinterEvent printDialog();
    static PrinterEvent beginDocument(std::size_t printer, std::string title);
    static PrinterEvent newPage();
    static PrinterEvent endDocument();
    static PrinterEvent setFont(LogFont font);
    static PrinterEvent textOut(Point topLeft, std::string text);
    static PrinterEvent line(Point from, Point to);

    friend bool operator==(const PrinterEvent&, const PrinterEvent&) = default;
};

// The event in one line, for test messages.
void PrintTo(const PrinterEvent& event, std::ostream* out);

// The printers a test sets up: their names, the default one, and the resolution and clipping
// rectangle of every document.
struct RecordingSetup {
    std::vector<std::string> names;
    std::optional<std::size_t> defaultPrinter;
    int logPixelsX = 600;
    int logPixelsY = 600;
    Rect clip;
};

// Printers that print nothing and record every call instead, for tests. The print dialog takes
// its answers from a script; with none left it is cancelled. Failures are raised as by the
// real printers (PrinterError), and they are not recorded.
class RecordingPrinterSystem final : public PrinterSystem, private Canvas {
public:
    explicit RecordingPrinterSystem(RecordingSetup setup);

    // The next print dialog is confirmed with that printer and copy count.
    void confirmPrintDialog(PrintDialogChoice choice);
    // The next print dialog is cancelled.
    void cancelPrintDialog();

    const std::vector<PrinterEvent>& events() const { return events_; }
    // Whether a document was begun and not ended.
    bool printing() const { return printing_; }

    std::vector<std::string> printerNames() override { return setup_.names; }
    std::size_t currentPrinter() override;
    void selectPrinter(std::int64_t index) override;
    std::optional<PrintDialogChoice> printDialog() override;
    Canvas& beginDocument(const std::string& title) override;
    void newPage() override;
    void endDocument() override;

private:
    int logPixelsX() const override { return setup_.logPixelsX; }
    int logPixelsY() const override { return setup_.logPixelsY; }
    Rect clipRect() const override { return setup_.clip; }
    void setFont(const LogFont& font) override;
    void textOut(Point topLeft, const std::string& text) override;
    void moveTo(Point to) override;
    void lineTo(Point to) override;

    void requirePrinting() const;

    RecordingSetup setup_;
    std::optional<std::size_t> selected_;
    std::deque<std::optional<PrintDialogChoice>> answers_;
    std::vector<PrinterEvent> events_;
    bool printing_ = false;
    Point pen_;
};

} // namespace platform
