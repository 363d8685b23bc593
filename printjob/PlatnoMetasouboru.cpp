#include "printjob/PlatnoMetasouboru.h"

#include "platform/gdi/MetafileCanvas.h"

namespace lentor {

TPlatnoMetasouboru::TPlatnoMetasouboru(platform::MetafileCanvas& Platno, int RozliseniX, int RozliseniY,
                                       platform::Rect Orez)
    : FPlatno(Platno), FRozliseniX(RozliseniX), FRozliseniY(RozliseniY), FOrez(Orez)
{
}

void TPlatnoMetasouboru::setFont(const platform::LogFont& font)
{
    const std::uint32_t Nove = FPlatno.createFont(font);
    FPlatno.selectObject(Nove);
    if (FPismo)
        FPlatno.deleteObject(*FPismo);
    FPismo = Nove;
}

void TPlatnoMetasouboru::textOut(platform::Point topLeft, const std::string& text)
{
    FPlatno.textOut(topLeft.x, topLeft.y, text);
}

void TPlatnoMetasouboru::moveTo(platform::Point to)
{
    FPlatno.moveTo(to.x, to.y);
}

void TPlatnoMetasouboru::lineTo(platform::Point to)
{
    FPlatno.lineTo(to.x, to.y);
}

} // namespace lentor
