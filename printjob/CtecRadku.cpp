#include "printjob/CtecRadku.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace lentor {

TCtecRadku::TCtecRadku(std::function<std::string_view()> DalsiKus) : FDalsiKus(std::move(DalsiKus))
{
}

TCtecRadku::TCtecRadku(std::string_view Data)
    : FDalsiKus([Data, Vydano = false]() mutable { return std::exchange(Vydano, true) ? std::string_view() : Data; })
{
}

bool TCtecRadku::JeDalsiBajt()
{
    while (FPozice >= FKus.size()) {
        if (FKonec)
            return false;
        FKus = FDalsiKus();
        FPozice = 0;
        FKonec = FKus.empty();
        if (const std::size_t Konec = FKus.find('\x1A'); Konec != std::string_view::npos) {
            FKus = FKus.substr(0, Konec);
            FKonec = true;
        }
    }
    return true;
}

bool TCtecRadku::DalsiRadek(std::string& Radek)
{
    if (!JeDalsiBajt())
        return false;
    Radek.clear();
    while (JeDalsiBajt()) {
        const auto Zbytek = FKus.begin() + static_cast<std::ptrdiff_t>(FPozice);
        const auto Znak = std::find_if(Zbytek, FKus.end(), [](char Bajt) { return Bajt == '\r' || Bajt == '\n'; });
        const std::size_t Do = static_cast<std::size_t>(Znak - FKus.begin());
        Radek.append(FKus, FPozice, Do - FPozice);
        FPozice = Do;
        if (Znak == FKus.end())
            continue;
        ++FPozice;
        if (*Znak == '\n')
            return true;
        if (JeDalsiBajt() && FKus[FPozice] == '\n') {
            ++FPozice;
            return true;
        }
    }
    return true;
}

} // namespace lentor
