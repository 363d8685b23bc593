#include "printjob/PlatnoMetasouboru.h"

#include "platform/gdi/MetafileCanvas.h"
#include "platform/text/Text.h"

#include <utility>

namespace lentor {

TPlatnoMetasouboru::TPlatnoMetasouboru(platform::MetafileCanvas& Platno, int RozliseniX, int RozliseniY,
                                       platform::Rect Orez)
    : FPlatno(Platno), FRozliseniX(RozliseniX), FRozliseniY(RozliseniY), FOrez(Orez)
{
}

void TPlatnoMetasouboru::setFont(const platform::LogFont& font)
{
    FZadane = font;
}

void TPlatnoMetasouboru::textOut(platform::Point topLeft, const std::string& text)
{
    const std::string_view Viditelny = NaStrance(topLeft, text);
    if (Viditelny.empty())
        return;
    ZapisPismo();
    FPlatno.textOut(topLeft.x, topLeft.y, Viditelny);
}

std::string_view TPlatnoMetasouboru::NaStrance(platform::Point topLeft, std::string_view text) const
{
    if (topLeft.y >= FOrez.bottom || topLeft.x >= FOrez.right)
        return {};
    const std::optional<platform::LogFont>& Pismo = FZadane ? FZadane : FZapsane;
    if (!Pismo || Pismo->lfWidth <= 0)
        return text;
    const std::int64_t Sirka = Pismo->lfWidth;
    const auto Znaku = static_cast<std::size_t>((std::int64_t{FOrez.right} - topLeft.x + Sirka - 1) / Sirka);
    // Counting the characters is quicker than skipping them, and most lines fit.
    if (platform::utf8Length(text) <= Znaku)
        return text;
    return text.substr(0, text.size() - platform::utf8Skip(text, Znaku).size());
}

void TPlatnoMetasouboru::ZapisPismo()
{
    if (!FZadane)
        return;
    if (FZadane != FZapsane) {
        const std::uint32_t Nove = FPlatno.createFont(*FZadane);
        FPlatno.selectObject(Nove);
        if (FPismo)
            FPlatno.deleteObject(*FPismo);
        FPismo = Nove;
        FZapsane = std::move(FZadane);
    }
    FZadane.reset();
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
