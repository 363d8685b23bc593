#include "printjob/Pismo.h"

#include "printjob/Tiskarna.h"

namespace lentor {

void TPismo::VytvorCourier(int ZnakuNaPalec)
{
    platform::Canvas& Platno = FTiskarna.GetCanvas();
    lf.lfFaceName = u"Courier";
    lf.lfHeight = DejVyskuPisma();
    lf.lfWidth = DejSirkuPisma() / ZnakuNaPalec;
    lf.lfOutPrecision = 7; // OUT_TT_ONLY_PRECIS
    lf.lfCharSet = 1;      // DEFAULT_CHARSET
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = 0x31; // FIXED_PITCH | FF_MODERN
    Platno.setFont(lf);
    FTiskarna.SetSirkaZnaku(DejRozliseniX() / ZnakuNaPalec);
}

int TPismo::DejRozliseniX() const
{
    return FTiskarna.GetRozliseniX();
}

int TPismo::DejSirkuPisma() const
{
    const int Setiny = DejRozliseniX() * 95;
    const int Cela = Setiny / 100;
    const int Zbytek = Setiny % 100;
    return Zbytek > 50 || (Zbytek == 50 && Cela % 2 != 0) ? Cela + 1 : Cela;
}

int TPismo::DejVyskuPisma() const
{
    return FTiskarna.GetVyskaPisma();
}

void TPismoTucne::VytvorPismo()
{
    lf.lfWeight = 700;
    VytvorCourier(10);
}

void TPismoKurziva::VytvorPismo()
{
    lf.lfItalic = 1;
    VytvorCourier(10);
}

void TPismoPodtrzene::VytvorPismo()
{
    lf.lfUnderline = 1;
    VytvorCourier(10);
}

} // namespace lentor
