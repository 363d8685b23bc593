#include "platform/report/BandPlacer_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/report/BandTotals.h"
#include "platform/report/BarcodeView_p.h"
#include "platform/report/CheckBoxView_p.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/MemoHighlight.h"
#include "platform/report/MemoHtml.h"
#include "platform/report/PagePlan_p.h"
#include "platform/report/ReportValues.h"
#include "platform/report/SheetFlow_p.h"
#include "platform/report/TemplateLoader.h"
#include "platform/report/TextLines.h"

namespace platform {

namespace {

double mm(double value)
{
    return value * pageUnitsPerMm;
}

} // namespace

void BandPlacer::placeChain(const ReportBand& band, double left)
{
    std::size_t guard = flow_.plan().page->bands.size();
    for (const ReportBand* b = &band; b != nullptr && guard-- > 0; b = flow_.plan().child(*b)) {
        if (!b->visible)
            return;
        place(*b, left + b->left);
    }
}

void BandPlacer::placeOverlay()
{
    const ReportBand& overlay = *flow_.plan().overlay;
    if (!overlay.visible)
        return;
    const ReportPage& page = *flow_.plan().page;
    totals_->showing(overlay);
    for (const ReportObject& object : overlay.objects)
        addObject(object, mm(page.leftMargin) + overlay.left, mm(page.topMargin));
    totals_->printed(overlay);
}

void BandPlacer::place(const ReportBand& band, double left)
{
    totals_->showing(band);
    for (const ReportObject& object : band.objects)
        addObject(object, left, flow_.y());
    totals_->printed(band);
    flow_.setY(flow_.y() + band.height);
    flow_.reached();
}

void BandPlacer::addObject(const ReportObject& object, double left, double top)
{
    std::visit(
        [&](const auto& o) {
            add(o, left + o.box.left, top + o.box.top);
            if constexpr (!std::is_same_v<std::decay_t<decltype(o)>, MemoObject>)
                flow_.reachedRight(left + std::max(o.box.left, o.box.left + o.box.width));
        },
        object);
}

void BandPlacer::add(const MemoObject& memo, double x, double y)
{
    MemoObject shown = highlighted(memo, evaluator_);
    const std::string text = memoText(memo);
    evaluator_.laidOut(memo, text);
    if (memo.autoWidth)
        x = fitToText(shown, text, x);
    addMemo(shown, x, y, text);
}

double BandPlacer::fitToText(MemoObject& memo, const std::string& text, double x)
{
    const double width = textWidth(text, memo.font) + 2 * memo.gapX;
    const double grown = width - memo.box.width;
    memo.box.width = width;
    memo.wordWrap = false;
    if (memo.hAlign == HAlign::Right)
        return x - grown;
    if (memo.hAlign == HAlign::Center)
        return x - grown / 2;
    return x;
}

void BandPlacer::addMemo(const MemoObject& memo, double x, double y, const std::string& text)
{
    flow_.reachedRight(x + memo.box.width);
    const PageRect box = addShadow(memo.frame, {x, y, memo.box.width, memo.box.height});
    if (memo.fill || memo.hatch.style != HatchStyle::None)
        flow_.items().push_back(PageShape{box, ShapeKind::Rectangle, memo.fill, 0, {}, memo.hatch});
    if (!text.empty()) {
        // Turned a quarter, the text runs along the box's height.
        const bool across = memo.rotation == 90 || memo.rotation == 270;
        const double gapX = across ? memo.gapY : memo.gapX;
        const double gapY = across ? memo.gapX : memo.gapY;
        const PageRect inner{box.left + gapX, box.top + gapY, std::max(0.0, box.width - 2 * gapX),
                             std::max(0.0, box.height - 2 * gapY)};
        flow_.items().push_back(TextRun{inner, memo.allowHtml ? memoHtml(text) : text, memo.font, memo.hAlign,
                                        memo.vAlign, memo.wordWrap, memo.allowHtml, memo.rotation, memo.lineSpacing});
    }
    addFrame(memo.frame, box);
}

PageRect BandPlacer::addShadow(const Frame& frame, const PageRect& box)
{
    if (!frame.dropShadow || frame.shadowWidth <= 0)
        return box;
    const double w = frame.shadowWidth;
    const PageRect object{box.left, box.top, std::max(0.0, box.width - w), std::max(0.0, box.height - w)};
    const double right = object.left + object.width;
    const double bottom = object.top + object.height;
    const auto strip = [&](PageRect rect) {
        flow_.items().push_back(PageShape{rect, ShapeKind::Rectangle, frame.shadowColor, 0, {}, {}});
    };
    strip({right, object.top + w, std::min(w, box.width), object.height});
    strip({object.left + w, bottom, std::max(0.0, object.width - w), std::min(w, box.height)});
    return object;
}

void BandPlacer::addFrame(const Frame& f, const PageRect& box)
{
    const double x = box.left;
    const double y = box.top;
    const double right = x + box.width;
    const double bottom = y + box.height;
    const auto side = [&](bool shown, const FrameLine& line, PagePoint from, PagePoint to) {
        if (shown)
            flow_.items().push_back(PageLine{from, to, line.width.value_or(f.width), line.color.value_or(f.color),
                                             line.style.value_or(f.style)});
    };
    side(f.left, f.leftLine, {x, y}, {x, bottom});
    side(f.right, f.rightLine, {right, y}, {right, bottom});
    side(f.top, f.topLine, {x, y}, {right, y});
    side(f.bottom, f.bottomLine, {x, bottom}, {right, bottom});
}

std::string BandPlacer::memoText(const MemoObject& memo) const
{
    if (!memo.dataSetName.empty() && !memo.dataField.empty()) {
        if (const std::optional<ExpressionValue> value = evaluator_.field(memo.dataSetName, memo.dataField))
            return ExpressionEvaluator::show(*value, memo.displayFormat);
    }
    return memo.allowExpressions ? evaluator_.expand(memo.text, memo.displayFormat) : memo.text;
}

void BandPlacer::add(const LineObject& line, double x, double y)
{
    const double w = line.box.width;
    const double h = line.box.height;
    PagePoint to{x + w, y + h};
    if (!line.diagonal) {
        if (std::abs(w) >= std::abs(h))
            to.y = y;
        else
            to.x = x;
    }
    flow_.items().push_back(PageLine{{x, y}, to, line.width, line.color});
}

void BandPlacer::add(const ShapeObject& shape, double x, double y)
{
    flow_.items().push_back(PageShape{{x, y, shape.box.width, shape.box.height},
                                      shape.shape,
                                      shape.fill,
                                      shape.penWidth,
                                      shape.penColor,
                                      shape.hatch});
}

void BandPlacer::add(const PictureObject& picture, double x, double y)
{
    std::shared_ptr<const std::string> image;
    if (!picture.dataSetName.empty() && !picture.dataField.empty()) {
        const std::optional<ExpressionValue> value = evaluator_.field(picture.dataSetName, picture.dataField);
        const Bytes* bytes = value ? std::get_if<Bytes>(&value->value) : nullptr;
        const std::optional<std::string> graphic = bytes ? graphicImage(bytes->data) : std::nullopt;
        // A column without a picture leaves only the frame.
        if (graphic && !graphic->empty())
            image = sharedPicture(*graphic);
    } else if (!picture.image.empty()) {
        image = sharedPicture(picture.image);
    }
    const PageRect box = addShadow(picture.frame, {x, y, picture.box.width, picture.box.height});
    if (image)
        flow_.items().push_back(
            PagePicture{box, std::move(image), picture.stretched, picture.keepAspectRatio, picture.center});
    addFrame(picture.frame, box);
}

std::shared_ptr<const std::string> BandPlacer::sharedPicture(std::string_view bytes)
{
    if (const auto found = pictures_.find(bytes); found != pictures_.end())
        return found->second;
    auto shared = std::make_shared<const std::string>(bytes);
    pictures_.emplace(*shared, shared);
    return shared;
}

void BandPlacer::add(const GradientObject& gradient, double x, double y)
{
    const PageRect box{x, y, gradient.box.width, gradient.box.height};
    if (gradient.style == GradientStyle::Plain) {
        flow_.items().push_back(PageShape{box, ShapeKind::Rectangle, gradient.begin, 0, {}, {}});
        return;
    }
    const bool vertical = gradient.style == GradientStyle::Vertical || gradient.style == GradientStyle::VerticalCenter;
    const bool toMiddle =
        gradient.style == GradientStyle::HorizontalCenter || gradient.style == GradientStyle::VerticalCenter;
    flow_.items().push_back(PageGradient{box, gradient.begin, gradient.end, vertical, toMiddle});
}

void BandPlacer::add(const BarcodeObject& barcode, double x, double y)
{
    const PageRect box{x, y, barcode.box.width, barcode.box.height};
    std::ranges::move(barcodeItems(barcode, evaluator_, box), std::back_inserter(flow_.items()));
    addFrame(barcode.frame, box);
}

void BandPlacer::add(const CheckBoxObject& checkBox, double x, double y)
{
    const PageRect box{x, y, checkBox.box.width, checkBox.box.height};
    std::ranges::move(checkBoxItems(checkBox, evaluator_, box), std::back_inserter(flow_.items()));
    addFrame(checkBox.frame, box);
}
} // namespace platform
