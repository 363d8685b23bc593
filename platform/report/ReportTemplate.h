#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A colour of a report. Templates write colours as 0x00BBGGRR integers.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    // No colour: what is to be drawn in it is not drawn.
    bool none = false;

    static constexpr Color fromBgr(std::uint32_t bgr)
    {
        return {static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
    }

    static constexpr Color noColor() { return {0, 0, 0, true}; }

    friend bool operator==(Color, Color) = default;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };

struct ReportFont {
    std::string name = "Arial";
    // The character height in pixels at 96 dpi.
    double pixelSize = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Double };

// What one side of a frame draws otherwise than the frame's own colour, style and width.
struct FrameLine {
    std::optional<Color> color;
    std::optional<LineStyle> style;
    std::optional<double> width;

    friend bool operator==(const FrameLine&, const FrameLine&) = default;
};

// The lines drawn around an object, and the pen of lines and shapes.
struct Frame {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    double width = 1;
    Color color;
    LineStyle style = LineStyle::Solid;
    FrameLine leftLine{};
    FrameLine rightLine{};
    FrameLine topLine{};
    FrameLine bottomLine{};
    // A shadow of the width at the object's right and bottom, within its box: the object is
    // drawn narrower and shorter by the width and the shadow fills the strips left.
    bool dropShadow = false;
    double shadowWidth = 4;
    Color shadowColor{};

    friend bool operator==(const Frame&, const Frame&) = default;
};

enum class HatchStyle { None, Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

// The lines of a hatched fill, drawn over its colour: across, down, diagonals falling or
// rising from left to right, or crossing pairs of them.
struct Hatch {
    HatchStyle style = HatchStyle::None;
    Color color;

    friend bool operator==(const Hatch&, const Hatch&) = default;
};

enum class FormatKind { Text, Numeric, DateTime, Boolean };

// How an expression's value is written: a numeric pattern (Format "%2.2n" or FormatFloat
// "#,##0.00"), a date pattern (DateTime::format) or the texts for False and True ("Ne,Ano");
// Text writes the value as it is. The separators of numbers that the template stores take the
// place of the profile's.
struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    std::string pattern;
    std::optional<std::string> decimalSeparator{};
    std::optional<std::string> thousandSeparator{};

    friend bool operator==(const DisplayFormat&, const DisplayFormat&) = default;
};

// An object's place in its band, in pixels at 96 dpi.
struct ObjectBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const ObjectBox&, const ObjectBox&) = default;
};

// How an object in a stretched band grows: not at all, to the height of its text, or to the
// height of its text and further to the band's bottom when the band has grown taller.
enum class StretchMode { None, ActualHeight, MaxHeight };

// A memo's font and fill while its condition (an expression, `Value` being the memo's value)
// holds; each part only when applied.
struct Highlight {
    std::string condition;
    bool applyFont = true;
    ReportFont font;
    bool applyFill = true;
    std::optional<Color> fill;
};

// A text object (memo or system memo).
struct MemoObject {
    std::string name;
    ObjectBox box;
    // Lines separated by "\n"; expressions in square brackets.
    std::string text;
    // With both set, the object shows that column's value instead of its text.
    std::string dataSetName;
    std::string dataField;
    bool allowExpressions = true;
    ReportFont font;
    std::optional<Color> fill;
    Hatch hatch;
    Frame frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    // The space between the object's edge and its text.
    double gapX = 2;
    double gapY = 1;
    // Pixels between one line's descent and the next line's ascent; none: the font's own
    // spacing.
    std::optional<double> lineSpacing = std::nullopt;
    DisplayFormat displayFormat;
    // Applied in order, each whose condition holds.
    std::vector<Highlight> highlights;
    StretchMode stretchMode = StretchMode::None;
    // The text holds the tags b, i, u, sub, sup and font color.
    bool allowHtml = false;
    // Degrees counter-clockwise, from 0 to 359.
    int rotation = 0;
    // The object is as wide as its text: from its left edge, to its right edge when aligned
    // right, about its centre when centred.
    bool autoWidth = false;
};

// A line from the box's top left corner: along its width or height, or to the opposite corner
// when diagonal.
struct LineObject {
    std::string name;
    ObjectBox box;
    bool diagonal = false;
    double width = 1;
    Color color;
    // In a stretched band, MaxHeight makes a line that is not horizontal reach the band's
    // bottom.
    StretchMode stretchMode = StretchMode::None;
};

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };

struct ShapeObject {
    std::string name;
    ObjectBox box;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 1;
    Color penColor;
    std::optional<Color> fill;
    Hatch hatch;
    // In a stretched band, MaxHeight makes the shape reach the band's bottom.
    StretchMode stretchMode = StretchMode::None;
};

// A picture as the bytes of an image file (BMP, JPEG, PNG, GIF), or the graphic held in a
// column when both dataSetName and dataField are set.
struct PictureObject {
    std::string name;
    ObjectBox box;
    std::string image;
    std::string dataSetName;
    std::string dataField;
    bool stretched = true;
    bool keepAspectRatio = true;
    bool center = false;
    Frame frame;
};

// A box filled with a gradient from `begin` to `end`: left to right, top to bottom, or from the
// edges to the middle; the other styles (elliptic, rectangular) fill with `begin`.
enum class GradientStyle { Horizontal, Vertical, HorizontalCenter, VerticalCenter, Plain };

struct GradientObject {
    std::string name;
    ObjectBox box;
    Color begin;
    Color end;
    GradientStyle style = GradientStyle::Horizontal;
};

// The bands of another report page of the template, printed at this object's place in its band
// and as wide as the object.
struct SubreportObject {
    std::string name;
    ObjectBox box;
    std::string page;
};

// The symbologies of the designer's barcode objects, linear and two-dimensional.
enum class BarcodeType {
    Interleaved2Of5,
    Industrial2Of5,
    Matrix2Of5,
    Itf14,
    Code39,
    Code39Extended,
    Code93,
    Code93Extended,
    // The sets chosen to fit the data.
    Code128,
    Code128A,
    Code128B,
    Code128C,
    // GS1-128: application identifiers in parentheses or square brackets.
    Ean128,
    Msi,
    PostNet,
    Codabar,
    Ean8,
    Ean13,
    UpcA,
    UpcE0,
    UpcE1,
    UpcSupplement2,
    UpcSupplement5,
    UspsIntelligentMail,
    Pharmacode,
    DeutschePostIdentcode,
    DeutschePostLeitcode,
    Plessey,
    Qr,
    Pdf417,
    DataMatrix,
    Gs1DataMatrix,
    Aztec,
    MaxiCode,
};

// A barcode of the data: the value of the expression where it has one, else the column's
// with both names set, else the text with its expressions in square brackets. A linear
// symbol's modules are `zoom` pixels wide and its bars reach down the box (less the text
// under them) or, when not auto-sized, it is stretched to the box's width; a two-dimensional
// symbol is as large as fits the box, with square modules. Turned counter-clockwise by the
// rotation, a quarter at a time.
struct BarcodeObject {
    std::string name;
    ObjectBox box;
    BarcodeType type = BarcodeType::Code39;
    std::string expression;
    std::string text;
    std::string dataSetName;
    std::string dataField;
    // 0, 90, 180 or 270.
    int rotation = 0;
    double zoom = 1;
    bool autoSize = true;
    // The human-readable text under a linear symbol, in the font.
    bool showText = true;
    ReportFont font;
    // Where the check character is optional (2 of 5, Code 39, Code 93, Codabar, MSI), it is
    // computed and added. EAN and UPC data take it as their last digit where they hold it and
    // have it computed where they do not.
    bool calcCheckSum = true;
    Color barColor;
    std::optional<Color> fill;
    Frame frame;
    // QR Code: 0 to 3 for L, M, Q, H; PDF417: the security level 0 to 8; none: the
    // symbology's default.
    std::optional<int> errorLevel;
    // PDF417: the data columns and rows (0: as the data needs). Data Matrix: the symbol's
    // rows and columns of modules (0: as the data needs).
    int columns = 0;
    int rows = 0;
};

enum class CheckStyle { Cross, Check, LineCross, Plus };
enum class UncheckStyle { Empty, Cross, LineCross, Minus };

// A check box: checked when the expression (else the column with both names set) holds, or
// as stored without either; its mark drawn in the colour.
struct CheckBoxObject {
    std::string name;
    ObjectBox box;
    bool checked = true;
    std::string expression;
    std::string dataSetName;
    std::string dataField;
    CheckStyle checkStyle = CheckStyle::Cross;
    UncheckStyle uncheckStyle = UncheckStyle::Empty;
    Color checkColor;
    std::optional<Color> fill;
    Frame frame;
};

using ReportObject = std::variant<MemoObject, LineObject, ShapeObject, PictureObject, GradientObject, SubreportObject,
                                  BarcodeObject, CheckBoxObject>;

enum class BandKind {
    ReportTitle,
    PageHeader,
    PageFooter,
    MasterData,
    DetailData,
    SubdetailData,
    // Data bands of the fourth to sixth level.
    DataBand4,
    DataBand5,
    DataBand6,
    Header,
    Footer,
    GroupHeader,
    GroupFooter,
    Child,
    ReportSummary,
    // At the top and bottom of each column of the page's columns (of the page when it has none).
    ColumnHeader,
    ColumnFooter,
    // On every sheet, under the other bands or over them.
    Overlay,
};

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    std::string name;
    // The place in the designer, in pixels: it orders the bands of one kind and ties headers,
    // footers, groups and details to their data bands.
    double top = 0;
    double left = 0;
    double height = 0;
    bool visible = true;
    bool startNewPage = false;
    // Data and group header bands: the band with what prints within it (a row's children and
    // details, a group's rows and footer) goes to a new sheet rather than break, where it fits one.
    bool keepTogether = false;
    // Data bands: the alias of the dataset, or the number of rows when it names none.
    std::string dataSetName;
    int rowCount = 0;
    // Data bands: the rows printed are those for which this expression is true (all when empty).
    std::string filter;
    // Data bands: rows side by side across the page, each column this wide (0: the page's
    // width shared) with a gap between.
    int columns = 1;
    double columnWidth = 0;
    double columnGap = 0;
    // The band grows with its stretching memos and may then break across sheets.
    bool stretched = false;
    // Page headers and footers.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    // Group headers: the expression whose change starts a new group.
    std::string condition;
    // The name of the child band printed right after this one.
    std::string child;
    // Group headers: the page numbers Page and TotalPages count the group's sheets.
    bool resetPageNumbers = false;
    // Overlays: drawn over the other bands rather than under them.
    bool printOnTop = false;
    std::vector<ReportObject> objects;
};

// One page of the template: the paper and its bands.
struct ReportPage {
    std::string name;
    // Millimetres, from smallestPaperSide to largestPaperSide.
    double paperWidth = 210;
    double paperHeight = 297;
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;
    std::vector<ReportBand> bands;
    // Objects outside any band, drawn on every sheet of the page beneath the bands; placed from
    // the margins' corner.
    std::vector<ReportObject> objects;
    // Printed only through the subreport objects that name it.
    bool subreport = false;
    // The bands but the title, summary, page header, page footer and overlay go down one
    // column, then the next; columns this wide (millimetres; 0: the width within the margins
    // shared), each starting so far right of the left margin (millimetres; none: one beside
    // the other).
    int columns = 1;
    double columnWidth = 0;
    std::vector<double> columnPositions;
    // Each sheet is as tall (wide) as what it holds, with the margins around.
    bool endlessHeight = false;
    bool endlessWidth = false;
};

// The sides that a page may have, in millimetres: what a PDF page can take, 3 to 14,400 units
// of up to 75,000 points each (ISO 32000-1, Annex C, with UserUnit).
inline constexpr double smallestPaperSide = 3 * 25.4 / 72;
inline constexpr double largestPaperSide = 14400 * 75000 * 25.4 / 72;

// A report variable: its name and the expression of its value.
struct ReportVariable {
    std::string name;
    std::string expression;
};

// A loaded report template; no pages when the template file was missing.
struct ReportTemplate {
    std::vector<ReportPage> pages;
    std::vector<ReportVariable> variables;
};

} // namespace platform
