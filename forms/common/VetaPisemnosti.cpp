#include "forms/common/VetaPisemnosti.h"

#include <algorithm>
#include <utility>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Orizni.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

std::string TextHodnoty(const THodnotaVety& Hodnota)
{
    if (const auto* text = std::get_if<std::string>(&Hodnota))
        return *text;
    if (const auto* castka = std::get_if<platform::Currency>(&Hodnota))
        return CastkaPisemnosti(*castka);
    if (const auto* cislo = std::get_if<int>(&Hodnota))
        return platform::intToStr(*cislo);
    return std::get<platform::DateTime>(Hodnota).dateText();
}

bool JePrazdna(const THodnotaVety& Hodnota)
{
    if (const auto* text = std::get_if<std::string>(&Hodnota))
        return Orizni(*text).empty();
    if (const auto* castka = std::get_if<platform::Currency>(&Hodnota))
        return castka->isZero();
    if (const auto* cislo = std::get_if<int>(&Hodnota))
        return *cislo == 0;
    return std::get<platform::DateTime>(Hodnota).isZero();
}

bool JeZapsany(const TAtributVety& Atribut)
{
    switch (Atribut.Zapis) {
    case TZapis::Neprazdny: return !JePrazdna(Atribut.Hodnota);
    case TZapis::Krome: return TextHodnoty(Atribut.Hodnota) != Atribut.Krome;
    case TZapis::Vzdy: break;
    }
    return true;
}

} // namespace

std::vector<TAtributVety> CtiVetu(platform::ClientDataSet& DataSet, const std::vector<TSloupecVety>& Sloupce)
{
    std::vector<TAtributVety> atributy;
    atributy.reserve(Sloupce.size());
    for (const TSloupecVety& sloupec : Sloupce)
        atributy.push_back({sloupec.Atribut, sloupec.Cteni(DataSet, sloupec.Sloupec), sloupec.Zapis, sloupec.Krome});
    return atributy;
}

void ZapisVetu(platform::XmlElement Veta, const std::vector<TAtributVety>& Atributy)
{
    for (const TAtributVety& atribut : Atributy)
        if (JeZapsany(atribut))
            Veta.setAttribute(atribut.Atribut, TextHodnoty(atribut.Hodnota));
}

std::string& HodnotaAtributu(std::vector<TAtributVety>& Atributy, std::string_view Atribut)
{
    const auto nalezeny = std::ranges::find(Atributy, Atribut, &TAtributVety::Atribut);
    return std::get<std::string>(nalezeny->Hodnota);
}

platform::Currency CastkaAtributu(const std::vector<TAtributVety>& Atributy, std::string_view Atribut)
{
    return std::get<platform::Currency>(std::ranges::find(Atributy, Atribut, &TAtributVety::Atribut)->Hodnota);
}

} // namespace forms
