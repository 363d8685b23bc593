#pragma once

#include <optional>

namespace platform {

// A printer's resolution in dots per inch.
struct PrinterResolution {
    int x = 0;
    int y = 0;

    friend bool operator==(const PrinterResolution&, const PrinterResolution&) = default;
};

// The default resolution of the system's default printer (CUPS's default destination, as
// PRINTER, LPDEST and lpoptions choose it): its "printer-resolution-default", which the
// scheduler also gives for a queue with a PPD from the PPD's DefaultResolution. None when
// there is no default printer, the scheduler cannot be asked, the printer names no
// resolution, or libcups, which the first call loads, cannot be loaded. Any thread may ask.
std::optional<PrinterResolution> defaultPrinterResolution();

} // namespace platform
