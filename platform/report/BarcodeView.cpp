#include "platform/report/BarcodeView_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>

#include "platform/report/BarcodeSymbol.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/TextLines.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

// Places the symbol's own coordinates (along its length and down its height, in page units)
// on the sheet, turned counter-clockwise by the rotation within the box it takes there.
class Turn {
public:
    Turn(int rotation, double left, double top, double length, double height)
        : rotation_(rotation), left_(left), top_(top), length_(length), height_(height)
    {
    }

    PagePoint point(double u, double v) const
    {
        switch (rotation_) {
        case 90: return {left_ + v, top_ + length_ - u};
        case 180: return {left_ + length_ - u, top_ + height_ - v};
        case 270: return {left_ + height_ - v, top_ + u};
        default: return {left_ + u, top_ + v};
        }
    }

    PageRect rect(double u, double v, double width, double height) const
    {
        const PagePoint a = point(u, v);
        const PagePoint b = point(u + width, v + height);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

private:
    int rotation_;
    double left_;
    double top_;
    double length_;
    double height_;
};

std::vector<PagePoint> hexagon(const BarcodeSymbol::Hexagon& h, double module, const Turn& turn)
{
    std::vector<PagePoint> corners;
    const double radius = h.diameter * module / 2;
    for (int k = 0; k < 6; ++k) {
        const double angle = (h.turned ? 0 : std::numbers::pi / 2) + k * std::numbers::pi / 3;
        corners.push_back(turn.point(h.x * module + radius * std::cos(angle), h.y * module - radius * std::sin(angle)));
    }
    return corners;
}

PageBarcode symbolItem(const BarcodeSymbol& symbol, const BarcodeObject& barcode, double scaleX, double scaleY,
                       const Turn& turn)
{
    PageBarcode result;
    result.color = barcode.barColor;
    result.background = barcode.fill.value_or(result.background);
    for (const BarcodeSymbol::Box& b : symbol.boxes())
        result.bars.push_back(turn.rect(b.left * scaleX, b.top * scaleY, b.width * scaleX, b.height * scaleY));
    for (const BarcodeSymbol::Hexagon& h : symbol.hexagons())
        result.hexagons.push_back(hexagon(h, scaleX, turn));
    for (const BarcodeSymbol::Circle& c : symbol.circles())
        result.circles.push_back(
            {turn.point(c.x * scaleX, c.y * scaleX), c.diameter * scaleX, c.width * scaleX, c.background});
    return result;
}

// The symbol and its text, or the note that the data cannot be encoded.
std::vector<PageItem> symbolItems(const BarcodeObject& barcode, const std::string& data, const PageRect& box)
{
    const std::optional<BarcodeSymbol> symbol = BarcodeSymbol::encode(barcode, data);
    if (!symbol) {
        ReportFont font = barcode.font;
        font.color = Color{255, 0, 0};
        return {TextRun{box, "Chybný čárový kód", font, HAlign::Center, VAlign::Center, true}};
    }
    const bool quarter = barcode.rotation == 90 || barcode.rotation == 270;
    const double along = quarter ? box.height : box.width;
    const double across = quarter ? box.width : box.height;
    if (BarcodeSymbol::twoDimensional(barcode.type)) {
        const double module = std::min(along / symbol->width(), across / symbol->height());
        const Turn turn(barcode.rotation, box.left, box.top, symbol->width() * module, symbol->height() * module);
        return {symbolItem(*symbol, barcode, module, module, turn)};
    }
    const double length = barcode.autoSize ? symbol->width() * barcode.zoom : along;
    const bool text = barcode.showText && !symbol->text().empty();
    const double textHeight = text ? std::min(across, lineHeight(barcode.font, std::nullopt)) : 0;
    const double barHeight = across - textHeight;
    const Turn turn(barcode.rotation, box.left, box.top, length, across);
    std::vector<PageItem> result{
        symbolItem(*symbol, barcode, length / symbol->width(), barHeight / symbol->height(), turn)};
    if (text)
        result.emplace_back(TextRun{turn.rect(0, barHeight, length, textHeight), symbol->text(), barcode.font,
                                    HAlign::Center, VAlign::Top, false, false, barcode.rotation});
    return result;
}

// The expression's value, else the column's, else the text with its expressions replaced.
std::string barcodeData(const BarcodeObject& barcode, const ExpressionEvaluator& evaluator)
{
    std::optional<ExpressionValue> value;
    if (!trimmedBlanks(barcode.expression).empty())
        value = evaluator.evaluate(barcode.expression);
    else if (!barcode.dataSetName.empty() && !barcode.dataField.empty())
        value = evaluator.field(barcode.dataSetName, barcode.dataField);
    else
        return evaluator.expand(barcode.text, {});
    return value ? value->text : std::string();
}

} // namespace

std::vector<PageItem> barcodeItems(const BarcodeObject& barcode, const ExpressionEvaluator& evaluator,
                                   const PageRect& box)
{
    std::vector<PageItem> result;
    if (barcode.fill)
        result.emplace_back(PageShape{box, ShapeKind::Rectangle, barcode.fill, 0, {}, {}});
    const std::string data = barcodeData(barcode, evaluator);
    if (!data.empty())
        std::ranges::move(symbolItems(barcode, data, box), std::back_inserter(result));
    return result;
}

} // namespace platform
