#include "printjob/ObsluhaTiskarny.h"

#include "platform/format/NumberText.h"
#include "platform/printer/PrinterSystem.h"

#include <cstdint>
#include <filesystem>

namespace lentor {

TObsluhaTiskarny::TObsluhaTiskarny(const std::string& Tiskarna, const std::string& Soubor)
    : FNazevUlohy(std::filesystem::path(Soubor).filename().string())
{
    const std::int64_t CisloTiskarny = Tiskarna == "0"
        ? static_cast<std::int64_t>(platform::printers().currentPrinter())
        : std::int64_t{platform::strToInt(Tiskarna)} - 1;
    platform::printers().selectPrinter(CisloTiskarny);
}

platform::Canvas& TObsluhaTiskarny::GetCanvas()
{
    if (FPlatno == nullptr)
        throw platform::PrinterError("Žádný dokument se netiskne");
    return *FPlatno;
}

void TObsluhaTiskarny::ZacatekTisku()
{
    FPlatno = &platform::printers().beginDocument(FNazevUlohy);
    Inicializace();
}

void TObsluhaTiskarny::KonecTisku()
{
    platform::printers().endDocument();
    FPlatno = nullptr;
}

void TObsluhaTiskarny::NovaStranka()
{
    platform::printers().newPage();
    FBod = {LevyOkraj(), HorniOkraj()};
}

int TObsluhaTiskarny::LevyOkraj() const
{
    return TObsluhaMrizky::LevyOkraj() + FPlatno->clipRect().left;
}

int TObsluhaTiskarny::HorniOkraj() const
{
    return TObsluhaMrizky::HorniOkraj() + FPlatno->clipRect().top;
}

void TObsluhaTiskarny::Inicializace()
{
    FRozliseniX = FPlatno->logPixelsX();
    FRozliseniY = FPlatno->logPixelsY();
    VytvorPisma();
    FAktTypPisma = tpNormalni;
    VyberPismo(tpNormalni);
    FBod = {LevyOkraj(), HorniOkraj()};
}

} // namespace lentor
