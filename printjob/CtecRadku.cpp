#include "printjob/CtecRadku.h"

namespace lentor {

TCtecRadku::TCtecRadku(std::string_view Data) : FData(Data.substr(0, Data.find('\x1A'))) {}

bool TCtecRadku::DalsiRadek(std::string& Radek)
{
    if (FPozice >= FData.size())
        return false;
    Radek.clear();
    while (FPozice < FData.size()) {
        const char Znak = FData[FPozice++];
        if (Znak == '\n')
            break;
        if (Znak == '\r') {
            if (FPozice < FData.size() && FData[FPozice] == '\n') {
                ++FPozice;
                break;
            }
            continue;
        }
        Radek += Znak;
    }
    return true;
}

} // namespace lentor
