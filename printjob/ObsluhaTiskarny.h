#pragma once

#include "printjob/ObsluhaMrizky.h"

#include <string>

namespace lentor {

// The output device on a printer of the system (platform::printers()), at the printer's own
// resolution; the margins are counted from the corner of the canvas's clipping rectangle.
class TObsluhaTiskarny final : public TObsluhaMrizky {
public:
    // Tiskarna is "0" for the current printer or the printer's number from 1; Soubor is the
    // print job's file, whose name (without its folder) names the job in the printer's queue.
    // Selects the printer. Raises platform::ConvertError for a text that is not a number and
    // platform::PrinterError for a number outside the printer list (or "0" without a
    // default printer).
    TObsluhaTiskarny(const std::string& Tiskarna, const std::string& Soubor);

    // The printer's canvas, the same for all pages. Only after ZacatekTisku.
    platform::Canvas& GetCanvas() override;
    void ZacatekTisku() override;
    void KonecTisku() override;
    void NovaStranka() override;

private:
    int LevyOkraj() const override;
    int HorniOkraj() const override;
    void Inicializace();

    std::string FNazevUlohy;
    platform::Canvas* FPlatno = nullptr;
};

} // namespace lentor
