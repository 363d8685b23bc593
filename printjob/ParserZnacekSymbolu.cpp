#include "printjob/ParserZnacekSymbolu.h"

namespace lentor {

namespace {

constexpr int ZakladSymbolu = 1000;

struct TZnacka {
    unsigned char Bajt;
    TTypGrafickehoSymbolu Symbol;
};

// Single and double lines: the codes of both tables.
// clang-format off
constexpr TZnacka SymbolyObouTabulek[] = {
    {124, gs124}, {218, gs218}, {194, gs194}, {191, gs191}, {195, gs195}, {197, gs197},
    {180, gs180}, {192, gs192}, {193, gs193}, {217, gs217}, {196, gs196}, {179, gs179},
    {205, gs196}, {186, gs179}, {201, gs218}, {203, gs194}, {187, gs191}, {204, gs195},
    {206, gs197}, {185, gs180}, {200, gs192}, {202, gs193}, {188, gs217},
};

// Mixed single and double lines: box drawing only in Kamenický; letters in code page 852.
constexpr TZnacka SymbolySmisene[] = {
    {214, gs218}, {210, gs194}, {183, gs191}, {199, gs195}, {215, gs197}, {182, gs180},
    {211, gs192}, {208, gs193}, {189, gs217}, {213, gs218}, {209, gs194}, {184, gs191},
    {198, gs195}, {216, gs197}, {181, gs180}, {212, gs192}, {207, gs193}, {190, gs217},
};
// clang-format on

} // namespace

TParserZnacekSymbolu::TParserZnacekSymbolu(const std::string& Kodovani) : FKodovani(Kodovani)
{
    RegistrujPisma();
    RegistrujSymboly();
}

void TParserZnacekSymbolu::SetText(std::string_view Text)
{
    FText = Text;
    NajdiZnacku();
}

std::string_view TParserZnacekSymbolu::PredZnackou() const
{
    return FText.substr(0, JeZnacka() ? FPoziceZnacky - 1 : 0);
}

std::string_view TParserZnacekSymbolu::ZaZnackou() const
{
    return FText.substr(FPoziceZnacky, DelkaZaZnackou());
}

void TParserZnacekSymbolu::NajdiZnacku()
{
    FJePismo = false;
    FJeSymbol = false;
    FPoziceZnacky = 0;
    for (std::size_t i = 0; i < FText.size(); ++i) {
        const std::optional<int> Nalezena = FSlovnik[static_cast<unsigned char>(FText[i])];
        if (!Nalezena)
            continue;
        if (*Nalezena < ZakladSymbolu) {
            FJePismo = true;
            FTypPisma = static_cast<TTypPisma>(*Nalezena);
        } else {
            FJeSymbol = true;
            FGrafickySymbol = static_cast<TTypGrafickehoSymbolu>(*Nalezena - ZakladSymbolu);
        }
        FPoziceZnacky = i + 1;
        return;
    }
}

std::size_t TParserZnacekSymbolu::DelkaZaZnackou() const
{
    return FText.size() - FPoziceZnacky;
}

void TParserZnacekSymbolu::RegistrujPisma()
{
    PridejPismo(0x01, tpElite);
    PridejPismo(0x05, tpCondensed);
    PridejPismo(0x02, tpTucne);
    PridejPismo(0x04, tpTucne);
    PridejPismo(0x11, tpSiroke);
    PridejPismo(0x17, tpKurziva);
    PridejPismo(0x13, tpPodtrzene);
}

void TParserZnacekSymbolu::PridejPismo(unsigned char Znacka, TTypPisma Pismo)
{
    if (!FSlovnik[Znacka])
        FSlovnik[Znacka] = static_cast<int>(Pismo);
}

void TParserZnacekSymbolu::RegistrujSymboly()
{
    if (FKodovani == "K")
        SymbolyKamenicky();
    else
        SymbolyLatin2();
}

void TParserZnacekSymbolu::PridejSymbol(unsigned char Znacka, TTypGrafickehoSymbolu Symbol)
{
    if (!FSlovnik[Znacka])
        FSlovnik[Znacka] = ZakladSymbolu + static_cast<int>(Symbol);
}

void TParserZnacekSymbolu::SymbolyKamenicky()
{
    SymbolyLatin2();
    for (const TZnacka& Znacka : SymbolySmisene)
        PridejSymbol(Znacka.Bajt, Znacka.Symbol);
}

void TParserZnacekSymbolu::SymbolyLatin2()
{
    for (const TZnacka& Znacka : SymbolyObouTabulek)
        PridejSymbol(Znacka.Bajt, Znacka.Symbol);
}

} // namespace lentor
