#include "printjob/TiskSymbolu.h"

namespace lentor {

TiskSymbolu::TiskSymbolu(ITiskarna& Tiskarna) : FTiskarna(Tiskarna)
{
    RegistrujSymboly();
}

void TiskSymbolu::Tisk(TTypGrafickehoSymbolu Symbol)
{
    for (const auto& Kandidat : FSymboly) {
        if (Kandidat->TypSymbolu() == Symbol) {
            Kandidat->VykresliZnak();
            return;
        }
    }
}

void TiskSymbolu::RegistrujSymboly()
{
    FSymboly.push_back(std::make_unique<TSymbol124>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol218>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol194>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol191>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol195>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol197>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol180>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol192>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol193>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol217>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol196>(FTiskarna));
    FSymboly.push_back(std::make_unique<TSymbol179>(FTiskarna));
}

} // namespace lentor
