#include "platform/gdi/EmfLogFont.h"

#include "platform/gdi/EmfWriter_p.h"

namespace platform {

namespace {

constexpr std::size_t faceNameUnits = 32;

} // namespace

void appendEmfLogFont(std::string& out, const LogFont& font)
{
    emf_writer::i32(out, font.lfHeight);
    emf_writer::i32(out, font.lfWidth);
    emf_writer::i32(out, font.lfEscapement);
    emf_writer::i32(out, font.lfOrientation);
    emf_writer::i32(out, font.lfWeight);
    emf_writer::u8(out, font.lfItalic);
    emf_writer::u8(out, font.lfUnderline);
    emf_writer::u8(out, font.lfStrikeOut);
    emf_writer::u8(out, font.lfCharSet);
    emf_writer::u8(out, font.lfOutPrecision);
    emf_writer::u8(out, font.lfClipPrecision);
    emf_writer::u8(out, font.lfQuality);
    emf_writer::u8(out, font.lfPitchAndFamily);
    for (std::size_t i = 0; i < faceNameUnits; ++i)
        emf_writer::u16(out, i < font.lfFaceName.size() ? font.lfFaceName[i] : u'\0');
}

LogFont readEmfLogFont(EmfReader& in)
{
    if (!in.fits(1, EMF_LOGFONT_SIZE))
        return {};
    LogFont font;
    font.lfHeight = in.i32();
    font.lfWidth = in.i32();
    font.lfEscapement = in.i32();
    font.lfOrientation = in.i32();
    font.lfWeight = in.i32();
    font.lfItalic = in.u8();
    font.lfUnderline = in.u8();
    font.lfStrikeOut = in.u8();
    font.lfCharSet = in.u8();
    font.lfOutPrecision = in.u8();
    font.lfClipPrecision = in.u8();
    font.lfQuality = in.u8();
    font.lfPitchAndFamily = in.u8();
    bool ended = false;
    for (std::size_t i = 0; i < faceNameUnits; ++i) {
        const char16_t unit = in.u16();
        ended = ended || unit == u'\0';
        if (!ended)
            font.lfFaceName.push_back(unit);
    }
    return font;
}

} // namespace platform
