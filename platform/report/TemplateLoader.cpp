#include "platform/report/TemplateLoader.h"

#include "platform/text/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/binary/ByteCursor.h"
#include "platform/files/Files.h"
#include "platform/report/ReportError.h"
#include "platform/xml/XmlDocument.h"

namespace platform {

namespace {


// The reason a template cannot be read; parseTemplate puts the file name before it.
class Damaged : public std::runtime_error {
public:
    explicit Damaged(const std::string& reason) : std::runtime_error(reason) {}
};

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

    // A fill colour: none when missing, clNone or a system colour (which paper does not have).
    std::optional<Color> fill(const std::string& name) const
    {
        const std::string* value = find(name);
        if (!value)
            return std::nullopt;
        const std::int64_t bgr = parseInteger(name, *value);
        if (bgr < 0 || bgr > 0xFFFFFF)
            return std::nullopt;
        return Color::fromBgr(static_cast<std::uint32_t>(bgr));
    }

    // A colour of text or lines: black when missing or not a plain colour.
    Color ink(const std::string& name) const
    {
        return fill(name).value_or(Color());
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

const std::map<std::string_view, BandKind> bandKinds = {
    {"TfrxReportTitle", BandKind::ReportTitle},     {"TfrxPageHeader", BandKind::PageHeader},
    {"TfrxPageFooter", BandKind::PageFooter},       {"TfrxMasterData", BandKind::MasterData},
    {"TfrxDetailData", BandKind::DetailData},       {"TfrxSubdetailData", BandKind::SubdetailData},
    {"TfrxHeader", BandKind::Header},               {"TfrxFooter", BandKind::Footer},
    {"TfrxGroupHeader", BandKind::GroupHeader},     {"TfrxGroupFooter", BandKind::GroupFooter},
    {"TfrxChild", BandKind::Child},                 {"TfrxReportSummary", BandKind::ReportSummary},
};

const std::map<std::string_view, unsigned> frameSides = {
    {"ftLeft", 1}, {"ftRight", 2}, {"ftTop", 4}, {"ftBottom", 8}};
const std::map<std::string_view, unsigned> fontStyles = {
    {"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}};

ObjectBox readBox(const Attributes& a)
{
    return {a.number("Left", 0), a.number("Top", 0), a.number("Width", 0), a.number("Height", 0)};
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
    return frame;
}

std::optional<Color> readFill(const Attributes& a)
{
    return a.find("Color") ? a.fill("Color") : a.fill("Fill.BackColor");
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

MemoObject readMemo(const Attributes& a)
{
    MemoObject memo;
    memo.name = a.text("Name");
    memo.box = readBox(a);
    memo.text = normalizedText(a.text("Text", a.text("Memo.UTF8W")));
    memo.dataSetName = a.text("DataSetName");
    memo.dataField = a.text("DataField");
    memo.allowExpressions = a.flag("AllowExpressions", true);
    memo.font.name = a.text("Font.Name", memo.font.name);
    // A negative height is the character height; a positive one, the cell height, is taken
    // as it is.
    memo.font.pixelSize = std::abs(a.number("Font.Height", -memo.font.pixelSize));
    const unsigned style = a.bits("Font.Style", fontStyles);
    memo.font.bold = style & 1;
    memo.font.italic = style & 2;
    memo.font.underline = style & 4;
    memo.font.strikeOut = style & 8;
    memo.font.color = a.ink("Font.Color");
    memo.fill = readFill(a);
    memo.frame = readFrame(a);
    memo.hAlign = a.choice("HAlign", HAlign::Left,
                           {{"haLeft", HAlign::Left}, {"haRight", HAlign::Right},
                            {"haCenter", HAlign::Center}, {"haBlock", HAlign::Block}});
    memo.vAlign = a.choice("VAlign", VAlign::Top,
                           {{"vaTop", VAlign::Top}, {"vaBottom", VAlign::Bottom}, {"vaCenter", VAlign::Center}});
    memo.wordWrap = a.flag("WordWrap", true);
    memo.gapX = a.number("GapX", memo.gapX);
    memo.gapY = a.number("GapY", memo.gapY);
    memo.displayFormat.kind = a.choice("DisplayFormat.Kind", FormatKind::Text,
                                       {{"fkText", FormatKind::Text}, {"fkNumeric", FormatKind::Numeric},
                                        {"fkDateTime", FormatKind::DateTime}});
    memo.displayFormat.pattern = a.text("DisplayFormat.FormatStr");
    return memo;
}

LineObject readLine(const Attributes& a)
{
    const Frame frame = readFrame(a);
    return {a.text("Name"), readBox(a), a.flag("Diagonal", false), frame.width, frame.color};
}

ShapeObject readShape(const Attributes& a)
{
    const Frame frame = readFrame(a);
    ShapeObject shape{a.text("Name"), readBox(a), ShapeKind::Rectangle, frame.width, frame.color, readFill(a)};
    shape.shape = a.choice("Shape", ShapeKind::Rectangle,
                           {{"skRectangle", ShapeKind::Rectangle},
                            {"skRoundRectangle", ShapeKind::RoundRectangle},
                            {"skEllipse", ShapeKind::Ellipse},
                            {"skTriangle", ShapeKind::Triangle},
                            {"skDiamond", ShapeKind::Diamond},
                            {"skDiagonal1", ShapeKind::Diagonal1},
                            {"skDiagonal2", ShapeKind::Diagonal2}});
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

// The image file inside a streamed picture: the graphic's class name (a length byte and the
// name), then the image, for some classes after a 32-bit length. None when no image format
// that the renderer reads is found.
std::optional<std::string> pictureImage(std::string_view propData)
{
    const std::optional<std::string> bytes = fromHex(trimmedBlanks(propData));
    if (!bytes)
        return std::nullopt;
    LittleEndianCursor in(*bytes);
    in.skip(in.u8());
    const std::string_view data = in.bytes(in.remaining());
    if (in.failed())
        return std::nullopt;
    const auto isImage = [](std::string_view d) {
        return d.starts_with("BM") || d.starts_with("\xFF\xD8\xFF") || d.starts_with("\x89PNG")
               || d.starts_with("GIF8");
    };
    if (isImage(data))
        return std::string(data);
    if (data.size() > 4 && isImage(data.substr(4)))
        return std::string(data.substr(4));
    return std::nullopt;
}

std::optional<PictureObject> readPicture(const Attributes& a)
{
    const std::optional<std::string> image = pictureImage(a.text("Picture.PropData"));
    if (!image)
        return std::nullopt;
    return PictureObject{a.text("Name"), readBox(a), *image, a.flag("Stretched", true),
                         a.flag("KeepAspectRatio", true), a.flag("Center", false)};
}

std::optional<ReportObject> readObject(const XmlElement& element)
{
    const std::string kind = element.name();
    if (kind != "TfrxMemoView" && kind != "TfrxSysMemoView" && kind != "TfrxLineView" && kind != "TfrxShapeView"
        && kind != "TfrxPictureView")
        return std::nullopt;
    const Attributes a(element);
    if (!a.flag("Visible", true))
        return std::nullopt;
    if (kind == "TfrxMemoView" || kind == "TfrxSysMemoView")
        return readMemo(a);
    if (kind == "TfrxLineView")
        return readLine(a);
    if (kind == "TfrxShapeView")
        return readShape(a);
    if (std::optional<PictureObject> picture = readPicture(a))
        return *picture;
    return std::nullopt;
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
    band.dataSetName = a.text("DataSetName");
    band.rowCount = a.count("RowCount");
    band.condition = a.text("Condition");
    band.child = a.text("Child");
    for (const XmlElement& child : element.children())
        if (std::optional<ReportObject> object = readObject(child))
            band.objects.push_back(std::move(*object));
    return band;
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
    for (const XmlElement& child : element.children()) {
        const auto kind = bandKinds.find(child.name());
        if (kind != bandKinds.end())
            page.bands.push_back(readBand(child, kind->second));
    }
    return page;
}

ReportTemplate readTemplate(const XmlDocument& document)
{
    const std::optional<XmlElement> root = document.root();
    if (!root || root->name() != "TfrxReport")
        throw Damaged("soubor není šablona sestavy");
    ReportTemplate result;
    for (const XmlElement& child : root->children())
        if (child.name() == "TfrxReportPage")
            result.pages.push_back(readPage(child));
    return result;
}

[[noreturn]] void fail(const std::string& name, const char* reason)
{
    throw ReportError("Šablonu sestavy " + name + " nelze načíst: " + reason);
}

} // namespace

ReportTemplate loadTemplate(const std::string& path)
{
    if (!fileExists(path))
        return {};
    try {
        return readTemplate(XmlDocument::load(path));
    } catch (const XmlError& error) {
        fail(path, error.what());
    } catch (const Damaged& error) {
        fail(path, error.what());
    }
}

ReportTemplate parseTemplate(std::string_view bytes, const std::string& name)
{
    try {
        return readTemplate(XmlDocument::parse(bytes, name));
    } catch (const XmlError& error) {
        fail(name, error.what());
    } catch (const Damaged& error) {
        fail(name, error.what());
    }
}

} // namespace platform
