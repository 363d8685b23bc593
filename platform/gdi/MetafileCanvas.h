#pragma once

#include "platform/gdi/LogFont.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Metafile;
class MetafileTextMeasurer;

// A canvas that records what is drawn on it as an enhanced metafile (MS-EMF), for the calls
// that Lentor's pages make. Coordinates are canvas units (MM_TEXT on the reference device, a
// 96 dpi screen of 1920 x 1080 pixels, 508 x 286 mm). The picture's frame is the metafile's
// size; its bounds are those of the lines and texts drawn. Object handles count from 1, a
// deleted handle being reused; stock objects are the STOCK_OBJECT values of EmfConstants.h.
// Calls after finish() raise MetafileError.
class MetafileCanvas {
public:
    // Starts recording into target; the measurer must outlive the canvas.
    MetafileCanvas(Metafile& target, const MetafileTextMeasurer& measurer);
    // Finishes the recording unless finish() did; a recording that cannot be finished then
    // (memory ran out) leaves the metafile as it was. Whoever needs the metafile calls
    // finish(), which reports that failure.
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    // EMR_EXTCREATEFONTINDIRECTW: a font object; gives its handle.
    std::uint32_t createFont(const LogFont& font);
    // EMR_SELECTOBJECT of a handle from createFont or a stock object; a font becomes the one
    // that text is measured in (a stock font measures as an empty LogFont). Raises
    // std::invalid_argument for any other handle.
    void selectObject(std::uint32_t handle);
    // EMR_DELETEOBJECT of a handle from createFont, which becomes free; a selected font stays
    // in use. Raises std::invalid_argument for any other handle.
    void deleteObject(std::uint32_t handle);

    // EMR_SETTEXTCOLOR with a COLORREF (0x00BBGGRR).
    void setTextColor(std::uint32_t color);
    // EMR_SETBKMODE with TRANSPARENT or OPAQUE.
    void setBkMode(std::uint32_t mode);
    // EMR_SETTEXTALIGN with TA_ flags; the default is TA_LEFT | TA_TOP | TA_NOUPDATECP.
    void setTextAlign(std::uint32_t align);

    // EMR_EXTTEXTOUTW of UTF-8 text at (x, y), or at the current position with TA_UPDATECP
    // (which then moves right by the text's width), with the advances the measurer gives in
    // the selected font as its dx array. Empty text records nothing. Raises MetafileError when
    // the measurer gives a wrong number of advances.
    void textOut(std::int32_t x, std::int32_t y, std::string_view text);

    // EMR_MOVETOEX and EMR_LINETO with the current pen (a line from the current position,
    // which moves to the end).
    void moveTo(std::int32_t x, std::int32_t y);
    void lineTo(std::int32_t x, std::int32_t y);

    // EMR_SAVEDC and EMR_RESTOREDC (of the last saved state: relative count -1); the font,
    // the text alignment and the current position are saved and restored with it. Raises
    // MetafileError for a restore without a save.
    void saveDC();
    void restoreDC();

    // Writes EMR_EOF and the header and gives the metafile the bytes; once only.
    void finish();
    bool finished() const { return finished_; }

private:
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    struct State {
        LogFont font;
        std::uint32_t textAlign = 0;
        Point position;
    };
    struct Box {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };

    void checkOpen() const;
    void beginRecord(std::uint32_t type, std::uint32_t size);
    void addToBounds(const Box& box);
    std::uint32_t liveHandle(std::uint32_t handle) const;

    Metafile& target_;
    const MetafileTextMeasurer& measurer_;
    // Room for the header, then the records.
    std::string records_;
    std::uint32_t recordCount_ = 0;
    // Index 0 stands for the metafile itself and is never handed out.
    std::vector<std::optional<LogFont>> objects_;
    State state_;
    std::vector<State> saved_;
    std::optional<Box> bounds_;
    bool finished_ = false;
};

} // namespace platform
