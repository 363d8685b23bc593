#pragma once

#include "platform/gdi/LogFont.h"
#include "platform/printer/Canvas.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {
class MetafileCanvas;
}

namespace lentor {

// The drawing surface of one PDF page: the printer layer's canvas calls recorded on the
// page's metafile canvas. Texts are placed by their top-left corner (the metafile's default
// alignment) in the metafile's default colours; of a text only the characters that begin
// inside the page are recorded, so that nothing the page cannot show reaches the PDF.
class TPlatnoMetasouboru final : public platform::Canvas {
public:
    // The metafile canvas is referred to, not owned, and must outlive this object. Orez is
    // the page in canvas units.
    TPlatnoMetasouboru(platform::MetafileCanvas& Platno, int RozliseniX, int RozliseniY, platform::Rect Orez);

    int logPixelsX() const override { return FRozliseniX; }
    int logPixelsY() const override { return FRozliseniY; }
    platform::Rect clipRect() const override { return FOrez; }
    // Makes the font the one the next text is drawn in; never fails. It is recorded with
    // that text, and only when it differs from the font recorded before, so that marks
    // without text between them leave nothing in the metafile.
    void setFont(const platform::LogFont& font) override;
    void textOut(platform::Point topLeft, const std::string& text) override;
    void moveTo(platform::Point to) override;
    void lineTo(platform::Point to) override;

private:
    platform::MetafileCanvas& FPlatno;
    int FRozliseniX;
    int FRozliseniY;
    platform::Rect FOrez;
    // The font that setFont asked for since the last text, if any.
    std::optional<platform::LogFont> FZadane;
    // The font recorded and selected last, and its handle.
    std::optional<platform::LogFont> FZapsane;
    std::optional<std::uint32_t> FPismo;

    // Records the font asked for, selects it and deletes the one selected before, unless it
    // is the one selected.
    void ZapisPismo();
    // The start of the text at topLeft whose characters, each advancing by the font's
    // width, begin inside the page.
    std::string_view NaStrance(platform::Point topLeft, std::string_view text) const;
};

} // namespace lentor
