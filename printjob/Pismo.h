#pragma once

#include "printjob/TypPisma.h"
#include "platform/printer/Canvas.h"

namespace lentor {

class ITiskarna;

// The font of one style: a fixed-pitch "Courier" whose cell height is the grid's line height
// and whose average width is a little narrower than the style's grid cell. The object keeps
// its logical font between selections; each selection builds the font anew.
class TPismo {
public:
    // The device is referred to, not owned.
    explicit TPismo(ITiskarna& Tiskarna) : FTiskarna(Tiskarna) {}
    virtual ~TPismo() = default;
    TPismo(const TPismo&) = delete;
    TPismo& operator=(const TPismo&) = delete;

    // Makes this style current: builds the font, selects it on the device's canvas and sets
    // the device's cell width.
    void NastavPismo() { VytvorPismo(); }
    virtual TTypPisma TypPisma() const = 0;

protected:
    virtual void VytvorPismo() = 0;
    // Builds the font at that many characters per inch with `lf` as it stands otherwise.
    void VytvorCourier(int ZnakuNaPalec);

    platform::LogFont lf;

private:
    int DejRozliseniX() const;
    // The resolution × 0.95, an exact half going to the even integer.
    int DejSirkuPisma() const;
    int DejVyskuPisma() const;

    ITiskarna& FTiskarna;
};

class TPismoNormal final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpNormalni; }

protected:
    void VytvorPismo() override { VytvorCourier(10); }
};

class TPismoElite final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpElite; }

protected:
    void VytvorPismo() override { VytvorCourier(12); }
};

class TPismoCondensed final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpCondensed; }

protected:
    void VytvorPismo() override { VytvorCourier(17); }
};

class TPismoTucne final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpTucne; }

protected:
    void VytvorPismo() override;
};

class TPismoSiroke final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpSiroke; }

protected:
    void VytvorPismo() override { VytvorCourier(8); }
};

class TPismoKurziva final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpKurziva; }

protected:
    void VytvorPismo() override;
};

class TPismoPodtrzene final : public TPismo {
public:
    using TPismo::TPismo;
    TTypPisma TypPisma() const override { return tpPodtrzene; }

protected:
    void VytvorPismo() override;
};

} // namespace lentor
