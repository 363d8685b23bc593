#include "platform/report/TemplateLoader.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/binary/ByteCursor.h"
#include "platform/files/Files.h"
#include "platform/gdi/SystemColors.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateInheritance_p.h"

namespace platform {

namespace {

// The reason a template cannot be read; parseTemplate puts the file name before it.
class Damaged : public std::runtime_error {
public:
    explicit Damaged(const std::string& reason) : std::runtime_error(reason) {}
};

// A colour as the designer writes it: 0x00BBGGRR; clNone, no colour; or a system colour, the
// Windows colour index after 0xFF000000 (0x80000000 in older versions), mostly written as a
// negative number, in the Windows default of that index. None for any other number.
std::optional<Color> designerColor(std::int64_t value)
{
    constexpr std::int64_t clNone = 0x1FFFFFFF;
    if (value >= 0 && value <= 0xFFFFFF)
        return Color::fromBgr(static_cast<std::uint32_t>(value));
    if (value == clNone)
        return Color::noColor();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t index = bits & 0xFFFFFF;
    if ((bits >> 24 != 0xFF && bits >> 24 != 0x80) || index >= systemColorCount)
        return std::nullopt;
    const std::uint32_t rgb = systemColor(index);
    return Color{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb)};
}

// The attributes of one element, read with the element's name in every complaint.
class Attributes {
public:
    explicit Attributes(const XmlElement& element) : element_(element.name())
    {
        for (XmlAttribute& attribute : element.attributes())
            values_.emplace(std::move(attribute.name), std::move(attribute.value));
        const auto name = values_.find("Name");
        if (name != values_.end())
            element_ = name->second;
    }

    const std::string* find(const std::string& name) const
    {
        const auto it = values_.find(name);
        return it == values_.end() ? nullptr : &it->second;
    }

    std::string text(const std::string& name, std::string fallback = {}) const
    {
        const std::string* value = find(name);
        return value ? *value : fallback;
    }

    double number(const std::string& name, double fallback) const
    {
        const std::string* value = find(name);
        if (!value)
            return fallback;
        std::string text(trimmedBlanks(*value));
        for (char& c : text)
            if (c == ',')
                c = '.';
        double result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
            throw Damaged(complaint(name, *value, "není číslo"));
        return result;
    }

    std::int64_t integer(const std::string& name, std::int64_t fallback) const
    {
        const std::string* value = find(name);
        return value ? parseInteger(name, *value) : fallback;
    }

    // A number of repetitions: 0 when missing or negative.
    int count(const std::string& name) const
    {
        const std::int64_t value = integer(name, 0);
        if (value > std::numeric_limits<int>::max())
            throw Damaged(complaint(name, *find(name), "je příliš velká"));
        return value < 0 ? 0 : static_cast<int>(value);
    }

    bool flag(const std::string& name, bool fallback) const
    {
        const std::string* value = find(name);
        if (!value)
            return fallback;
        if (equalsIgnoringAsciiCase(trimmedBlanks(*value), "True"))
            return true;
        if (equalsIgnoringAsciiCase(trimmedBlanks(*value), "False"))
            return false;
        throw Damaged(complaint(name, *value, "není logická hodnota"));
    }

    // A set written as bits ("5") or as names ("[ftLeft,ftTop]"); unknown names count nothing.
    unsigned bits(const std::string& name, const std::map<std::string_view, unsigned>& names) const
    {
        const std::string* value = find(name);
        if (!value)
            return 0;
        std::string_view text = trimmedBlanks(*value);
        if (!text.starts_with('['))
            return static_cast<unsigned>(parseInteger(name, *value));
        if (!text.ends_with(']'))
            throw Damaged(complaint(name, *value, "není množina"));
        text = text.substr(1, text.size() - 2);
        unsigned result = 0;
        while (!text.empty()) {
            const std::size_t comma = text.find(',');
            const auto it = names.find(trimmedBlanks(text.substr(0, comma)));
            if (it != names.end())
                result |= it->second;
            text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        }
        return result;
    }

    // A fill colour: none when missing, clNone or not a colour the designer knows.
    std::optional<Color> fill(const std::string& name) const
    {
        const std::optional<Color> value = color(name);
        return value && !value->none ? value : std::nullopt;
    }

    // A colour of text or lines: black when missing or not a colour the designer knows;
    // clNone is no colour.
    Color ink(const std::string& name) const { return color(name).value_or(Color()); }

    // A colour of characters: as ink, but clNone, as the designer prints it, is black.
    Color fontInk(const std::string& name) const
    {
        const Color value = ink(name);
        return value.none ? Color() : value;
    }

    template <class Enum>
    Enum choice(const std::string& name, Enum fallback, const std::map<std::string_view, Enum>& names) const
    {
        const std::string* value = find(name);
        if (!value)
            return fallback;
        const auto it = names.find(trimmedBlanks(*value));
        return it == names.end() ? fallback : it->second;
    }

private:
    std::optional<Color> color(const std::string& name) const
    {
        const std::string* value = find(name);
        return value ? designerColor(parseInteger(name, *value)) : std::nullopt;
    }

    std::int64_t parseInteger(const std::string& name, const std::string& value) const
    {
        const std::string_view text = trimmedBlanks(value);
        std::int64_t result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw Damaged(complaint(name, value, "není celé číslo"));
        return result;
    }

    std::string complaint(const std::string& name, const std::string& value, const char* what) const
    {
        return "hodnota '" + value + "' atributu " + name + " objektu " + element_ + " " + what;
    }

    std::string element_;
    std::map<std::string, std::string> values_;
};

// clang-format off
const std::map<std::string_view, BandKind> bandKinds = {
    {"TfrxReportTitle", BandKind::ReportTitle},     {"TfrxPageHeader", BandKind::PageHeader},
    {"TfrxPageFooter", BandKind::PageFooter},       {"TfrxMasterData", BandKind::MasterData},
    {"TfrxDetailData", BandKind::DetailData},       {"TfrxSubdetailData", BandKind::SubdetailData},
    {"TfrxDataBand4", BandKind::DataBand4},         {"TfrxDataBand5", BandKind::DataBand5},
    {"TfrxDataBand6", BandKind::DataBand6},
    {"TfrxHeader", BandKind::Header},               {"TfrxFooter", BandKind::Footer},
    {"TfrxGroupHeader", BandKind::GroupHeader},     {"TfrxGroupFooter", BandKind::GroupFooter},
    {"TfrxChild", BandKind::Child},                 {"TfrxReportSummary", BandKind::ReportSummary},
    {"TfrxColumnHeader", BandKind::ColumnHeader},   {"TfrxColumnFooter", BandKind::ColumnFooter},
    {"TfrxOverlay", BandKind::Overlay},
};

const std::map<std::string_view, unsigned> frameSides = {
    {"ftLeft", 1}, {"ftRight", 2}, {"ftTop", 4}, {"ftBottom", 8}};
const std::map<std::string_view, unsigned> fontStyles = {
    {"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}};
// clang-format on

ObjectBox readBox(const Attributes& a)
{
    return {a.number("Left", 0), a.number("Top", 0), a.number("Width", 0), a.number("Height", 0)};
}

// clang-format off
const std::map<std::string_view, LineStyle> lineStyles = {
    {"fsSolid", LineStyle::Solid},         {"fsDash", LineStyle::Dash},
    {"fsDot", LineStyle::Dot},             {"fsDashDot", LineStyle::DashDot},
    {"fsDashDotDot", LineStyle::DashDotDot}, {"fsDouble", LineStyle::Double}};
// clang-format on

// One side's own colour, style and width, each only where the template gives it.
FrameLine readFrameLine(const Attributes& a, const std::string& prefix)
{
    FrameLine line;
    if (a.find(prefix + "Color"))
        line.color = a.ink(prefix + "Color");
    if (a.find(prefix + "Style"))
        line.style = a.choice(prefix + "Style", LineStyle::Solid, lineStyles);
    if (a.find(prefix + "Width"))
        line.width = a.number(prefix + "Width", 1);
    return line;
}

Frame readFrame(const Attributes& a)
{
    Frame frame;
    const unsigned sides = a.bits("Frame.Typ", frameSides);
    frame.left = sides & 1;
    frame.right = sides & 2;
    frame.top = sides & 4;
    frame.bottom = sides & 8;
    frame.width = a.number("Frame.Width", 1);
    frame.color = a.ink("Frame.Color");
    frame.style = a.choice("Frame.Style", LineStyle::Solid, lineStyles);
    frame.leftLine = readFrameLine(a, "Frame.LeftLine.");
    frame.rightLine = readFrameLine(a, "Frame.RightLine.");
    frame.topLine = readFrameLine(a, "Frame.TopLine.");
    frame.bottomLine = readFrameLine(a, "Frame.BottomLine.");
    frame.dropShadow = a.flag("Frame.DropShadow", false);
    frame.shadowWidth = std::max(0.0, a.number("Frame.ShadowWidth", frame.shadowWidth));
    frame.shadowColor = a.ink("Frame.ShadowColor");
    return frame;
}

// clang-format off
const std::map<std::string_view, HatchStyle> hatchStyles = {
    {"bsHorizontal", HatchStyle::Horizontal},         {"bsVertical", HatchStyle::Vertical},
    {"bsFDiagonal", HatchStyle::ForwardDiagonal},     {"bsBDiagonal", HatchStyle::BackwardDiagonal},
    {"bsCross", HatchStyle::Cross},                   {"bsDiagCross", HatchStyle::DiagonalCross}};
// clang-format on

// The solid fill under an object. The older designer's Color with a BrushStyle other than
// bsSolid fills nothing: its hatch lines take the colour (readHatch).
std::optional<Color> readFill(const Attributes& a)
{
    if (!a.find("Color"))
        return a.fill("Fill.BackColor");
    if (a.find("BrushStyle") && trimmedBlanks(a.text("BrushStyle")) != "bsSolid")
        return std::nullopt;
    return a.fill("Color");
}

// The hatch lines of a fill: the older designer's BrushStyle draws them in Color, the newer
// Fill.Style in Fill.ForeColor over Fill.BackColor.
Hatch readHatch(const Attributes& a)
{
    const bool older = a.find("BrushStyle") != nullptr;
    const HatchStyle style = a.choice(older ? "BrushStyle" : "Fill.Style", HatchStyle::None, hatchStyles);
    const std::optional<Color> color = older ? a.fill("Color") : a.ink("Fill.ForeColor");
    if (style == HatchStyle::None || !color)
        return {};
    return {style, *color};
}

// Line breaks of any system become "\n".
std::string normalizedText(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// A highlight written as attributes with the prefix ("Highlight." in older designers, none in
// the items of a memo's Highlights); none without a condition.
std::optional<Highlight> readHighlight(const Attributes& a, const std::string& prefix)
{
    Highlight highlight;
    highlight.condition = a.text(prefix + "Condition");
    if (trimmedBlanks(highlight.condition).empty())
        return std::nullopt;
    highlight.applyFont = a.flag(prefix + "ApplyFont", true);
    highlight.applyFill = a.flag(prefix + "ApplyFill", true);
    ReportFont& font = highlight.font;
    font.name = a.text(prefix + "Font.Name", font.name);
    font.pixelSize = std::abs(a.number(prefix + "Font.Height", -font.pixelSize));
    const unsigned style = a.bits(prefix + "Font.Style", fontStyles);
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    // The designer's highlight writes red unless told otherwise.
    font.color = a.find(prefix + "Font.Color") ? a.fontInk(prefix + "Font.Color") : Color{255, 0, 0};
    highlight.fill = a.find(prefix + "Color") ? a.fill(prefix + "Color") : a.fill(prefix + "Fill.BackColor");
    return highlight;
}

std::vector<Highlight> readHighlights(const XmlElement& memo, const Attributes& a)
{
    std::vector<Highlight> result;
    if (std::optional<Highlight> highlight = readHighlight(a, "Highlight."))
        result.push_back(std::move(*highlight));
    for (const XmlElement& child : memo.children())
        if (child.name() == "Highlights")
            for (const XmlElement& item : child.children())
                if (std::optional<Highlight> highlight = readHighlight(Attributes(item), ""))
                    result.push_back(std::move(*highlight));
    return result;
}

StretchMode readStretchMode(const Attributes& a)
{
    return a.choice("StretchMode", StretchMode::None,
                    {{"smDontStretch", StretchMode::None},
                     {"smActualHeight", StretchMode::ActualHeight},
                     {"smMaxHeight", StretchMode::MaxHeight}});
}

ReportFont readFont(const Attributes& a, ReportFont font)
{
    font.name = a.text("Font.Name", font.name);
    // A negative height is the character height; a positive one, the cell height, is taken
    // as it is.
    font.pixelSize = std::abs(a.number("Font.Height", -font.pixelSize));
    const unsigned style = a.bits("Font.Style", fontStyles);
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    font.color = a.fontInk("Font.Color");
    return font;
}

MemoObject readMemo(const Attributes& a)
{
    MemoObject memo;
    memo.name = a.text("Name");
    memo.box = readBox(a);
    // Older designers wrote the text as Memo.UTF8 or Memo.Text.
    memo.text = normalizedText(a.text("Text", a.text("Memo.UTF8W", a.text("Memo.UTF8", a.text("Memo.Text")))));
    memo.dataSetName = a.text("DataSetName");
    memo.dataField = a.text("DataField");
    memo.allowExpressions = a.flag("AllowExpressions", true);
    memo.font = readFont(a, memo.font);
    memo.fill = readFill(a);
    memo.hatch = readHatch(a);
    memo.frame = readFrame(a);
    memo.hAlign = a.choice("HAlign", HAlign::Left,
                           {{"haLeft", HAlign::Left},
                            {"haRight", HAlign::Right},
                            {"haCenter", HAlign::Center},
                            {"haBlock", HAlign::Block}});
    memo.vAlign = a.choice("VAlign", VAlign::Top,
                           {{"vaTop", VAlign::Top}, {"vaBottom", VAlign::Bottom}, {"vaCenter", VAlign::Center}});
    memo.wordWrap = a.flag("WordWrap", true);
    memo.gapX = a.number("GapX", memo.gapX);
    memo.gapY = a.number("GapY", memo.gapY);
    if (a.find("LineSpacing"))
        memo.lineSpacing = a.number("LineSpacing", 0);
    memo.displayFormat.kind = a.choice("DisplayFormat.Kind", FormatKind::Text,
                                       {{"fkText", FormatKind::Text},
                                        {"fkNumeric", FormatKind::Numeric},
                                        {"fkDateTime", FormatKind::DateTime},
                                        {"fkBoolean", FormatKind::Boolean}});
    memo.displayFormat.pattern = a.text("DisplayFormat.FormatStr");
    if (const std::string* separator = a.find("DisplayFormat.DecimalSeparator"); separator && !separator->empty())
        memo.displayFormat.decimalSeparator = *separator;
    if (const std::string* separator = a.find("DisplayFormat.ThousandSeparator"))
        memo.displayFormat.thousandSeparator = *separator;
    memo.stretchMode = readStretchMode(a);
    memo.allowHtml = a.flag("AllowHTMLTags", false);
    memo.rotation = static_cast<int>((a.integer("Rotation", 0) % 360 + 360) % 360);
    memo.autoWidth = a.flag("AutoWidth", false);
    return memo;
}

LineObject readLine(const Attributes& a)
{
    const Frame frame = readFrame(a);
    return {a.text("Name"), readBox(a), a.flag("Diagonal", false), frame.width, frame.color, readStretchMode(a)};
}

ShapeObject readShape(const Attributes& a)
{
    const Frame frame = readFrame(a);
    ShapeObject shape{a.text("Name"), readBox(a),  ShapeKind::Rectangle, frame.width,
                      frame.color,    readFill(a), readHatch(a)};
    shape.shape = a.choice("Shape", ShapeKind::Rectangle,
                           {{"skRectangle", ShapeKind::Rectangle},
                            {"skRoundRectangle", ShapeKind::RoundRectangle},
                            {"skEllipse", ShapeKind::Ellipse},
                            {"skTriangle", ShapeKind::Triangle},
                            {"skDiamond", ShapeKind::Diamond},
                            {"skDiagonal1", ShapeKind::Diagonal1},
                            {"skDiagonal2", ShapeKind::Diagonal2}});
    shape.stretchMode = readStretchMode(a);
    return shape;
}

std::optional<std::string> fromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
        bytes[i] = static_cast<char>(value);
    }
    return bytes;
}

bool isImage(std::string_view data)
{
    return data.starts_with("BM") || data.starts_with("\xFF\xD8\xFF") || data.starts_with("\x89PNG")
        || data.starts_with("GIF8");
}

// The image file after a graphic's class name (a length byte and the name): the file itself
// or, for some classes, its 32-bit length and the file, which must fit in the bytes.
std::optional<std::string> classedImage(std::string_view bytes)
{
    LittleEndianCursor in(bytes);
    in.skip(in.u8());
    const std::string_view data = in.bytes(in.remaining());
    if (in.failed())
        return std::nullopt;
    if (isImage(data))
        return std::string(data);
    LittleEndianCursor sized(data);
    const std::string_view image = sized.bytes(sized.u32());
    if (sized.failed() || !isImage(image))
        return std::nullopt;
    return std::string(image);
}

// The property name and the binary value marker that start the graphic of a property stream.
constexpr std::string_view dataProperty = "\x04"
                                          "Data\x0A";

// The image file inside a streamed graphic: the class name and the image (classedImage), as
// such or, from designers 4 to 6, as the binary property "Data" of a property stream, after
// the value's 32-bit length, which must fit in the bytes.
std::optional<std::string> streamedImage(std::string_view bytes)
{
    if (!bytes.starts_with(dataProperty))
        return classedImage(bytes);
    LittleEndianCursor in(bytes);
    in.skip(dataProperty.size());
    const std::string_view value = in.bytes(in.u32());
    if (in.failed())
        return std::nullopt;
    return classedImage(value);
}

// The start of a bitmap stored in a graphic column by the host's database layer: a count of 1
// and the type 0x0100, both 16-bit, before the bitmap's 32-bit length.
constexpr char bitmapHeader[] = {1, 0, 0, 1};

// The bitmap after that header; none when its length does not match the bytes after the
// header or they are no bitmap.
std::optional<std::string> headedBitmap(std::string_view bytes)
{
    LittleEndianCursor in(bytes);
    in.skip(sizeof bitmapHeader);
    const std::uint32_t length = in.u32();
    const std::string_view bitmap = in.bytes(length);
    if (in.failed() || in.remaining() != 0 || !bitmap.starts_with("BM"))
        return std::nullopt;
    return std::string(bitmap);
}

std::optional<PictureObject> readPicture(const Attributes& a)
{
    PictureObject picture{a.text("Name"),
                          readBox(a),
                          {},
                          a.text("DataSetName"),
                          a.text("DataField"),
                          a.flag("Stretched", true),
                          a.flag("KeepAspectRatio", true),
                          a.flag("Center", false),
                          readFrame(a)};
    if (!picture.dataSetName.empty() && !picture.dataField.empty())
        return picture;
    const std::optional<std::string> bytes = fromHex(trimmedBlanks(a.text("Picture.PropData")));
    if (!bytes)
        return std::nullopt;
    std::optional<std::string> image = streamedImage(*bytes);
    if (!image)
        return std::nullopt;
    picture.image = std::move(*image);
    return picture;
}

GradientObject readGradient(const Attributes& a)
{
    GradientObject gradient{a.text("Name"), readBox(a), Color::fromBgr(0xFFFFFF), Color::fromBgr(0x808080),
                            GradientStyle::Horizontal};
    gradient.begin = a.fill("BeginColor").value_or(gradient.begin);
    gradient.end = a.fill("EndColor").value_or(gradient.end);
    gradient.style = a.choice("Style", GradientStyle::Horizontal,
                              {{"gsHorizontal", GradientStyle::Horizontal},
                               {"gsVertical", GradientStyle::Vertical},
                               {"gsHorizCenter", GradientStyle::HorizontalCenter},
                               {"gsVertCenter", GradientStyle::VerticalCenter},
                               {"gsElliptic", GradientStyle::Plain},
                               {"gsRectangle", GradientStyle::Plain}});
    return gradient;
}

// clang-format off
const std::map<std::string_view, BarcodeType> barcodeTypes = {
    {"bcCode_2_5_interleaved", BarcodeType::Interleaved2Of5}, {"bcCode_2_5_industrial", BarcodeType::Industrial2Of5},
    {"bcCode_2_5_matrix", BarcodeType::Matrix2Of5},           {"bcCodeITF14", BarcodeType::Itf14},
    {"bcCode39", BarcodeType::Code39},                        {"bcCode39Extended", BarcodeType::Code39Extended},
    {"bcCode93", BarcodeType::Code93},                        {"bcCode93Extended", BarcodeType::Code93Extended},
    {"bcCode128", BarcodeType::Code128},                      {"bcCode128A", BarcodeType::Code128A},
    {"bcCode128B", BarcodeType::Code128B},                    {"bcCode128C", BarcodeType::Code128C},
    {"bcCodeEAN128", BarcodeType::Ean128},                    {"bcCodeEAN128A", BarcodeType::Ean128},
    {"bcCodeEAN128B", BarcodeType::Ean128},                   {"bcCodeEAN128C", BarcodeType::Ean128},
    {"bcGS1Code128", BarcodeType::Ean128},                    {"bcCodeMSI", BarcodeType::Msi},
    {"bcCodePostNet", BarcodeType::PostNet},                  {"bcCodeCodabar", BarcodeType::Codabar},
    {"bcCodeEAN8", BarcodeType::Ean8},                        {"bcCodeEAN13", BarcodeType::Ean13},
    {"bcCodeUPC_A", BarcodeType::UpcA},                       {"bcCodeUPC_E0", BarcodeType::UpcE0},
    {"bcCodeUPC_E1", BarcodeType::UpcE1},                     {"bcCodeUPC_Supp2", BarcodeType::UpcSupplement2},
    {"bcCodeUPC_Supp5", BarcodeType::UpcSupplement5},         {"bcCodeUSPSIntelligentMail", BarcodeType::UspsIntelligentMail},
    {"bcCodePharmacode", BarcodeType::Pharmacode},            {"bcDeutscheIdentcode", BarcodeType::DeutschePostIdentcode},
    {"bcDeutscheLeitcode", BarcodeType::DeutschePostLeitcode}, {"bcCodePlessey", BarcodeType::Plessey},
    {"bcCodeQR", BarcodeType::Qr},                            {"bcCodePDF417", BarcodeType::Pdf417},
    {"bcCodeDataMatrix", BarcodeType::DataMatrix},            {"bcGS1DataMatrix", BarcodeType::Gs1DataMatrix},
    {"bcCodeAztec", BarcodeType::Aztec},                      {"bcCodeMaxiCode", BarcodeType::MaxiCode},
};

const std::map<std::string_view, int> qrErrorLevels = {{"ecL", 0}, {"ecM", 1}, {"ecQ", 2}, {"ecH", 3}};
// clang-format on

// The error level of a QR code (ErrorLevels) or a PDF417 (SecurityLevel) symbol; the size of
// a Data Matrix (SymbolSize "ds16x48": rows by columns) or the columns and rows of a PDF417.
void readBarcodeSize(const Attributes& a, BarcodeObject& barcode)
{
    if (barcode.type == BarcodeType::Qr) {
        const auto level = qrErrorLevels.find(trimmedBlanks(a.text("BarProperties.ErrorLevels")));
        if (level != qrErrorLevels.end())
            barcode.errorLevel = level->second;
    } else if (barcode.type == BarcodeType::Pdf417) {
        if (a.find("BarProperties.SecurityLevel"))
            barcode.errorLevel = static_cast<int>(std::clamp<std::int64_t>(a.integer("BarProperties.SecurityLevel", 0), 0, 8));
        barcode.columns = a.count("BarProperties.Columns");
        barcode.rows = a.count("BarProperties.Rows");
    } else if (barcode.type == BarcodeType::DataMatrix || barcode.type == BarcodeType::Gs1DataMatrix) {
        const std::string size(trimmedBlanks(a.text("BarProperties.SymbolSize")));
        const std::size_t by = size.find('x');
        if (size.starts_with("ds") && by != std::string::npos) {
            const auto number = [](std::string_view digits) {
                int value = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
            };
            barcode.rows = number(std::string_view(size).substr(2, by - 2));
            barcode.columns = number(std::string_view(size).substr(by + 1));
        }
    }
}

BarcodeObject readBarcode(const Attributes& a, bool twoDimensional)
{
    BarcodeObject barcode;
    barcode.name = a.text("Name");
    barcode.box = readBox(a);
    barcode.type = a.choice("BarType", twoDimensional ? BarcodeType::Qr : BarcodeType::Code39, barcodeTypes);
    barcode.expression = a.text("Expression");
    barcode.text = normalizedText(a.text("Text"));
    barcode.dataSetName = a.text("DataSetName");
    barcode.dataField = a.text("DataField");
    barcode.rotation = static_cast<int>((a.integer("Rotation", 0) % 360 + 360) % 360) / 90 * 90;
    barcode.zoom = a.number("Zoom", 1);
    if (!(barcode.zoom > 0))
        barcode.zoom = 1;
    barcode.autoSize = a.flag("AutoSize", true);
    barcode.showText = a.flag("ShowText", true);
    barcode.font = readFont(a, barcode.font);
    barcode.calcCheckSum = a.flag("CalcCheckSum", true);
    barcode.barColor = a.ink("ColorBar");
    barcode.fill = readFill(a);
    barcode.frame = readFrame(a);
    readBarcodeSize(a, barcode);
    return barcode;
}

CheckBoxObject readCheckBox(const Attributes& a)
{
    CheckBoxObject box;
    box.name = a.text("Name");
    box.box = readBox(a);
    box.checked = a.flag("Checked", true);
    box.expression = a.text("Expression");
    box.dataSetName = a.text("DataSetName");
    box.dataField = a.text("DataField");
    box.checkStyle = a.choice("CheckStyle", CheckStyle::Cross,
                              {{"csCross", CheckStyle::Cross},
                               {"csCheck", CheckStyle::Check},
                               {"csLineCross", CheckStyle::LineCross},
                               {"csPlus", CheckStyle::Plus}});
    box.uncheckStyle = a.choice("UncheckStyle", UncheckStyle::Empty,
                                {{"usEmpty", UncheckStyle::Empty},
                                 {"usCross", UncheckStyle::Cross},
                                 {"usLineCross", UncheckStyle::LineCross},
                                 {"usMinus", UncheckStyle::Minus}});
    box.checkColor = a.ink("CheckColor");
    box.fill = readFill(a);
    box.frame = readFrame(a);
    return box;
}

std::optional<ReportObject> readObject(const XmlElement& element)
{
    const std::string kind = element.name();
    if (kind != "TfrxMemoView" && kind != "TfrxSysMemoView" && kind != "TfrxLineView" && kind != "TfrxShapeView"
        && kind != "TfrxPictureView" && kind != "TfrxGradientView" && kind != "TfrxSubreport"
        && kind != "TfrxBarCodeView" && kind != "TfrxBarcode2DView" && kind != "TfrxCheckBoxView")
        return std::nullopt;
    const Attributes a(element);
    if (!a.flag("Visible", true))
        return std::nullopt;
    if (kind == "TfrxMemoView" || kind == "TfrxSysMemoView") {
        MemoObject memo = readMemo(a);
        memo.highlights = readHighlights(element, a);
        return memo;
    }
    if (kind == "TfrxLineView")
        return readLine(a);
    if (kind == "TfrxShapeView")
        return readShape(a);
    if (kind == "TfrxGradientView")
        return readGradient(a);
    if (kind == "TfrxSubreport")
        return SubreportObject{a.text("Name"), readBox(a), a.text("Page")};
    if (kind == "TfrxBarCodeView" || kind == "TfrxBarcode2DView")
        return readBarcode(a, kind == "TfrxBarcode2DView");
    if (kind == "TfrxCheckBoxView")
        return readCheckBox(a);
    if (std::optional<PictureObject> picture = readPicture(a))
        return *picture;
    return std::nullopt;
}

// How a band takes part in the sheets: a group numbering its pages, an overlay on top.
void readBandPaging(const Attributes& a, ReportBand& band)
{
    band.resetPageNumbers = a.flag("ResetPageNumbers", false);
    band.printOnTop = a.flag("PrintOnTop", false);
}

ReportBand readBand(const XmlElement& element, BandKind kind)
{
    const Attributes a(element);
    ReportBand band;
    band.kind = kind;
    band.name = a.text("Name");
    band.top = a.number("Top", 0);
    band.left = a.number("Left", 0);
    band.height = a.number("Height", 0);
    band.visible = a.flag("Visible", true);
    band.startNewPage = a.flag("StartNewPage", false);
    band.keepTogether = a.flag("KeepTogether", false);
    band.dataSetName = a.text("DataSetName");
    band.rowCount = a.count("RowCount");
    band.filter = a.text("Filter");
    band.columns = std::max(1, a.count("Columns"));
    band.columnWidth = a.number("ColumnWidth", 0);
    band.columnGap = a.number("ColumnGap", 0);
    band.stretched = a.flag("Stretched", false);
    band.printOnFirstPage = a.flag("PrintOnFirstPage", true);
    band.printOnLastPage = a.flag("PrintOnLastPage", true);
    band.condition = a.text("Condition");
    band.child = a.text("Child");
    readBandPaging(a, band);
    for (const XmlElement& child : element.children())
        if (std::optional<ReportObject> object = readObject(child))
            band.objects.push_back(std::move(*object));
    return band;
}

// The page's columns and endless sizes. The positions are written one a line.
void readPageColumns(const Attributes& a, ReportPage& page)
{
    page.columns = std::max(1, a.count("Columns"));
    page.columnWidth = std::max(0.0, a.number("ColumnWidth", 0));
    const std::string positions = a.text("ColumnPositions.Text", a.text("ColumnPositions"));
    for (std::string_view rest = positions; !rest.empty();) {
        const std::size_t end = rest.find_first_of("\r\n");
        std::string line(trimmedBlanks(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty())
            continue;
        std::ranges::replace(line, ',', '.');
        double position = 0;
        const auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), position);
        if (error != std::errc() || last != line.data() + line.size() || !std::isfinite(position))
            throw Damaged("pozice sloupce '" + line + "' stránky " + page.name + " není číslo");
        page.columnPositions.push_back(position);
    }
    page.endlessHeight = a.flag("EndlessHeight", false);
    page.endlessWidth = a.flag("EndlessWidth", false);
}

ReportPage readPage(const XmlElement& element)
{
    const Attributes a(element);
    ReportPage page;
    page.name = a.text("Name");
    page.paperWidth = a.number("PaperWidth", page.paperWidth);
    page.paperHeight = a.number("PaperHeight", page.paperHeight);
    if (a.text("Orientation") == "poLandscape" && page.paperWidth < page.paperHeight)
        std::swap(page.paperWidth, page.paperHeight);
    page.leftMargin = a.number("LeftMargin", page.leftMargin);
    page.rightMargin = a.number("RightMargin", page.rightMargin);
    page.topMargin = a.number("TopMargin", page.topMargin);
    page.bottomMargin = a.number("BottomMargin", page.bottomMargin);
    if (page.paperWidth <= 0 || page.paperHeight <= 0)
        throw Damaged("stránka " + page.name + " nemá kladné rozměry");
    for (const double side : {page.paperWidth, page.paperHeight})
        if (side < smallestPaperSide || side > largestPaperSide)
            throw Damaged("stránka " + page.name + " má rozměry, jaké nedovolí žádná tiskárna ani PDF");
    readPageColumns(a, page);
    for (const XmlElement& child : element.children()) {
        const auto kind = bandKinds.find(child.name());
        if (kind == bandKinds.end()) {
            if (std::optional<ReportObject> object = readObject(child))
                page.objects.push_back(std::move(*object));
        } else if (!Attributes(child).flag("Vertical", false)) {
            // Vertical (cross) bands are not laid out.
            page.bands.push_back(readBand(child, kind->second));
        }
    }
    return page;
}

// The report's variables; the items named with a leading blank are categories. An inherited
// template names a variable of its base that it sets by InheritedName.
std::vector<ReportVariable> readVariables(const XmlElement& element)
{
    std::vector<ReportVariable> result;
    for (const XmlElement& item : element.children()) {
        const Attributes a(item);
        const std::string name = a.text("Name", a.text("InheritedName"));
        if (item.name() == "item" && !name.empty() && name.front() != ' ')
            result.push_back({name, a.text("Value")});
    }
    return result;
}

ReportTemplate readTemplate(const XmlDocument& document)
{
    const std::optional<XmlElement> root = document.root();
    if (!root || root->name() != "TfrxReport")
        throw Damaged("soubor není šablona sestavy");
    ReportTemplate result;
    for (const XmlElement& child : root->children()) {
        if (child.name() == "TfrxReportPage")
            result.pages.push_back(readPage(child));
        else if (child.name() == "Variables")
            result.variables = readVariables(child);
    }
    const auto markSubreports = [&](const std::vector<ReportObject>& objects) {
        for (const ReportObject& object : objects)
            if (const auto* subreport = std::get_if<SubreportObject>(&object))
                for (ReportPage& page : result.pages)
                    if (equalsIgnoringAsciiCase(page.name, subreport->page))
                        page.subreport = true;
    };
    for (const ReportPage& page : result.pages) {
        markSubreports(page.objects);
        for (const ReportBand& band : page.bands)
            markSubreports(band.objects);
    }
    return result;
}

// More than any template holds: a larger file, or one that is no regular file, is refused
// before it is read.
constexpr std::size_t maxTemplateBytes = 64 << 20;

std::optional<std::string> templateFile(const std::string& path)
{
    if (!fileExists(path))
        return std::nullopt;
    return readRegularFile(path, maxTemplateBytes);
}

[[noreturn]] void fail(const std::string& name, const char* reason)
{
    throw ReportError("Šablonu sestavy " + name + " nelze načíst: " + reason);
}

} // namespace

std::optional<std::string> graphicImage(std::string_view bytes)
{
    if (isImage(bytes))
        return std::string(bytes);
    if (bytes.starts_with(std::string_view(bitmapHeader, sizeof bitmapHeader)))
        return headedBitmap(bytes);
    return streamedImage(bytes);
}

ReportTemplate loadTemplate(const std::string& path)
{
    std::optional<std::string> bytes;
    try {
        bytes = templateFile(path);
    } catch (const FileError& error) {
        fail(path, error.what());
    }
    if (!bytes)
        return {};
    return parseTemplate(*bytes, path);
}

ReportTemplate parseTemplate(std::string_view bytes, const std::string& name)
{
    return parseTemplate(bytes, name, templateFile);
}

ReportTemplate parseTemplate(std::string_view bytes, const std::string& name, const TemplateFiles& files)
{
    try {
        return readTemplate(templateDocument(bytes, name, files));
    } catch (const XmlError& error) {
        fail(name, error.what());
    } catch (const Damaged& error) {
        fail(name, error.what());
    }
}

} // namespace platform
