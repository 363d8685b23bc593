#pragma once

#include "printjob/TypPisma.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lentor {

// Finds the first mark in a line of a print job: a font mark, which switches the font style,
// or a box-drawing code, which stands for a frame or table line. The encoding letter "K"
// (Kamenický) knows all 41 box-drawing codes; any other letter knows the 23 of table "L", so
// that the mixed-line codes are text there.
class TParserZnacekSymbolu {
public:
    // Kodovani is the encoding letter as text ("K", "L", or anything else for table "L").
    explicit TParserZnacekSymbolu(const std::string& Kodovani);

    std::string_view Text() const { return FText; }
    // Takes the bytes and finds their first mark. The bytes are referred to, not copied: they
    // must outlive the reading of Text, PredZnackou and ZaZnackou.
    void SetText(std::string_view Text);

    // Whether the bytes hold a mark.
    bool JeZnacka() const { return FPoziceZnacky > 0; }
    // The bytes before the first mark (empty without a mark) and after it (all of them
    // without a mark).
    std::string_view PredZnackou() const;
    std::string_view ZaZnackou() const;
    // What the first mark is; TypPisma and GrafickySymbol mean nothing without a mark.
    bool JePismo() const { return FJePismo; }
    bool JeSymbol() const { return FJeSymbol; }
    TTypPisma TypPisma() const { return FTypPisma; }
    TTypGrafickehoSymbolu GrafickySymbol() const { return FGrafickySymbol; }

private:
    void NajdiZnacku();
    std::size_t DelkaZaZnackou() const;
    void RegistrujPisma();
    void PridejPismo(unsigned char Znacka, TTypPisma Pismo);
    void RegistrujSymboly();
    void PridejSymbol(unsigned char Znacka, TTypGrafickehoSymbolu Symbol);
    void SymbolyKamenicky();
    void SymbolyLatin2();

    bool FJePismo = false;
    bool FJeSymbol = false;
    std::string_view FText;
    std::string FKodovani;
    TTypPisma FTypPisma = tpNormalni;
    TTypGrafickehoSymbolu FGrafickySymbol = gs32;
    std::size_t FPoziceZnacky = 0; // from 1; 0 when there is no mark
    // By byte: a font mark gives its style's ordinal, a box-drawing code 1000 plus its symbol's
    // ordinal; none for any other byte.
    std::array<std::optional<int>, 256> FSlovnik{};
};

} // namespace lentor
