#pragma once

#include "printjob/GrafickySymbol.h"

#include <memory>
#include <vector>

namespace lentor {

// Draws the box-drawing symbols on a device, one object per symbol.
class TiskSymbolu {
public:
    // The device is referred to, not owned.
    explicit TiskSymbolu(ITiskarna& Tiskarna);

    // Draws the symbol in the cell at the device's position; gs32 draws nothing and does not
    // move the position.
    void Tisk(TTypGrafickehoSymbolu Symbol);

private:
    void RegistrujSymboly();

    std::vector<std::unique_ptr<TGrafickySymbol>> FSymboly;
    ITiskarna& FTiskarna;
};

} // namespace lentor
