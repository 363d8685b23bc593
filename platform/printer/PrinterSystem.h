#pragma once

#include "platform/printer/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A printer that cannot be chosen or printed on; the message says why in Czech.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const std::string& message) : std::runtime_error(message) {}
};

// The messages for a program that finds no printer to print on: none installed at all, or
// printers but none of them the system's default.
inline constexpr const char* noPrinterInstalled = "Není nainstalována žádná tiskárna";
inline constexpr const char* noDefaultPrinter = "Není nastavena výchozí tiskárna";

// What the user confirmed in the print dialog.
struct PrintDialogChoice {
    std::size_t printer = 0; // index in printerNames()
    int copies = 1;

    friend bool operator==(const PrintDialogChoice&, const PrintDialogChoice&) = default;
};

// The system's printers and the one printer object through which a program prints: a current
// printer with its settings, and at most one document at a time on it. Used from the
// user-interface thread only.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    // The installed printers' names, sorted in byte order, so that a printer keeps its number
    // while no printer is added or removed.
    virtual std::vector<std::string> printerNames() = 0;

    // The index of the current printer: the one selected last, else the system's default
    // printer. Raises PrinterError when nothing was selected and there is no default printer
    // (noPrinterInstalled when there is no printer at all, else noDefaultPrinter).
    virtual std::size_t currentPrinter() = 0;

    // Makes printer `index` (from 0) current with its default settings; selecting the current
    // printer again keeps its settings. Raises PrinterError for an index outside the list and
    // while a document is being printed.
    virtual void selectPrinter(std::int64_t index) = 0;

    // Shows the system print dialog on the current printer, or on the first printer of the list
    // when nothing was selected and there is no default printer. On OK the chosen printer
    // becomes current with the settings chosen in the dialog (copies among them), which the next
    // document uses; none when the user cancels. Raises PrinterError (noPrinterInstalled) when
    // there is no printer.
    virtual std::optional<PrintDialogChoice> printDialog() = 0;

    // Begins a document on the current printer with its settings and gives the canvas of its
    // pages; the first page is open. `title` names the job in the printer's queue. Raises
    // PrinterError when no printer is current or the document cannot be begun, and while a
    // document is being printed.
    virtual Canvas& beginDocument(const std::string& title) = 0;

    // Ends the page and opens the next one; the canvas keeps its font. Raises PrinterError
    // when no document is being printed or the page cannot be started.
    virtual void newPage() = 0;

    // Ends the document and hands it to the printer. Raises PrinterError when no document is
    // being printed or the printer does not take it. A document that is still open when the
    // printer system goes is ended the same way.
    virtual void endDocument() = 0;
};

// The printer system in use: the one installed last. Raises PrinterError when none is.
PrinterSystem& printers();

// Makes `system` the one in use while the object lives, then restores the one before.
// Installers are to be destroyed in the reverse order of their creation.
class ScopedPrinterSystem {
public:
    explicit ScopedPrinterSystem(PrinterSystem& system);
    ~ScopedPrinterSystem();
    ScopedPrinterSystem(const ScopedPrinterSystem&) = delete;
    ScopedPrinterSystem& operator=(const ScopedPrinterSystem&) = delete;

private:
    PrinterSystem* previous_;
};

// The system's printers through Qt over CUPS, printed at the printer's own resolution, the
// origin at the corner of the printable area. Nothing is made before the first call; every
// call first runs `prepare`, which must leave a Qt application running on this thread (the
// print dialog needs a QApplication). Destroy it before that application.
std::unique_ptr<PrinterSystem> qtPrinterSystem(std::function<void()> prepare);

} // namespace platform
