#pragma once

#include "platform/printer/Canvas.h"

#include <cstdint>
#include <optional>

namespace platform {
class MetafileCanvas;
}

namespace lentor {

// The drawing surface of one PDF page: the printer layer's canvas calls recorded on the
// page's metafile canvas. Texts are placed by their top-left corner (the metafile's default
// alignment) in the metafile's default colours.
class TPlatnoMetasouboru final : public platform::Canvas {
public:
    // The metafile canvas is referred to, not owned, and must outlive this object. Orez is
    // the page in canvas units.
    TPlatnoMetasouboru(platform::MetafileCanvas& Platno, int RozliseniX, int RozliseniY, platform::Rect Orez);

    int logPixelsX() const override { return FRozliseniX; }
    int logPixelsY() const override { return FRozliseniY; }
    platform::Rect clipRect() const override { return FOrez; }
    // Records the font, selects it and deletes the one selected before; never fails.
    void setFont(const platform::LogFont& font) override;
    void textOut(platform::Point topLeft, const std::string& text) override;
    void moveTo(platform::Point to) override;
    void lineTo(platform::Point to) override;

private:
    platform::MetafileCanvas& FPlatno;
    int FRozliseniX;
    int FRozliseniY;
    platform::Rect FOrez;
    std::optional<std::uint32_t> FPismo;
};

} // namespace lentor
