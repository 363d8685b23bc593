#pragma once

#include "printjob/TypPisma.h"
#include "platform/printer/Canvas.h"

namespace lentor {

class ITiskarna;

// A box-drawing symbol: it takes one grid cell from the device and draws straight lines
// between the cell's centre and the middles of its edges, so that the lines of neighbouring
// cells and lines meet.
class TGrafickySymbol {
public:
    // The device is referred to, not owned.
    explicit TGrafickySymbol(ITiskarna& Tiskarna) : FTiskarna(Tiskarna) {}
    virtual ~TGrafickySymbol() = default;
    TGrafickySymbol(const TGrafickySymbol&) = delete;
    TGrafickySymbol& operator=(const TGrafickySymbol&) = delete;

    virtual TTypGrafickehoSymbolu TypSymbolu() const = 0;
    // Takes the cell at the device's position and draws the symbol in it.
    virtual void VykresliZnak() = 0;

protected:
    // Take the cell through TiskMezery or TiskSvisleCary of the device.
    void BunkaMezery();
    void BunkaSvisleCary();

    void CaraVodorovna() { Cara(StredLeveHrany(), StredPraveHrany()); }
    void CaraSvisla() { Cara(StredHorniHrany(), StredDolniHrany()); }
    void CaraDolu() { Cara(StredDolniHrany(), StredBunky()); }
    void CaraNahoru() { Cara(StredBunky(), StredHorniHrany()); }
    void CaraVpravo() { Cara(StredBunky(), StredPraveHrany()); }
    void CaraVlevo() { Cara(StredLeveHrany(), StredBunky()); }

private:
    platform::Point StredBunky() const;
    platform::Point StredHorniHrany() const { return {StredBunky().x, FZacatek.y}; }
    platform::Point StredDolniHrany() const { return {StredBunky().x, FKonec.y}; }
    platform::Point StredLeveHrany() const { return {FZacatek.x, StredBunky().y}; }
    platform::Point StredPraveHrany() const { return {FKonec.x, StredBunky().y}; }
    void Cara(platform::Point Od, platform::Point Do);
    void UlozBunku(const platform::Rect& Bunka);

    platform::Point FZacatek;
    platform::Point FKonec;
    ITiskarna& FTiskarna;
};

// The vertical bar "|", drawn as the current font's glyph in its cell.
class TSymbol124 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs124; }
    void VykresliZnak() override { BunkaSvisleCary(); }
};

class TSymbol218 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs218; }
    void VykresliZnak() override;
};

class TSymbol194 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs194; }
    void VykresliZnak() override;
};

class TSymbol191 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs191; }
    void VykresliZnak() override;
};

class TSymbol195 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs195; }
    void VykresliZnak() override;
};

class TSymbol197 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs197; }
    void VykresliZnak() override;
};

class TSymbol180 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs180; }
    void VykresliZnak() override;
};

class TSymbol192 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs192; }
    void VykresliZnak() override;
};

class TSymbol193 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs193; }
    void VykresliZnak() override;
};

class TSymbol217 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs217; }
    void VykresliZnak() override;
};

class TSymbol196 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs196; }
    void VykresliZnak() override;
};

class TSymbol179 final : public TGrafickySymbol {
public:
    using TGrafickySymbol::TGrafickySymbol;
    TTypGrafickehoSymbolu TypSymbolu() const override { return gs179; }
    void VykresliZnak() override;
};

} // namespace lentor
