#include "platform/gdi/MetafileCanvas.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfLogFont.h"
#include "platform/gdi/EmfWriter_p.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileError.h"
#include "platform/gdi/MetafileTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace platform {

namespace {

// The reference device: a 96 dpi screen.
constexpr std::int32_t devicePixelsX = 1920;
constexpr std::int32_t devicePixelsY = 1080;
constexpr std::int32_t deviceMicrometresX = 508000;
constexpr std::int32_t deviceMicrometresY = 285750;
constexpr std::int32_t deviceMillimetresX = 508;
constexpr std::int32_t deviceMillimetresY = 286;

constexpr std::uint32_t headerSize = 108;
constexpr std::uint32_t eofSize = 20;
constexpr std::uint32_t textRecordFixedSize = 76;
// Room for the records of a page of text, so that they are seldom moved while they grow.
constexpr std::size_t firstRecordsCapacity = 64 * 1024;
// The header counts the object table, index 0 included, in 16 bits.
constexpr std::uint32_t maximumHandle = 0xFFFE;

// A length in pixels of the reference device in 0.01 mm.
std::int32_t pixelsToFrame(std::int32_t pixels, std::int32_t devicePixels, std::int32_t deviceMicrometres)
{
    return static_cast<std::int32_t>(
        std::llround(static_cast<double>(pixels) * deviceMicrometres / (10.0 * devicePixels)));
}

// 0.01 mm per pixel of the reference device, the text records' exScale and eyScale.
float frameScale(std::int32_t devicePixels, std::int32_t deviceMicrometres)
{
    return static_cast<float>(deviceMicrometres / (10.0 * devicePixels));
}

void appendEmptyBox(std::string& out)
{
    emf_writer::i32(out, 0);
    emf_writer::i32(out, 0);
    emf_writer::i32(out, -1);
    emf_writer::i32(out, -1);
}

} // namespace

MetafileCanvas::MetafileCanvas(Metafile& target, const MetafileTextMeasurer& measurer)
    : target_(target), measurer_(measurer), objects_(1)
{
    // The header goes before the records once they are complete.
    records_.reserve(firstRecordsCapacity);
    records_.resize(headerSize);
}

MetafileCanvas::~MetafileCanvas()
{
    if (finished_)
        return;
    try {
        finish();
    } catch (...) {
        // Only an abandoned recording gets here (memory ran out); its metafile stays empty.
    }
}

void MetafileCanvas::checkOpen() const
{
    if (finished_)
        throw MetafileError("Metasoubor je již dokončen");
}

void MetafileCanvas::beginRecord(std::uint32_t type, std::uint32_t size)
{
    checkOpen();
    emf_writer::u32(records_, type);
    emf_writer::u32(records_, size);
    ++recordCount_;
}

void MetafileCanvas::addToBounds(const Box& box)
{
    if (!bounds_) {
        bounds_ = box;
        return;
    }
    bounds_->left = std::min(bounds_->left, box.left);
    bounds_->top = std::min(bounds_->top, box.top);
    bounds_->right = std::max(bounds_->right, box.right);
    bounds_->bottom = std::max(bounds_->bottom, box.bottom);
}

std::uint32_t MetafileCanvas::liveHandle(std::uint32_t handle) const
{
    if (handle == 0 || handle >= objects_.size() || !objects_[handle])
        throw std::invalid_argument("Neplatný objekt metasouboru");
    return handle;
}

std::uint32_t MetafileCanvas::createFont(const LogFont& font)
{
    checkOpen();
    const auto free = std::find(objects_.begin() + 1, objects_.end(), std::nullopt);
    const auto handle = static_cast<std::uint32_t>(free - objects_.begin());
    if (handle > maximumHandle)
        throw MetafileError("Metasoubor má příliš mnoho objektů");
    beginRecord(EMR_EXTCREATEFONTINDIRECTW, 12 + EMF_LOGFONT_SIZE);
    emf_writer::u32(records_, handle);
    appendEmfLogFont(records_, font);
    if (free == objects_.end())
        objects_.emplace_back(font);
    else
        *free = font;
    return handle;
}

void MetafileCanvas::selectObject(std::uint32_t handle)
{
    checkOpen();
    if ((handle & STOCK_OBJECT) == 0)
        state_.font = *objects_[liveHandle(handle)];
    else if (handle > DC_PEN || handle == (STOCK_OBJECT | 9))
        throw std::invalid_argument("Neplatný objekt metasouboru");
    else if (handle >= OEM_FIXED_FONT && handle <= DEFAULT_GUI_FONT && handle != DEFAULT_PALETTE)
        state_.font = LogFont();
    beginRecord(EMR_SELECTOBJECT, 12);
    emf_writer::u32(records_, handle);
}

void MetafileCanvas::deleteObject(std::uint32_t handle)
{
    checkOpen();
    objects_[liveHandle(handle)].reset();
    beginRecord(EMR_DELETEOBJECT, 12);
    emf_writer::u32(records_, handle);
}

void MetafileCanvas::setTextColor(std::uint32_t color)
{
    beginRecord(EMR_SETTEXTCOLOR, 12);
    emf_writer::u32(records_, color);
}

void MetafileCanvas::setBkMode(std::uint32_t mode)
{
    beginRecord(EMR_SETBKMODE, 12);
    emf_writer::u32(records_, mode);
}

void MetafileCanvas::setTextAlign(std::uint32_t align)
{
    beginRecord(EMR_SETTEXTALIGN, 12);
    emf_writer::u32(records_, align);
    state_.textAlign = align;
}

void MetafileCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text)
{
    checkOpen();
    const std::u16string units = utf8ToUtf16(text);
    if (units.empty())
        return;
    const MetafileTextMeasure measure = measurer_.measure(state_.font, units);
    if (measure.advances.size() != units.size())
        throw MetafileError("Chybné šířky znaků textu");

    const bool updateCp = (state_.textAlign & TA_UPDATECP) != 0;
    const Point reference = updateCp ? state_.position : Point{x, y};
    const std::int64_t width = std::accumulate(measure.advances.begin(), measure.advances.end(), std::int64_t{0});
    const std::int64_t height = std::int64_t{measure.ascent} + measure.descent;
    std::int64_t left = reference.x;
    if ((state_.textAlign & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if ((state_.textAlign & TA_CENTER) == TA_RIGHT)
        left -= width;
    std::int64_t top = reference.y;
    if ((state_.textAlign & TA_BASELINE) == TA_BASELINE)
        top -= measure.ascent;
    else if ((state_.textAlign & TA_BASELINE) == TA_BOTTOM)
        top -= height;

    const auto count = static_cast<std::uint32_t>(units.size());
    const std::uint32_t stringSize = (count * 2 + 3) / 4 * 4;
    beginRecord(EMR_EXTTEXTOUTW, textRecordFixedSize + stringSize + count * 4);
    if (width > 0 && height > 0) {
        const Box box{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                      static_cast<std::int32_t>(left + width - 1), static_cast<std::int32_t>(top + height - 1)};
        emf_writer::i32(records_, box.left);
        emf_writer::i32(records_, box.top);
        emf_writer::i32(records_, box.right);
        emf_writer::i32(records_, box.bottom);
        addToBounds(box);
    } else {
        appendEmptyBox(records_);
    }
    emf_writer::u32(records_, GM_COMPATIBLE);
    emf_writer::f32(records_, frameScale(devicePixelsX, deviceMicrometresX));
    emf_writer::f32(records_, frameScale(devicePixelsY, deviceMicrometresY));
    emf_writer::i32(records_, reference.x);
    emf_writer::i32(records_, reference.y);
    emf_writer::u32(records_, count);
    emf_writer::u32(records_, textRecordFixedSize);
    emf_writer::u32(records_, 0);
    appendEmptyBox(records_);
    emf_writer::u32(records_, textRecordFixedSize + stringSize);
    emf_writer::u16Padded(records_, units);
    emf_writer::i32s(records_, measure.advances);

    if (updateCp)
        state_.position.x = static_cast<std::int32_t>(reference.x + width);
}

void MetafileCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    beginRecord(EMR_MOVETOEX, 16);
    emf_writer::i32(records_, x);
    emf_writer::i32(records_, y);
    state_.position = {x, y};
}

void MetafileCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    beginRecord(EMR_LINETO, 16);
    emf_writer::i32(records_, x);
    emf_writer::i32(records_, y);
    addToBounds({std::min(x, state_.position.x), std::min(y, state_.position.y), std::max(x, state_.position.x),
                 std::max(y, state_.position.y)});
    state_.position = {x, y};
}

void MetafileCanvas::saveDC()
{
    beginRecord(EMR_SAVEDC, 8);
    saved_.push_back(state_);
}

void MetafileCanvas::restoreDC()
{
    checkOpen();
    if (saved_.empty())
        throw MetafileError("Metasoubor nemá uložený stav kreslení");
    beginRecord(EMR_RESTOREDC, 12);
    emf_writer::i32(records_, -1);
    state_ = saved_.back();
    saved_.pop_back();
}

void MetafileCanvas::finish()
{
    beginRecord(EMR_EOF, eofSize);
    emf_writer::u32(records_, 0);
    emf_writer::u32(records_, 16);
    emf_writer::u32(records_, eofSize);
    finished_ = true;

    std::string bytes;
    bytes.reserve(headerSize);
    emf_writer::u32(bytes, EMR_HEADER);
    emf_writer::u32(bytes, headerSize);
    if (bounds_) {
        emf_writer::i32(bytes, bounds_->left);
        emf_writer::i32(bytes, bounds_->top);
        emf_writer::i32(bytes, bounds_->right);
        emf_writer::i32(bytes, bounds_->bottom);
    } else {
        appendEmptyBox(bytes);
    }
    emf_writer::i32(bytes, 0);
    emf_writer::i32(bytes, 0);
    emf_writer::i32(bytes, pixelsToFrame(target_.width(), devicePixelsX, deviceMicrometresX));
    emf_writer::i32(bytes, pixelsToFrame(target_.height(), devicePixelsY, deviceMicrometresY));
    emf_writer::u32(bytes, ENHMETA_SIGNATURE);
    emf_writer::u32(bytes, ENHMETA_VERSION);
    emf_writer::u32(bytes, static_cast<std::uint32_t>(records_.size()));
    emf_writer::u32(bytes, recordCount_ + 1);
    emf_writer::u16(bytes, static_cast<std::uint16_t>(objects_.size()));
    emf_writer::u16(bytes, 0);
    emf_writer::u32(bytes, 0);
    emf_writer::u32(bytes, 0);
    emf_writer::u32(bytes, 0);
    emf_writer::i32(bytes, devicePixelsX);
    emf_writer::i32(bytes, devicePixelsY);
    emf_writer::i32(bytes, deviceMillimetresX);
    emf_writer::i32(bytes, deviceMillimetresY);
    emf_writer::u32(bytes, 0);
    emf_writer::u32(bytes, 0);
    emf_writer::u32(bytes, 0);
    emf_writer::i32(bytes, deviceMicrometresX);
    emf_writer::i32(bytes, deviceMicrometresY);
    records_.replace(0, headerSize, bytes);
    target_.loadFromBytes(std::move(records_));
    records_.clear();
}

} // namespace platform
