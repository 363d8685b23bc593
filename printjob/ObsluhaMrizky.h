#pragma once

#include "printjob/Pismo.h"
#include "printjob/Tiskarna.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace lentor {

// The character grid that both output devices share: line height and cell widths from the
// resolution, margins, style switching, and the moves of text, cells and lines. A device adds
// its canvas, its resolution and its document (ZacatekTisku, NovaStranka, KonecTisku).
class TObsluhaMrizky : public ITiskarna {
public:
    int GetRozliseniX() const override { return FRozliseniX; }
    int GetRozliseniY() const override { return FRozliseniY; }
    int GetVyskaPisma() const override { return FRozliseniY * 12 / 72; }
    void SetSirkaZnaku(int Sirka) override { FSirkaZnaku = Sirka; }
    void NovyRadek() override;
    void NastavStyl(TTypPisma Pismo) override;
    void TiskTextu(const std::string& Text) override;
    platform::Rect TiskMezery() override;
    platform::Rect TiskSvisleCary() override;

protected:
    TObsluhaMrizky() = default;

    // The margins: 1/8 inch of the resolution.
    virtual int LevyOkraj() const { return FRozliseniX / 8; }
    virtual int HorniOkraj() const { return FRozliseniY / 8; }
    // Creates the seven fonts in TTypPisma order.
    void VytvorPisma();
    // Makes the font of the style current.
    void VyberPismo(TTypPisma Pismo);

    TTypPisma FAktTypPisma = tpNormalni;
    std::vector<std::unique_ptr<TPismo>> FPisma;
    platform::Point FBod;
    int FRozliseniX = 0;
    int FRozliseniY = 0;
    int FSirkaZnaku = 0;

private:
    // The start of the text that can show at the pen in the clipping rectangle Orez; what
    // lies beyond its right edge or on a row below its bottom edge would be lost there,
    // however long a line or a page the job holds.
    std::string_view Viditelna(std::string_view Text, const platform::Rect& Orez) const;
    // Moves the pen by the cells to the right.
    void PosunVpravo(std::size_t Bunek);
};

} // namespace lentor
