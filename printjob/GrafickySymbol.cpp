#include "printjob/GrafickySymbol.h"

#include "printjob/Tiskarna.h"

#include <algorithm>

namespace lentor {

namespace {

int Stred(int Od, int Do)
{
    return Od + (Do - Od) / 2;
}

} // namespace

void TGrafickySymbol::BunkaMezery()
{
    UlozBunku(FTiskarna.TiskMezery());
}

void TGrafickySymbol::BunkaSvisleCary()
{
    UlozBunku(FTiskarna.TiskSvisleCary());
}

platform::Point TGrafickySymbol::StredBunky() const
{
    return {Stred(FZacatek.x, FKonec.x), Stred(FZacatek.y, FKonec.y)};
}

void TGrafickySymbol::Cara(platform::Point Od, platform::Point Do)
{
    platform::Canvas& Platno = FTiskarna.GetCanvas();
    // A line wholly beyond an edge of the clipping rectangle would be lost there: it is left
    // out, however long a line of symbols the job holds.
    const platform::Rect Orez = Platno.clipRect();
    if (std::min(Od.x, Do.x) > Orez.right || std::max(Od.x, Do.x) < Orez.left || std::min(Od.y, Do.y) > Orez.bottom
        || std::max(Od.y, Do.y) < Orez.top)
        return;
    Platno.moveTo(Od);
    Platno.lineTo(Do);
}

void TGrafickySymbol::UlozBunku(const platform::Rect& Bunka)
{
    FZacatek = {Bunka.left, Bunka.top};
    FKonec = {Bunka.right, Bunka.bottom};
}

void TSymbol218::VykresliZnak()
{
    BunkaMezery();
    CaraVpravo();
    CaraDolu();
}

void TSymbol194::VykresliZnak()
{
    BunkaMezery();
    CaraVodorovna();
    CaraDolu();
}

void TSymbol191::VykresliZnak()
{
    BunkaMezery();
    CaraVlevo();
    CaraDolu();
}

void TSymbol195::VykresliZnak()
{
    BunkaMezery();
    CaraVpravo();
    CaraSvisla();
}

void TSymbol197::VykresliZnak()
{
    BunkaMezery();
    CaraVodorovna();
    CaraSvisla();
}

void TSymbol180::VykresliZnak()
{
    BunkaMezery();
    CaraVlevo();
    CaraSvisla();
}

void TSymbol192::VykresliZnak()
{
    BunkaMezery();
    CaraVpravo();
    CaraNahoru();
}

void TSymbol193::VykresliZnak()
{
    BunkaMezery();
    CaraVodorovna();
    CaraNahoru();
}

void TSymbol217::VykresliZnak()
{
    BunkaMezery();
    CaraVlevo();
    CaraNahoru();
}

void TSymbol196::VykresliZnak()
{
    BunkaMezery();
    CaraVodorovna();
}

void TSymbol179::VykresliZnak()
{
    BunkaMezery();
    CaraSvisla();
}

} // namespace lentor
