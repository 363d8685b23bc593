#include "printjob/ObsluhaMrizky.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lentor {

namespace {

// Beyond any page: a line that long keeps its pen here instead of counting on.
constexpr std::int64_t kZaOkrajem = std::numeric_limits<int>::max() / 2;

} // namespace

void TObsluhaMrizky::NovyRadek()
{
    FBod.x = LevyOkraj();
    FBod.y += GetVyskaPisma();
}

void TObsluhaMrizky::NastavStyl(TTypPisma Pismo)
{
    if (Pismo == FAktTypPisma)
        Pismo = tpNormalni;
    VyberPismo(Pismo);
    FAktTypPisma = Pismo;
}

void TObsluhaMrizky::TiskTextu(const std::string& Text)
{
    if (Text.empty())
        return;
    platform::Canvas& Platno = GetCanvas();
    const std::string_view Viditelny = Viditelna(Text, Platno.clipRect());
    if (!Viditelny.empty())
        Platno.textOut(FBod, std::string(Viditelny));
    PosunVpravo(platform::utf8Length(Text));
}

std::string_view TObsluhaMrizky::Viditelna(std::string_view Text, const platform::Rect& Orez) const
{
    if (FBod.y >= Orez.bottom)
        return {};
    if (FSirkaZnaku <= 0)
        return Text;
    const int DoOkraje = Orez.right - FBod.x;
    if (DoOkraje <= 0)
        return {};
    // The glyphs are narrower than their cells (95%): twice the cells up to the edge, and
    // one more, hold every glyph that can reach into the clipping rectangle.
    const std::size_t Znaku = static_cast<std::size_t>(DoOkraje) * 2 / static_cast<std::size_t>(FSirkaZnaku) + 1;
    if (Text.size() <= Znaku)
        return Text;
    return Text.substr(0, Text.size() - platform::utf8Skip(Text, Znaku).size());
}

void TObsluhaMrizky::PosunVpravo(std::size_t Bunek)
{
    const auto Cil = static_cast<std::int64_t>(FBod.x) + static_cast<std::int64_t>(Bunek) * FSirkaZnaku;
    FBod.x = static_cast<int>(std::min<std::int64_t>(Cil, kZaOkrajem));
}

platform::Rect TObsluhaMrizky::TiskMezery()
{
    const platform::Rect Bunka{FBod.x, FBod.y, FBod.x + FSirkaZnaku, FBod.y + GetVyskaPisma()};
    PosunVpravo(1);
    return Bunka;
}

platform::Rect TObsluhaMrizky::TiskSvisleCary()
{
    platform::Canvas& Platno = GetCanvas();
    if (!Viditelna("|", Platno.clipRect()).empty())
        Platno.textOut(FBod, "|");
    return TiskMezery();
}

void TObsluhaMrizky::VytvorPisma()
{
    FPisma.clear();
    FPisma.push_back(std::make_unique<TPismoNormal>(*this));
    FPisma.push_back(std::make_unique<TPismoElite>(*this));
    FPisma.push_back(std::make_unique<TPismoCondensed>(*this));
    FPisma.push_back(std::make_unique<TPismoTucne>(*this));
    FPisma.push_back(std::make_unique<TPismoSiroke>(*this));
    FPisma.push_back(std::make_unique<TPismoKurziva>(*this));
    FPisma.push_back(std::make_unique<TPismoPodtrzene>(*this));
}

void TObsluhaMrizky::VyberPismo(TTypPisma Pismo)
{
    for (const auto& Kandidat : FPisma) {
        if (Kandidat->TypPisma() == Pismo) {
            Kandidat->NastavPismo();
            return;
        }
    }
}

} // namespace lentor
