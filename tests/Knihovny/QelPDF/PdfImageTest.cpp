// Bitmaps, JPEG pictures and gradient fills of metafiles in the PDF: the images judged by
// what pdfimages extracts, the gradients by poppler's pixels at 72 dpi; the reuse hash and
// the JPEG header reader on their own.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfForm.h"
#include "Knihovny/QelPDF/PdfImage.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/JpegEncoder.h"
#include "platform/image/JpegHeader.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;
using namespace qelpdf_test;

constexpr std::uint32_t kRedRef = 0x0000FF;

// A BitmapInfoHeader (MS-WMF 2.2.2.3) and its colour table (0x00RRGGBB entries).
std::string InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t compression,
                       std::uint32_t colorsUsed, const std::vector<std::uint32_t>& palette)
{
    std::string h;
    for (const std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        Put32(h, v);
    Put16(h, 1);
    Put16(h, bitCount);
    for (const std::uint32_t v : {compression, 0u, 0u, 0u, colorsUsed, 0u})
        Put32(h, v);
    for (const std::uint32_t c : palette)
        Put32(h, c);
    return h;
}

// A rectangle of a record: its corner and its extents.
struct Area {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// EMR_STRETCHDIBITS of the source rectangle src into dest, SRCCOPY, header and pixels
// following the fixed part, the record padded to whole 32-bit words.
Rec StretchDIBitsArea(const Area& dest, const Area& src, const std::string& info, const std::string& bits,
                      std::uint32_t usage = DIB_RGB_COLORS)
{
    const auto offBmi = 80;
    const auto offBits = 80 + static_cast<std::int64_t>(info.size());
    Rec r = R(EMR_STRETCHDIBITS,
              {0, 0, 0, 0, dest.x, dest.y, src.x, src.y, src.width, src.height, offBmi,
               static_cast<std::int64_t>(info.size()), offBits, static_cast<std::int64_t>(bits.size()), usage, SRCCOPY,
               dest.width, dest.height});
    r.body += info + bits;
    r.body.resize((r.body.size() + 3) / 4 * 4, '\0');
    return r;
}

// The same of the whole source of ws × hs pixels into (xd, yd, wd, hd).
Rec StretchDIBitsRecord(std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd, std::int32_t ws,
                        std::int32_t hs, const std::string& info, const std::string& bits,
                        std::uint32_t usage = DIB_RGB_COLORS)
{
    return StretchDIBitsArea({xd, yd, wd, hd}, {0, 0, ws, hs}, info, bits, usage);
}

// A source bitmap: its form and the colour (0x00RRGGBB) of each pixel counted from the top.
struct Source {
    std::int32_t width = 5;
    std::int32_t height = 3;
    std::uint16_t bitCount = 24;
    bool topDown = false;
    // Colour table entries written; the pixel's index runs over all 2^bitCount.
    std::size_t paletteEntries = 0;
    // The colours above 8 bits when given, else a pattern of steps.
    std::function<std::uint32_t(std::int32_t, std::int32_t)> paint = {};

    std::uint32_t PaletteColor(std::size_t i) const
    {
        return static_cast<std::uint32_t>((i * 37 + 20) % 256 << 16 | (i * 91 + 7) % 256 << 8 | (255 - i * 53 % 256));
    }
    std::uint32_t Index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::uint32_t>(x * 3 + y * 5) % (1u << bitCount);
    }
    std::uint32_t Color(std::int32_t x, std::int32_t y) const
    {
        if (bitCount <= 8)
            return Index(x, y) < paletteEntries ? PaletteColor(Index(x, y)) : 0;
        if (paint)
            return paint(x, y);
        return static_cast<std::uint32_t>(x * 50 << 16 | y * 90 << 8 | (x * y * 13 + 1));
    }

    std::string Info() const
    {
        std::vector<std::uint32_t> palette;
        for (std::size_t i = 0; i < paletteEntries; ++i)
            palette.push_back(PaletteColor(i));
        const auto colorsUsed = static_cast<std::uint32_t>(bitCount <= 8 ? paletteEntries : 0);
        return InfoHeader(width, topDown ? -height : height, bitCount, BI_RGB, colorsUsed, palette);
    }

    std::string Bits() const
    {
        const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
        std::string bits;
        for (std::int32_t r = 0; r < height; ++r) {
            const std::int32_t y = topDown ? r : height - 1 - r;
            std::string row(stride, '\0');
            for (std::int32_t x = 0; x < width; ++x) {
                if (bitCount <= 8) {
                    const std::uint32_t i = Index(x, y);
                    const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                    row[bit / 8] = static_cast<char>(row[bit / 8] | i << (8 - bitCount - bit % 8));
                } else {
                    const std::uint32_t c = Color(x, y);
                    const std::size_t at = static_cast<std::size_t>(x) * (bitCount / 8);
                    row[at] = static_cast<char>(c & 0xFF);
                    row[at + 1] = static_cast<char>((c >> 8) & 0xFF);
                    row[at + 2] = static_cast<char>((c >> 16) & 0xFF);
                }
            }
            bits += row;
        }
        return bits;
    }

    Rec Record(std::int32_t xd = 100, std::int32_t yd = 100) const
    {
        return StretchDIBitsRecord(xd, yd, width * 10, height * 10, width, height, Info(), Bits());
    }
};

// A PPM (P6) file's size and pixels.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::string pixels;

    explicit Pixmap(const std::string& file)
    {
        std::istringstream in(file);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        EXPECT_EQ(magic, "P6");
        pixels = file.substr(file.size() - static_cast<std::size_t>(width) * height * 3);
    }
    std::uint32_t At(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[at])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[at + 1])) << 8 |
               static_cast<unsigned char>(pixels[at + 2]);
    }
};

// The lines of "pdfimages -list" after its two heading lines, each split at blanks.
std::vector<std::vector<std::string>> ImageList(const std::string& pdf)
{
    const test_support::ToolResult r = test_support::runTool({"pdfimages", "-list", pdf});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(r.out);
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i < 2)
            continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;)
            row.push_back(w);
        rows.push_back(row);
    }
    return rows;
}

// A row of "pdfimages -list": width, height, colour and encoding columns.
void ExpectListed(const std::vector<std::string>& row, const std::string& width, const std::string& height,
                  const std::string& color, const std::string& encoding)
{
    ASSERT_GT(row.size(), 8u);
    EXPECT_EQ(row[3], width);
    EXPECT_EQ(row[4], height);
    EXPECT_EQ(row[5], color);
    EXPECT_EQ(row[8], encoding);
}

// Poppler's rendering of the page at 72 dpi, one pixel a point, into the folder.
Pixmap Rendering(const std::string& pdf, int page, const std::filesystem::path& folder)
{
    const std::string prefix = (folder / ("page" + std::to_string(page))).string();
    const test_support::ToolResult r = test_support::runTool(
        {"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile", pdf, prefix});
    EXPECT_EQ(r.status, 0) << r.err;
    return Pixmap(test_support::readBytes(prefix + ".ppm"));
}

void ExpectQpdfCheck(const std::string& pdf)
{
    const test_support::ToolResult r = test_support::runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The metafile rendered on one page of a saved, uncompressed PDF in a folder of its own;
// prepare sets the document up on its page before.
class Saved {
public:
    explicit Saved(const std::vector<Rec>& recs, const std::function<void(TPdfDocument&)>& prepare = {})
    {
        TPdfDocument doc;
        doc.SetScreenLogPixels(72);
        doc.SetCompressionMethod(cmNone);
        TPdfPage& page = doc.AddPage();
        if (prepare)
            prepare(doc);
        Metafile mf;
        mf.loadFromBytes(Emf(recs));
        RenderMetaFile(doc.Canvas(), mf);
        content_ = Written(page);
        std::ostringstream out;
        doc.SaveToStream(out);
        pdf_ = out.str();
        test_support::writeBytes(Pdf(), pdf_);
    }

    std::string Pdf() const { return (folder_.path() / "page.pdf").string(); }
    const std::string& Bytes() const { return pdf_; }
    const std::string& Content() const { return content_; }
    std::string Prefix() const { return (folder_.path() / "img").string(); }

    std::vector<std::vector<std::string>> ImageList() const { return qelpdf::ImageList(Pdf()); }

    // The first image as pdfimages writes it: PPM by default, the stored file with "-all".
    std::string ExtractFirst(bool all, const std::string& suffix) const
    {
        std::vector<std::string> argv = {"pdfimages", "-f", "1", "-l", "1"};
        if (all)
            argv.push_back("-all");
        argv.push_back(Pdf());
        argv.push_back(Prefix());
        const test_support::ToolResult r = test_support::runTool(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return test_support::readBytes(Prefix() + "-000." + suffix);
    }

    Pixmap Rendering() const { return qelpdf::Rendering(Pdf(), 1, folder_.path()); }

    void ExpectQpdfCheck() const { qelpdf::ExpectQpdfCheck(Pdf()); }

private:
    test_support::TempFolder folder_;
    std::string content_;
    std::string pdf_;
};

struct FormCase {
    const char* name;
    Source source;
};

class BitmapForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(BitmapForms, ExtractedImageHasTheSourcePixels)
{
    const Source& s = GetParam().source;
    const Saved saved({s.Record()});
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0][3], std::to_string(s.width));
    EXPECT_EQ(list[0][4], std::to_string(s.height));
    const Pixmap image(saved.ExtractFirst(false, "ppm"));
    ASSERT_EQ(image.width, s.width);
    ASSERT_EQ(image.height, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            EXPECT_EQ(image.At(x, y), s.Color(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BitmapForms,
    ::testing::Values(FormCase{"OneBitBottomUp", {5, 3, 1, false, 2}}, FormCase{"OneBitTopDown", {13, 3, 1, true, 2}},
                      FormCase{"OneBitOneEntryPaddedBlack", {5, 3, 1, false, 1}},
                      FormCase{"FourBitBottomUp", {5, 3, 4, false, 16}},
                      FormCase{"FourBitShortPalettePaddedBlack", {5, 3, 4, true, 3}},
                      FormCase{"EightBitTopDown", {5, 3, 8, true, 256}},
                      FormCase{"EightBitShortPalette", {7, 4, 8, false, 9}},
                      FormCase{"TwentyFourBitBottomUp", {5, 3, 24, false, 0}},
                      FormCase{"TwentyFourBitTopDown", {5, 3, 24, true, 0}},
                      FormCase{"ThirtyTwoBitBottomUp", {5, 3, 32, false, 0}},
                      FormCase{"ThirtyTwoBitTopDown", {3, 2, 32, true, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bitmap of 16 bits, of colour masks or run-length compressed (BMP format, MS-WMF 3.1.6)
// written byte by byte, and its pixels' colours from the top-left corner, row by row.
struct DecodedCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::string info;
    std::string bits;
    std::vector<std::uint32_t> colors;
};

std::string Words16(std::initializer_list<std::uint16_t> words)
{
    std::string s;
    for (const std::uint16_t w : words)
        Put16(s, w);
    return s;
}

std::string Words32(std::initializer_list<std::uint32_t> words)
{
    std::string s;
    for (const std::uint32_t w : words)
        Put32(s, w);
    return s;
}

constexpr std::uint32_t kRedPx = 0xFF0000;
constexpr std::uint32_t kGreenPx = 0x00FF00;
constexpr std::uint32_t kBluePx = 0x0000FF;
constexpr std::uint32_t kYellowPx = 0xFFFF00;
constexpr std::uint32_t kWhitePx = 0xFFFFFF;
const std::vector<std::uint32_t> kFourColours = {kRedPx, kGreenPx, kBluePx, kYellowPx};

class DecodedBitmaps : public ::testing::TestWithParam<DecodedCase> {};

// The image that pdfimages extracts and the page that pdftoppm renders (10 points a pixel
// from (100, 100)) show the bitmap's colours.
TEST_P(DecodedBitmaps, ShowTheirColours)
{
    const DecodedCase& c = GetParam();
    const Saved saved({StretchDIBitsRecord(100, 100, c.width * 10, c.height * 10, c.width, c.height, c.info, c.bits)});
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 1u) << saved.Content();
    ExpectListed(list[0], std::to_string(c.width), std::to_string(c.height), "rgb", "image");
    const Pixmap image(saved.ExtractFirst(false, "ppm"));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    const Pixmap page = saved.Rendering();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t color = c.colors[static_cast<std::size_t>(y * c.width + x)];
            EXPECT_EQ(image.At(x, y), color) << x << "," << y;
            EXPECT_EQ(page.At(105 + 10 * x, 105 + 10 * y), color) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DecodedBitmaps,
    ::testing::Values(
        // 5-5-5 rows from the bottom, each of three pixels padded to 8 bytes.
        DecodedCase{"SixteenBitsBottomUp", 3, 2, InfoHeader(3, 2, 16, BI_RGB, 0, {}),
                    Words16({0x7FFF, 0x0000, 0x7C1F, 0}) + Words16({0x7C00, 0x03E0, 0x001F, 0}),
                    {kRedPx, kGreenPx, kBluePx, kWhitePx, 0x000000, 0xFF00FF}},
        // 5-6-5 masks after the header, rows from the top.
        DecodedCase{"FiveSixFiveTopDown", 3, 2, InfoHeader(3, -2, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}),
                    Words16({0xF800, 0x07E0, 0x001F, 0}) + Words16({0xFFFF, 0x0000, 0xFFE0, 0}),
                    {kRedPx, kGreenPx, kBluePx, kWhitePx, 0x000000, kYellowPx}},
        // 32 bits with red in the low byte and blue in the third.
        DecodedCase{"ThirtyTwoBitMasks", 2, 2, InfoHeader(2, 2, 32, BI_BITFIELDS, 0, {0x0000FF, 0x00FF00, 0xFF0000}),
                    Words32({0xFF0000, 0x00FFFF}) + Words32({0x0000FF, 0x00FF00}),
                    {kRedPx, kGreenPx, kBluePx, kYellowPx}},
        // Runs, an absolute run of three padded to 16 bits, ends of line and the end of the
        // bitmap; the bottom row first.
        DecodedCase{"RunLengthEightBits", 4, 3, InfoHeader(4, 3, 8, BI_RLE8, 4, kFourColours),
                    std::string("\x04\x00\x00\x00"
                                "\x00\x03\x01\x02\x03\x00\x01\x01\x00\x00"
                                "\x02\x02\x02\x03\x00\x01",
                                20),
                    {kBluePx, kBluePx, kYellowPx, kYellowPx, kGreenPx, kBluePx, kYellowPx, kGreenPx, kRedPx, kRedPx,
                     kRedPx, kRedPx}},
        // Two indices a byte, alternating in a run; an absolute run of three in two bytes.
        DecodedCase{"RunLengthFourBits", 4, 2, InfoHeader(4, 2, 4, BI_RLE4, 4, kFourColours),
                    std::string("\x04\x12\x00\x00"
                                "\x00\x03\x32\x10\x01\x00\x00\x01",
                                12),
                    {kYellowPx, kBluePx, kGreenPx, kRedPx, kGreenPx, kBluePx, kGreenPx, kBluePx}}),
    [](const auto& info) { return std::string(info.param.name); });

// EMR_STRETCHBLT (MS-EMF 2.3.1.6) of the source rectangle src, its extent scaled by the
// source transform's factor (eM11 = eM22), into dest, SRCCOPY.
Rec StretchBltArea(const Area& dest, const Area& src, float scale, const std::string& info, const std::string& bits)
{
    const auto cbBmi = static_cast<std::int64_t>(info.size());
    const auto cbBits = static_cast<std::int64_t>(bits.size());
    const std::int64_t f = Float(scale);
    Rec r = R(EMR_STRETCHBLT,
              {0, 0, 0, 0, dest.x,         dest.y, dest.width, dest.height, SRCCOPY, src.x,     src.y,     f, 0, 0,
               f, 0, 0, 0, DIB_RGB_COLORS, 108,    cbBmi,      108 + cbBmi, cbBits,  src.width, src.height});
    r.body += info + bits;
    r.body.resize((r.body.size() + 3) / 4 * 4, '\0');
    return r;
}

constexpr std::uint32_t kBlackPx = 0x000000;

// A bitmap of four columns: red, green, blue and yellow.
const Source kFourColumns{
    4, 2, 24, false, 0, [](std::int32_t x, std::int32_t) { return kFourColours[static_cast<std::size_t>(x)]; }};
const Source kOneRedPixel{1, 1, 24, false, 0, [](std::int32_t, std::int32_t) { return kRedPx; }};

struct SourceAreaCase {
    const char* name;
    Source source;
    Rec record;
    // Points of the page (72 dpi) and the colour GDI leaves there: the source's pixels where
    // the source rectangle covers the bitmap, black where it lies outside.
    std::vector<std::array<std::uint32_t, 3>> colours;
};

void PrintTo(const SourceAreaCase& row, std::ostream* out)
{
    *out << row.name;
}

class SourceAreas : public ::testing::TestWithParam<SourceAreaCase> {};

// However large the source rectangle, the images hold no more pixels than the bitmap: the
// destination's part outside the bitmap is a scaled black pixel, a pixel that the stretch
// repeats is there once.
TEST_P(SourceAreas, ImagesHoldNoMorePixelsThanTheBitmap)
{
    const SourceAreaCase& c = GetParam();
    const Saved saved({c.record});
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_FALSE(list.empty());
    for (const auto& row : list) {
        ASSERT_GT(row.size(), 4u);
        EXPECT_LE(std::stoi(row[3]), c.source.width) << saved.Content();
        EXPECT_LE(std::stoi(row[4]), c.source.height) << saved.Content();
    }
    const Pixmap page = saved.Rendering();
    for (const auto& [x, y, colour] : c.colours)
        EXPECT_EQ(page.At(static_cast<int>(x), static_cast<int>(y)), colour) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Records, SourceAreas,
    ::testing::Values(
        // 2^24 pixels of source of a bitmap of one: its pixel is the bottom-left 1/4096th.
        SourceAreaCase{
            "HugeExtentOfOnePixel",
            kOneRedPixel,
            StretchDIBitsArea({100, 100, 200, 200}, {0, 0, 4096, 4096}, kOneRedPixel.Info(), kOneRedPixel.Bits()),
            {{150, 150, kBlackPx}, {295, 105, kBlackPx}, {200, 200, kBlackPx}}},
        // The source transform shrinks 4096 × 4096 to the one pixel: stretched over all.
        SourceAreaCase{"OnePixelStretchedByTheSourceTransform",
                       kOneRedPixel,
                       StretchBltArea({100, 100, 200, 200}, {0, 0, 4096, 4096}, 1.0f / 4096, kOneRedPixel.Info(),
                                      kOneRedPixel.Bits()),
                       {{105, 105, kRedPx}, {295, 295, kRedPx}, {200, 200, kRedPx}}},
        // Two of four columns, each 20 points wide.
        SourceAreaCase{"MiddleColumns",
                       kFourColumns,
                       StretchDIBitsArea({100, 100, 40, 20}, {1, 0, 2, 2}, kFourColumns.Info(), kFourColumns.Bits()),
                       {{105, 110, kGreenPx}, {135, 110, kBluePx}}},
        // The last column and three columns beyond the bitmap's right edge.
        SourceAreaCase{"PartlyOutside",
                       kFourColumns,
                       StretchDIBitsArea({100, 100, 40, 20}, {3, 0, 4, 2}, kFourColumns.Info(), kFourColumns.Bits()),
                       {{105, 110, kYellowPx}, {115, 110, kBlackPx}, {135, 110, kBlackPx}}},
        // The source transform halves the extent (8 × 4 to -4 × -2) and mirrors it: the four
        // columns from the right, each twice.
        SourceAreaCase{
            "MirroredAndStretched",
            kFourColumns,
            StretchBltArea({100, 100, 80, 20}, {4, 2, 8, 4}, -0.5f, kFourColumns.Info(), kFourColumns.Bits()),
            {{105, 110, kYellowPx},
             {115, 110, kYellowPx},
             {125, 110, kBluePx},
             {135, 110, kBluePx},
             {145, 110, kGreenPx},
             {165, 110, kRedPx},
             {175, 110, kRedPx}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfImage, BitmapDrawnTwiceIsOneImageObject)
{
    const Source a{5, 3, 24, false, 0};
    const Source b{5, 3, 8, false, 256};
    const Saved saved({a.Record(100, 100), a.Record(300, 100), b.Record(100, 300)});
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 3u);
    // Column 11 is the object number.
    EXPECT_EQ(list[0][10], list[1][10]);
    EXPECT_NE(list[0][10], list[2][10]);
    EXPECT_NE(saved.Content().find("/QelImg0 Do"), saved.Content().rfind("/QelImg0 Do"));
    EXPECT_NE(saved.Content().find("/QelImg1 Do"), std::string::npos);
}

TEST(PdfImage, ReuseWithoutHashOffWhenForced)
{
    const Source a{5, 3, 24, false, 0};
    TPdfDocument doc;
    doc.AddPage();
    doc.SetForceNoBitmapReuse(true);
    const std::string info = a.Info();
    const std::string bits = a.Bits();
    const Bitmap bitmap = transferDib(*readDib(info, bits, DIB_RGB_COLORS, false), 0, 0, 5, 3, 5, 3)->bitmap;
    EXPECT_EQ(doc.CreateOrGetImage(bitmap, nullptr, nullptr), "QelImg0");
    EXPECT_EQ(doc.CreateOrGetImage(bitmap, nullptr, nullptr), "QelImg1");
}

// Two bitmaps of one size whose hash is taken to be equal still give two images: the stored
// bytes decide.
TEST(PdfImage, EqualHashWithOtherBytesIsNotReused)
{
    TPdfDocument doc;
    doc.AddPage();
    const Source a{5, 3, 24, false, 0};
    const std::string info = a.Info();
    const std::string bits = a.Bits();
    const Bitmap bitmap = transferDib(*readDib(info, bits, DIB_RGB_COLORS, false), 0, 0, 5, 3, 5, 3)->bitmap;
    const std::string name = doc.CreateOrGetImage(bitmap, nullptr, nullptr);
    const TPdfImageHash hash = ImageReuseHash(bitmap);
    Bitmap other = bitmap;
    other.pixels[0] = static_cast<char>(other.pixels[0] ^ 1);
    EXPECT_EQ(doc.GetXObjectImageName(hash, 5, 3, ImageReuseBytes(bitmap)), name);
    EXPECT_EQ(doc.GetXObjectImageName(hash, 5, 3, ImageReuseBytes(other)), "");
    EXPECT_EQ(doc.GetXObjectImageName(hash, 5, 4, ImageReuseBytes(bitmap)), "");
    Bitmap transparent = bitmap;
    transparent.transparentColor = 0xFF0000;
    EXPECT_EQ(ImageReuseHash(transparent), hash);
    EXPECT_NE(doc.CreateOrGetImage(transparent, nullptr, nullptr), name);
}

// The CRC-32C check value of the CRC catalogue, and a hash of one block from the start words.
TEST(PdfImage, ReuseHashIsCrc32C)
{
    EXPECT_EQ(Crc32C(0, "123456789"), 0xE3069283u);
    const TPdfImageHash h = HashImageBytes(kImageHashStart, "123456789");
    EXPECT_EQ(h[0], 0xE3069283u);
    EXPECT_EQ(h[1], Crc32C(0x5376F6B9, "123456789"));
    EXPECT_EQ(h[2], 0x932688C1u + 0xE3069283u);
    EXPECT_EQ(h[3], 0xBA0A537Du + h[1]);
}

TEST(PdfImage, IndexedPaletteStringIs1794Bytes)
{
    const Source s{5, 3, 1, false, 2};
    const Saved saved({s.Record()});
    const std::size_t start = saved.Bytes().find("/Indexed/DeviceRGB 255 <");
    ASSERT_NE(start, std::string::npos);
    const std::size_t open = saved.Bytes().find('<', start);
    const std::size_t close = saved.Bytes().find('>', open);
    EXPECT_EQ(close - open + 1, 1794u);
}

// A two-colour bitmap drawn into an encrypted file, straight or through a metafile's 1-bit
// DIB: the lookup of its indexed colour space is a string of the image object, which readers
// decrypt with that object's key (PDF reference 7.6.2), so they show the plain file's colours.
struct EncryptedImageCase {
    const char* name;
    TPdfEncryptionLevel level;
    bool fromMetafile;
};

void PrintTo(const EncryptedImageCase& row, std::ostream* out)
{
    *out << row.name;
}

class EncryptedTwoColourImage : public ::testing::TestWithParam<EncryptedImageCase> {
protected:
    // Two palette colours that are neither black nor white, drawn 10 units a pixel at
    // (100, 100).
    static inline const Source kSource{8, 4, 1, false, 2};

    // The bitmap on an A4 page at 72 units per inch, saved into the folder.
    std::string Save(const std::string& name, std::unique_ptr<TPdfEncryption> encryption) const
    {
        TPdfDocument doc(0, false, std::move(encryption));
        doc.SetScreenLogPixels(72);
        doc.AddPage();
        if (GetParam().fromMetafile) {
            Metafile mf;
            mf.loadFromBytes(Emf({kSource.Record()}));
            RenderMetaFile(doc.Canvas(), mf);
        } else {
            const std::string info = kSource.Info();
            const std::string bits = kSource.Bits();
            const Bitmap bitmap = transferDib(*readDib(info, bits, DIB_RGB_COLORS, false), 0, 0, kSource.width,
                                              kSource.height, kSource.width, kSource.height)
                                      ->bitmap;
            const TPdfBox at{100, static_cast<float>(kH - 100 - 10 * kSource.height),
                             static_cast<float>(10 * kSource.width), static_cast<float>(10 * kSource.height)};
            doc.CreateOrGetImage(bitmap, &at, nullptr);
        }
        const std::string file = (folder_.path() / name).string();
        EXPECT_TRUE(doc.SaveToFile(file));
        return file;
    }

    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }

    // Runs the tool with its options, the password option and the password when one is
    // given, then the rest.
    static void Run(std::vector<std::string> argv, const char* passwordOption, const std::string& password,
                    const std::vector<std::string>& rest)
    {
        if (!password.empty())
            argv.insert(argv.end(), {passwordOption, password});
        argv.insert(argv.end(), rest.begin(), rest.end());
        const test_support::ToolResult r = test_support::runTool(argv);
        EXPECT_EQ(r.status, 0) << r.err;
    }

    // The file's first image as pdfimages extracts it (PPM).
    Pixmap Extracted(const std::string& pdf, const std::string& password) const
    {
        Run({"pdfimages"}, "-upw", password, {pdf, Path("img")});
        return Pixmap(test_support::readBytes(Path("img-000.ppm")));
    }

    // The page at 72 dpi as poppler and as mupdf draw it.
    std::string Poppler(const std::string& pdf, const std::string& password) const
    {
        Run({"pdftoppm", "-r", "72", "-singlefile"}, "-upw", password, {pdf, Path("poppler")});
        return test_support::readBytes(Path("poppler.ppm"));
    }
    std::string Mupdf(const std::string& pdf, const std::string& password) const
    {
        Run({"mutool", "draw", "-q", "-r", "72", "-o", Path("mupdf.ppm")}, "-p", password, {pdf, "1"});
        return test_support::readBytes(Path("mupdf.ppm"));
    }

    void ExpectSourceColours(const Pixmap& image) const
    {
        ASSERT_EQ(image.width, kSource.width);
        ASSERT_EQ(image.height, kSource.height);
        for (int y = 0; y < kSource.height; ++y)
            for (int x = 0; x < kSource.width; ++x)
                EXPECT_EQ(image.At(x, y), kSource.Color(x, y)) << x << "," << y;
    }

    test_support::TempFolder folder_;
};

TEST_P(EncryptedTwoColourImage, DecryptsToTheColoursOfThePlainFile)
{
    const std::string plain = Save("plain.pdf", nullptr);
    const std::string encrypted =
        Save("encrypted.pdf", TPdfEncryption::New(GetParam().level, u"uzivatel", u"vlastnik", {epPrinting}));

    const test_support::ToolResult check = test_support::runTool({"qpdf", "--check", "--password=uzivatel", encrypted});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const test_support::ToolResult shown =
        test_support::runTool({"qpdf", "--show-encryption", "--password=uzivatel", encrypted});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(GetParam().level == elRC4_40 ? "R = 2" : "R = 3"), std::string::npos) << shown.out;
    const std::string decrypted = Path("decrypted.pdf");
    const test_support::ToolResult decrypt =
        test_support::runTool({"qpdf", "--decrypt", "--password=vlastnik", encrypted, decrypted});
    ASSERT_EQ(decrypt.status, 0) << decrypt.err;
    ExpectQpdfCheck(decrypted);

    const auto list = ImageList(plain);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0][5], "index");
    ExpectSourceColours(Extracted(plain, ""));
    ExpectSourceColours(Extracted(encrypted, "uzivatel"));
    ExpectSourceColours(Extracted(decrypted, ""));

    // The image lies at x 100 to 180, 100 to 140 from the top.
    const std::string page = Poppler(plain, "");
    const Pixmap pixels(page);
    EXPECT_EQ(pixels.At(105, 105), kSource.Color(0, 0));
    EXPECT_EQ(pixels.At(175, 135), kSource.Color(kSource.width - 1, kSource.height - 1));
    EXPECT_TRUE(Poppler(encrypted, "uzivatel") == page) << "poppler draws the encrypted page otherwise";
    const std::string mupdf = Mupdf(plain, "");
    EXPECT_EQ(Pixmap(mupdf).At(105, 105), kSource.Color(0, 0));
    EXPECT_TRUE(Mupdf(encrypted, "uzivatel") == mupdf) << "mupdf draws the encrypted page otherwise";
}

INSTANTIATE_TEST_SUITE_P(Levels, EncryptedTwoColourImage,
                         ::testing::Values(EncryptedImageCase{"Rc4_40Bitmap", elRC4_40, false},
                                           EncryptedImageCase{"Rc4_128Bitmap", elRC4_128, false},
                                           EncryptedImageCase{"Rc4_40MetafileDib", elRC4_40, true},
                                           EncryptedImageCase{"Rc4_128MetafileDib", elRC4_128, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// EMR_TRANSPARENTBLT (MS-EMF 2.3.1.8) of the whole source into 10 units a pixel at (100, 100).
Rec TransparentBltRecord(const Source& s, std::uint32_t transparent)
{
    const std::string info = s.Info();
    const std::string bits = s.Bits();
    Rec r = R(EMR_TRANSPARENTBLT, {0, 0, 0, 0, 100, 100, s.width * 10, s.height * 10, transparent, 0, 0, Float(1), 0,
                                   0, Float(1), 0, 0, 0, DIB_RGB_COLORS, 108, static_cast<std::int64_t>(info.size()),
                                   108 + static_cast<std::int64_t>(info.size()),
                                   static_cast<std::int64_t>(bits.size()), s.width, s.height});
    r.body += info + bits;
    return r;
}

TEST(PdfImage, TransparentBltGetsColourKeyMask)
{
    // Transparent colour red (COLORREF 0x0000FF).
    const Saved saved({TransparentBltRecord({5, 3, 24, false, 0}, kRedRef)});
    saved.ExpectQpdfCheck();
    EXPECT_NE(saved.Bytes().find("/Mask[255 255 0 0 0 0]"), std::string::npos);
}

// COLOR_HIGHLIGHT (13), whose Windows default is RGB(0, 120, 215), in the left column of a
// red bitmap drawn over a green square: as the transparent colour its pixels show the green.
constexpr std::uint32_t kHighlight = 0x0078D7;

const Source kHighlightColumn{4, 2, 24, false, 0,
                              [](std::int32_t x, std::int32_t) { return x == 0 ? kHighlight : 0xFF0000u; }};

std::vector<Rec> OverGreen(const Rec& blt)
{
    return {R(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x00FF00, 0}), R(EMR_SELECTOBJECT, {1}), R(EMR_SELECTOBJECT, {NULL_PEN}),
            R(EMR_RECTANGLE, {90, 90, 150, 130}), blt};
}

TEST(PdfImage, TransparentBltWithSystemColourLeavesItsPixelsUnpainted)
{
    struct Case {
        std::uint32_t transparent;
        std::uint32_t leftColumn;
    };
    // The system colour by its index with the high bit set; a COLORREF of another colour as
    // the counter-check.
    for (const Case c : {Case{0x8000000D, 0x00FF00}, Case{0x00FFFFFF, kHighlight}}) {
        const Saved saved(OverGreen(TransparentBltRecord(kHighlightColumn, c.transparent)));
        saved.ExpectQpdfCheck();
        const Pixmap page = saved.Rendering();
        for (const int y : {105, 115}) {
            EXPECT_EQ(page.At(105, y), c.leftColumn) << std::hex << c.transparent;
            EXPECT_EQ(page.At(115, y), 0xFF0000u) << std::hex << c.transparent;
            EXPECT_EQ(page.At(135, y), 0xFF0000u) << std::hex << c.transparent;
        }
    }
}

// The metafile with a description (UTF-16LE, two closing zeros) right after the 88 bytes of
// its header record, which then has no header extension (MS-EMF 2.3.4.2): its bytes 100 to
// 107 are the description's " ře" and "ez", no size in micrometres.
std::string WithDescription(std::string emf)
{
    std::string text;
    for (const char16_t c : std::u16string_view(u"Výkres řez A-A\0\0", 16))
        Put16(text, static_cast<std::uint16_t>(c));
    emf.insert(88, text);
    const auto set = [&emf](std::size_t at, std::size_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            emf[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    set(4, 88 + text.size());
    set(48, emf.size());
    set(60, 16);
    set(64, 88);
    return emf;
}

// A red square from (30, 30) past the picture's far corner.
const std::vector<Rec> kRedCorner = {R(EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}), R(EMR_SELECTOBJECT, {1}),
                                     R(EMR_SELECTOBJECT, {NULL_PEN}), R(EMR_RECTANGLE, {30, 30, 100, 100})};

// A picture of 55 x 54 mm at one pixel a millimetre with a description is a form of 55 x 54
// units: drawn at (50, 300), its unit (x, y) is the pixel (50 + x, 488 + y), and the square
// shows up to the picture's edges.
TEST(PdfImage, FormOfAMetafileWithADescriptionHasThePictureSize)
{
    EmfHeader header;
    header.frameRight = 5500;
    header.frameBottom = 5400;
    Metafile mf;
    mf.loadFromBytes(WithDescription(Emf(kRedCorner, 4, header)));
    EXPECT_EQ(mf.width(), 55);
    EXPECT_EQ(mf.height(), 54);
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "form.pdf").string();
    {
        TPdfDocumentGDI doc(false, 0, false, nullptr, [] { return std::optional<PrinterResolution>(); });
        doc.SetCompressionMethod(cmNone);
        doc.AddXObject("Frm", std::make_unique<TPdfForm>(doc, mf));
        doc.AddPage();
        doc.Canvas().DrawXObject(50, 300, 1, 1, "Frm");
        ASSERT_TRUE(doc.SaveToFile(pdf));
    }
    ExpectQpdfCheck(pdf);
    EXPECT_NE(test_support::readBytes(pdf).find("/BBox[0 0 55 54]"), std::string::npos);
    const Pixmap p = Rendering(pdf, 1, folder.path());
    EXPECT_EQ(p.At(85, 523), 0xFF0000u);
    EXPECT_EQ(p.At(103, 540), 0xFF0000u);
    EXPECT_EQ(p.At(75, 523), 0xFFFFFFu);
    EXPECT_EQ(p.At(108, 523), 0xFFFFFFu);
    EXPECT_EQ(p.At(85, 545), 0xFFFFFFu);
}

// The same header with its frame from (100, 100) mm: logical (100, 100) is the page's corner.
TEST(PdfImage, FrameOriginOfAMetafileWithADescription)
{
    EmfHeader header;
    header.frameLeft = 10000;
    header.frameTop = 10000;
    TPdfDocument doc;
    doc.SetScreenLogPixels(72);
    doc.SetCompressionMethod(cmNone);
    doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(WithDescription(Emf({R(EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}), R(EMR_SELECTOBJECT, {1}),
                                          R(EMR_SELECTOBJECT, {NULL_PEN}), R(EMR_RECTANGLE, {100, 100, 200, 200})},
                                         4, header)));
    RenderMetaFile(doc.Canvas(), mf);
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "page.pdf").string();
    std::ostringstream out;
    doc.SaveToStream(out);
    test_support::writeBytes(pdf, out.str());
    ExpectQpdfCheck(pdf);
    const Pixmap p = Rendering(pdf, 1, folder.path());
    EXPECT_EQ(p.At(3, 3), 0xFF0000u);
    EXPECT_EQ(p.At(95, 95), 0xFF0000u);
    EXPECT_EQ(p.At(105, 50), 0xFFFFFFu);
    EXPECT_EQ(p.At(50, 105), 0xFFFFFFu);
}

// A metafile of 200 x 100 units holding a 5 x 3 bitmap at (20, 10), 10 units a pixel, as a
// form drawn at (50, 300) on two pages.
TEST(PdfImage, BitmapInAFormIsOneImageOnEveryPage)
{
    const Source s{5, 3, 24, false, 0};
    EmfHeader header;
    header.frameRight = 200 * 100;
    header.frameBottom = 100 * 100;
    Metafile mf;
    mf.loadFromBytes(Emf({s.Record(20, 10)}, 4, header));
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "form.pdf").string();
    {
        TPdfDocumentGDI doc(false, 0, false, nullptr, [] { return std::optional<PrinterResolution>(); });
        doc.SetCompressionMethod(cmNone);
        doc.AddXObject("Frm", std::make_unique<TPdfForm>(doc, mf));
        for (int i = 0; i < 2; ++i) {
            doc.AddPage();
            doc.Canvas().DrawXObject(50, 300, 1, 1, "Frm");
        }
        ASSERT_TRUE(doc.SaveToFile(pdf));
    }
    ExpectQpdfCheck(pdf);
    const auto list = ImageList(pdf);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0][0], "1");
    EXPECT_EQ(list[1][0], "2");
    EXPECT_EQ(list[0][10], list[1][10]);
    // Form unit (x, y) is the pixel (50 + x, 442 + y) of the A4 page at 72 dpi.
    for (int page = 1; page <= 2; ++page) {
        const Pixmap p = Rendering(pdf, page, folder.path());
        ASSERT_EQ(p.width, kW);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                EXPECT_EQ(p.At(75 + 10 * x, 457 + 10 * y), s.Color(x, y)) << page << ": " << x << "," << y;
        EXPECT_EQ(p.At(67, 460), 0xFFFFFFu) << page;
        EXPECT_EQ(p.At(75, 448), 0xFFFFFFu) << page;
    }
}

// Records that do not hold what they claim draw nothing and the page goes on: the red
// rectangle after them is drawn.
struct BadRecord {
    const char* name;
    std::function<Rec()> make;
};

Rec Patched(Rec r, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        r.body[at - 8 + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return r;
}

const Source kGood{5, 3, 8, false, 256};

Rec WithInfo(std::int32_t w, std::int32_t h, std::uint16_t bitCount, std::uint32_t compression, std::size_t bits)
{
    return StretchDIBitsRecord(0, 0, 50, 30, w, h, InfoHeader(w, h, bitCount, compression, 0, {}), std::string(bits, 'x'));
}

class BadBitmapRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadBitmapRecords, AreSkipped)
{
    const Saved saved({GetParam().make(), R(EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}), R(EMR_SELECTOBJECT, {1}),
                       R(EMR_SELECTOBJECT, {NULL_PEN}), R(EMR_RECTANGLE, {200, 200, 300, 300})});
    EXPECT_EQ(saved.Content().find(" Do"), std::string::npos) << saved.Content();
    EXPECT_NE(saved.Content().find("1 0 0 rg"), std::string::npos) << saved.Content();
    saved.ExpectQpdfCheck();
}

// Offsets in the record of EMR_STRETCHDIBITS: 48 offBmiSrc, 52 cbBmiSrc, 56 offBitsSrc,
// 60 cbBitsSrc, 64 UsageSrc, 40 cxSrc, 44 cySrc; the header at 80: 84 biWidth, 88 biHeight,
// 92 biPlanes.
INSTANTIATE_TEST_SUITE_P(
    Table, BadBitmapRecords,
    ::testing::Values(
        BadRecord{"BitsPastRecordEnd", [] { return Patched(kGood.Record(), 60, 100000); }},
        BadRecord{"BitsOffsetPastEnd", [] { return Patched(kGood.Record(), 56, 0xFFFFFFF0); }},
        BadRecord{"HeaderSizeWraps", [] { return Patched(kGood.Record(), 52, 0xFFFFFFFF); }},
        BadRecord{"HeaderOffsetPastEnd", [] { return Patched(kGood.Record(), 48, 4000); }},
        BadRecord{"HeaderShorterThanInfoHeader", [] { return Patched(kGood.Record(), 52, 12); }},
        BadRecord{"BitsShorterThanRows", [] { return Patched(kGood.Record(), 60, 8); }},
        BadRecord{"ZeroWidth", [] { return Patched(kGood.Record(), 84, 0); }},
        BadRecord{"NegativeWidth", [] { return Patched(kGood.Record(), 84, 0xFFFFFFFB); }},
        BadRecord{"ZeroHeight", [] { return Patched(kGood.Record(), 88, 0); }},
        BadRecord{"MostNegativeHeight", [] { return Patched(kGood.Record(), 88, 0x80000000); }},
        BadRecord{"TwoPlanes", [] { return Patched(kGood.Record(), 92, 0x00080002); }},
        BadRecord{"PaletteIndices", [] { return Patched(kGood.Record(), 64, 1); }},
        BadRecord{"ZeroSourceWidth", [] { return Patched(kGood.Record(), 40, 0); }},
        BadRecord{"HugeDestinationBitmap", [] { return Patched(Patched(kGood.Record(), 40, 100000), 44, 100000); }},
        BadRecord{"HeaderPastCap", [] { return WithInfo(8192, 8192, 1, BI_RGB, 64); }},
        BadRecord{"SevenBits", [] { return WithInfo(2, 2, 7, BI_RGB, 64); }},
        BadRecord{"RunLengthOfAnotherBitCount", [] { return WithInfo(2, 2, 16, BI_RLE8, 64); }},
        BadRecord{"RunLengthWithoutData", [] { return WithInfo(2, 2, 8, BI_RLE8, 0); }},
        BadRecord{"ColourMasksMissing", [] { return WithInfo(2, 2, 16, BI_BITFIELDS, 64); }},
        BadRecord{"ColourMaskNotOneRun", [] {
            return StretchDIBitsRecord(0, 0, 50, 30, 2, 2, InfoHeader(2, 2, 16, BI_BITFIELDS, 0, {0xF00F, 0x07E0, 0}),
                                       std::string(64, 'x'));
        }},
        BadRecord{"JpegNotAJpeg", [] { return WithInfo(2, 2, 0, BI_JPEG, 64); }},
        BadRecord{"RecordCutShort", [] {
            Rec r = kGood.Record();
            r.body.resize(60);
            return r;
        }},
        BadRecord{"BitBltHeaderPastEnd", [] {
            return R(EMR_BITBLT, {0, 0, 0, 0, 0, 0, 10, 10, SRCCOPY, 0, 0, Float(1), 0, 0, Float(1), 0, 0, 0, 0,
                                  100, 40, 140, 400});
        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfImage, BitBltPatCopyPaintsTheBrush)
{
    const Rec blt = R(EMR_BITBLT, {0, 0, 0, 0, 100, 100, 50, 50, PATCOPY, 0, 0, Float(1), 0, 0, Float(1), 0, 0, 0,
                                   0, 0, 0, 0, 0});
    const Saved red({R(EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}), R(EMR_SELECTOBJECT, {1}), blt});
    const Pixmap painted = red.Rendering();
    EXPECT_EQ(painted.At(120, 120), 0xFF0000u);
    EXPECT_EQ(painted.At(160, 120), 0xFFFFFFu);
    const Saved none({R(EMR_SELECTOBJECT, {NULL_BRUSH}), blt});
    EXPECT_EQ(none.Rendering().At(120, 120), 0xFFFFFFu);
}

// EMR_GRADIENTFILL (MS-EMF 2.3.5.12) with TriVertex entries (x, y, 16-bit red, green, blue,
// alpha) and its mesh of vertex indices.
Rec Gradient(std::uint32_t mode, const std::vector<std::array<std::int32_t, 5>>& vertices,
             const std::vector<std::uint32_t>& mesh, std::uint32_t entries)
{
    Rec r = R(EMR_GRADIENTFILL, {0, 0, 0, 0, static_cast<std::int64_t>(vertices.size()), entries, mode});
    for (const auto& v : vertices) {
        Put32(r.body, static_cast<std::uint32_t>(v[0]));
        Put32(r.body, static_cast<std::uint32_t>(v[1]));
        for (int c = 2; c < 5; ++c)
            Put16(r.body, static_cast<std::uint16_t>(v[c]));
        Put16(r.body, 0);
    }
    for (const std::uint32_t i : mesh)
        Put32(r.body, i);
    return r;
}

TEST(PdfImage, GradientFillsRenderTheirColours)
{
    const Rec rects = Gradient(GRADIENT_FILL_RECT_H,
                               {{100, 100, 0xFF00, 0, 0}, {200, 200, 0, 0, 0xFF00}, {300, 100, 0, 0, 0xFF00},
                                {400, 200, 0xFF00, 0, 0}},
                               {0, 1, 2, 3, 0, 9}, 3);
    const Rec triangle = Gradient(GRADIENT_FILL_TRIANGLE,
                                  {{100, 300, 0, 0xFF00, 0}, {300, 300, 0xFF00, 0, 0}, {100, 500, 0, 0, 0xFF00}},
                                  {0, 1, 2}, 1);
    const Saved saved({rects, triangle});
    const Pixmap page = saved.Rendering();
    // Each rectangle in its upper-left vertex's colour, up to its corners.
    EXPECT_EQ(page.At(102, 102), 0xFF0000u);
    EXPECT_EQ(page.At(197, 197), 0xFF0000u);
    EXPECT_EQ(page.At(302, 102), 0x0000FFu);
    EXPECT_EQ(page.At(397, 197), 0x0000FFu);
    EXPECT_EQ(page.At(250, 150), 0xFFFFFFu);
    // The triangle in its first vertex's colour, nothing beyond its long edge.
    EXPECT_EQ(page.At(105, 305), 0x00FF00u);
    EXPECT_EQ(page.At(105, 490), 0x00FF00u);
    EXPECT_EQ(page.At(290, 490), 0xFFFFFFu);
}

// JPEG files made by libjpeg-turbo's cjpeg (grey, colour) and by Pillow (CMYK, Adobe form).
struct JpegCase {
    const char* name;
    const char* color;  // pdfimages' colour column
};

std::string MakeJpeg(const std::string& kind, const std::filesystem::path& folder)
{
    const std::string out = (folder / "in.jpg").string();
    if (kind == "cmyk") {
        const test_support::ToolResult r = test_support::runTool(
            {"/usr/bin/python3", "-c",
             "import sys; from PIL import Image; Image.new('CMYK', (16, 8), (0, 255, 255, 0)).save(sys.argv[1])", out});
        EXPECT_EQ(r.status, 0) << r.err;
        return test_support::readBytes(out);
    }
    const bool gray = kind == "gray";
    std::string pnm = std::string(gray ? "P5" : "P6") + "\n16 8\n255\n";
    for (int i = 0; i < 16 * 8; ++i) {
        if (gray)
            pnm += static_cast<char>(200);
        else
            pnm += {static_cast<char>(255), '\0', '\0'};
    }
    const std::string in = (folder / "in.pnm").string();
    test_support::writeBytes(in, pnm);
    const test_support::ToolResult r = test_support::runTool({"cjpeg", "-quality", "95", "-outfile", out, in});
    EXPECT_EQ(r.status, 0) << r.err;
    return test_support::readBytes(out);
}

class JpegPictures : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegPictures, AreEmbeddedByteForByte)
{
    test_support::TempFolder folder;
    const std::string jpeg = MakeJpeg(GetParam().color, folder.path());
    ASSERT_FALSE(jpeg.empty());
    const Rec r = StretchDIBitsRecord(100, 100, 160, 80, 16, 8, InfoHeader(16, 8, 0, BI_JPEG, 0, {}), jpeg);
    const Saved saved({r, r});
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0][2], "image");
    ExpectListed(list[0], "16", "8", GetParam().color, "jpeg");
    EXPECT_EQ(list[0][10], list[1][10]);
    EXPECT_EQ(saved.ExtractFirst(true, "jpg"), jpeg);
    // Red all over, the CMYK one read through its inverted Adobe values.
    const Pixmap page = saved.Rendering();
    const std::uint32_t c = page.At(150, 140);
    if (std::string(GetParam().color) == "gray") {
        EXPECT_EQ(c >> 16, c & 0xFF);
    } else {
        EXPECT_GT(c >> 16, 200u) << std::hex << c;
        EXPECT_LT((c >> 8) & 0xFF, 60u) << std::hex << c;
        EXPECT_LT(c & 0xFF, 60u) << std::hex << c;
    }
}

TEST_P(JpegPictures, FileIsEmbeddedByteForByte)
{
    test_support::TempFolder folder;
    const std::string jpeg = MakeJpeg(GetParam().color, folder.path());
    ASSERT_FALSE(jpeg.empty());
    const std::string file = (folder.path() / "in.jpg").string();
    const Saved saved({}, [&file](TPdfDocument& doc) {
        doc.AddXObject("Pic", TPdfImage::CreateJpegDirectFromFile(doc, file));
        doc.Canvas().DrawXObject(100, 100, 160, 80, "Pic");
    });
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 1u);
    ExpectListed(list[0], "16", "8", GetParam().color, "jpeg");
    EXPECT_EQ(saved.ExtractFirst(true, "jpg"), jpeg);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegPictures,
                         ::testing::Values(JpegCase{"Gray", "gray"}, JpegCase{"Rgb", "rgb"}, JpegCase{"Cmyk", "cmyk"}),
                         [](const auto& info) { return std::string(info.param.name); });

// JPEG headers made by hand (T.81 B.2): SOI, segments, a frame header.
std::string Segment(std::uint8_t code, const std::string& payload)
{
    const auto length = static_cast<std::uint16_t>(payload.size() + 2);
    return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8), static_cast<char>(length)} +
           payload;
}

std::string Frame(std::uint8_t code, std::uint8_t precision, std::uint16_t height, std::uint16_t width,
                  std::uint8_t components)
{
    std::string p{static_cast<char>(precision), static_cast<char>(height >> 8), static_cast<char>(height),
                  static_cast<char>(width >> 8), static_cast<char>(width), static_cast<char>(components)};
    p.append(3u * components, '\x11');
    return Segment(code, p);
}

const std::string kSoi = "\xFF\xD8";

struct HeaderCase {
    const char* name;
    std::string data;
    bool read;
    std::int32_t width;
    std::int32_t height;
    int components;
    bool adobe;
};

class JpegHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JpegHeaders, ReadOrRefused)
{
    const HeaderCase& c = GetParam();
    const auto h = readJpegHeader(c.data);
    ASSERT_EQ(h.has_value(), c.read);
    if (!h)
        return;
    EXPECT_EQ(h->width, c.width);
    EXPECT_EQ(h->height, c.height);
    EXPECT_EQ(h->components, c.components);
    EXPECT_EQ(h->adobe, c.adobe);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegHeaders,
    ::testing::Values(
        HeaderCase{"Baseline", kSoi + Segment(0xE0, "JFIF\0\1\1") + Frame(0xC0, 8, 300, 200, 3), true, 200, 300, 3,
                   false},
        HeaderCase{"ProgressiveGray", kSoi + Frame(0xC2, 8, 1, 2, 1), true, 2, 1, 1, false},
        HeaderCase{"AdobeCmyk", kSoi + Segment(0xEE, "Adobe\0\x64\0\0\0\0\2") + Frame(0xC0, 8, 4, 5, 4), true, 5, 4, 4,
                   true},
        HeaderCase{"FillBytesBeforeMarker", kSoi + "\xFF\xFF" + Frame(0xC1, 8, 7, 9, 3), true, 9, 7, 3, false},
        HeaderCase{"NoSoi", "\xFF\xD9" + Frame(0xC0, 8, 1, 1, 3), false, 0, 0, 0, false},
        HeaderCase{"SegmentLengthZero", kSoi + std::string("\xFF\xE1\0\0", 4) + Frame(0xC0, 8, 1, 1, 3), false, 0, 0,
                   0, false},
        HeaderCase{"SegmentLengthOne", kSoi + std::string("\xFF\xE1\0\1", 4) + Frame(0xC0, 8, 1, 1, 3), false, 0, 0,
                   0, false},
        HeaderCase{"SegmentPastEnd", kSoi + std::string("\xFF\xE1\x7F\xFF", 4) + Frame(0xC0, 8, 1, 1, 3), false, 0,
                   0, 0, false},
        HeaderCase{"FrameCut", kSoi + Frame(0xC0, 8, 1, 1, 3).substr(0, 7), false, 0, 0, 0, false},
        HeaderCase{"TwoComponents", kSoi + Frame(0xC0, 8, 1, 1, 2), false, 0, 0, 0, false},
        HeaderCase{"TwelveBits", kSoi + Frame(0xC1, 12, 1, 1, 3), false, 0, 0, 0, false},
        HeaderCase{"ZeroHeight", kSoi + Frame(0xC0, 8, 0, 1, 3), false, 0, 0, 0, false},
        HeaderCase{"EndBeforeFrame", kSoi + "\xFF\xD9" + Frame(0xC0, 8, 1, 1, 3), false, 0, 0, 0, false},
        HeaderCase{"NoMarker", kSoi + "\x00\x01\x02\x03\x04\x05\x06\x07\x08", false, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A JPEG file that cannot be read fails as reading any file does; one whose frame header is
// not found gives an image without entries, which cannot be named.
struct JpegFileCase {
    const char* name;
    // The name of the file to read, made in the folder from a real JPEG.
    std::function<std::string(const std::filesystem::path&, const std::string&)> file;
    // The message, the file name in place of %s.
    const char* message;
};

// A file of the content in the folder.
std::string FileOf(const std::filesystem::path& folder, const std::string& content)
{
    const std::string file = (folder / "pic.jpg").string();
    test_support::writeBytes(file, content);
    return file;
}

class JpegFiles : public ::testing::TestWithParam<JpegFileCase> {};

TEST_P(JpegFiles, FailOrGiveAnImageThatCannotBeNamed)
{
    test_support::TempFolder folder;
    const std::string file = GetParam().file(folder.path(), MakeJpeg("rgb", folder.path()));
    TPdfDocument doc;
    doc.AddPage();
    std::string message;
    try {
        doc.AddXObject("Pic", TPdfImage::CreateJpegDirectFromFile(doc, file));
    } catch (const std::exception& e) {
        message = e.what();
    }
    std::string expected = GetParam().message;
    if (const std::size_t at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, file);
    EXPECT_EQ(message, expected);
    EXPECT_EQ(doc.GetXObject("Pic"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegFiles,
    ::testing::Values(
        JpegFileCase{"Missing", [](const auto& folder, const auto&) { return (folder / "none.jpg").string(); },
                     "Soubor %s nelze přečíst: soubor nebo složka neexistuje"},
        JpegFileCase{"Folder", [](const auto& folder, const auto&) { return folder.string(); },
                     "Soubor %s nelze přečíst: je to složka, ne soubor"},
        JpegFileCase{"NotAJpeg", [](const auto& folder, const auto&) { return FileOf(folder, "GIF89a not a JPEG"); },
                     "AddXObject: invalid TPdfImage Pic"},
        JpegFileCase{"CutBeforeTheFrame",
                     [](const auto& folder, const std::string& jpeg) { return FileOf(folder, jpeg.substr(0, 100)); },
                     "AddXObject: invalid TPdfImage Pic"},
        JpegFileCase{"Empty", [](const auto& folder, const auto&) { return FileOf(folder, ""); },
                     "AddXObject: invalid TPdfImage Pic"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bitmap of smooth colours, which JPEG keeps close.
const Source kSmooth{32, 16, 24, false, 0, [](std::int32_t x, std::int32_t y) {
                         return static_cast<std::uint32_t>(x * 8 << 16 | y * 16 << 8 | 160);
                     }};

// The quantization tables (DQT segments) of a JPEG file, in file order up to the scan.
std::string QuantizationTables(const std::string& jpeg)
{
    std::string tables;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto code = static_cast<unsigned char>(jpeg[at + 1]);
        const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8 |
                                   static_cast<unsigned char>(jpeg[at + 3]);
        if (code == 0xDA)
            break;
        if (code == 0xDB)
            tables += jpeg.substr(at, 2 + length);
        at += 2 + length;
    }
    return tables;
}

struct QualityCase {
    const char* name;
    int quality;
    // The largest difference of a channel decoded from the source's.
    int tolerance;
};

class ForcedJpeg : public ::testing::TestWithParam<QualityCase> {};

// The bitmap drawn twice is one DCT image whose quantization tables are those cjpeg gives
// at the quality, and whose pixels djpeg decodes close to the source's.
TEST_P(ForcedJpeg, BitmapIsOneDctImageOfTheQuality)
{
    const int quality = GetParam().quality;
    const Saved saved({kSmooth.Record(100, 100), kSmooth.Record(100, 300)},
                      [quality](TPdfDocument& doc) { doc.SetForceJPEGCompression(quality); });
    saved.ExpectQpdfCheck();
    const auto list = saved.ImageList();
    ASSERT_EQ(list.size(), 2u);
    ExpectListed(list[0], "32", "16", "rgb", "jpeg");
    EXPECT_EQ(list[0][10], list[1][10]);
    const std::string jpeg = saved.ExtractFirst(true, "jpg");

    const std::string decoded = saved.Prefix() + "-decoded.ppm";
    const auto djpeg = test_support::runTool({"djpeg", "-pnm", "-outfile", decoded, saved.Prefix() + "-000.jpg"});
    ASSERT_EQ(djpeg.status, 0) << djpeg.err;
    const Pixmap image(test_support::readBytes(decoded));
    ASSERT_EQ(image.width, kSmooth.width);
    ASSERT_EQ(image.height, kSmooth.height);
    int worst = 0;
    for (int y = 0; y < kSmooth.height; ++y)
        for (int x = 0; x < kSmooth.width; ++x)
            for (const int shift : {16, 8, 0}) {
                const int got = static_cast<int>((image.At(x, y) >> shift) & 0xFF);
                const int want = static_cast<int>((kSmooth.Color(x, y) >> shift) & 0xFF);
                worst = std::max(worst, std::abs(got - want));
            }
    EXPECT_LE(worst, GetParam().tolerance);

    std::string ppm = "P6\n32 16\n255\n";
    for (int y = 0; y < kSmooth.height; ++y)
        for (int x = 0; x < kSmooth.width; ++x) {
            const std::uint32_t c = kSmooth.Color(x, y);
            ppm += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
        }
    const std::string source = saved.Prefix() + "-source.ppm";
    const std::string reference = saved.Prefix() + "-reference.jpg";
    test_support::writeBytes(source, ppm);
    const auto cjpeg =
        test_support::runTool({"cjpeg", "-quality", std::to_string(quality), "-outfile", reference, source});
    ASSERT_EQ(cjpeg.status, 0) << cjpeg.err;
    const std::string tables = QuantizationTables(jpeg);
    EXPECT_FALSE(tables.empty());
    EXPECT_EQ(tables, QuantizationTables(test_support::readBytes(reference)));
}

INSTANTIATE_TEST_SUITE_P(Qualities, ForcedJpeg,
                         ::testing::Values(QualityCase{"Ninety", 90, 12}, QualityCase{"Thirty", 30, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bitmaps that forcing leaves as they are: one with a transparent colour, whose colour key
// JPEG's loss would break, and one wider than JPEG allows.
TEST(PdfImage, ForcedJpegKeepsWhatItCannotEncode)
{
    const Saved keyed({TransparentBltRecord({5, 3, 24, false, 0}, kRedRef)},
                      [](TPdfDocument& doc) { doc.SetForceJPEGCompression(80); });
    keyed.ExpectQpdfCheck();
    const auto keyedList = keyed.ImageList();
    ASSERT_EQ(keyedList.size(), 1u);
    EXPECT_EQ(keyedList[0][8], "image");
    EXPECT_NE(keyed.Bytes().find("/Mask[255 255 0 0 0 0]"), std::string::npos);

    const Saved wide({}, [](TPdfDocument& doc) {
        doc.SetForceJPEGCompression(80);
        Bitmap b;
        b.width = 70000;
        b.height = 1;
        b.pixels.assign(b.stride(), '\x40');
        const TPdfBox at{10, 10, 500, 5};
        doc.CreateOrGetImage(b, &at, nullptr);
    });
    wide.ExpectQpdfCheck();
    const auto wideList = wide.ImageList();
    ASSERT_EQ(wideList.size(), 1u);
    EXPECT_EQ(wideList[0][3], "70000");
    EXPECT_EQ(wideList[0][8], "image");
}

TEST(PdfImage, JpegEncoderRefusesWhatItCannotEncode)
{
    struct Case {
        const char* name;
        std::size_t bytes;
        std::int32_t width;
        std::int32_t height;
    };
    for (const Case c : {Case{"FewerBytesThanPixels", 11, 2, 2}, Case{"ZeroWidth", 12, 0, 2},
                         Case{"NegativeHeight", 12, 2, -2}, Case{"TallerThanJpegAllows", 3 * 65501, 1, 65501}})
        EXPECT_FALSE(encodeJpeg(std::string(c.bytes, '\x80'), c.width, c.height, 75)) << c.name;
    EXPECT_TRUE(encodeJpeg(std::string(12, '\x80'), 2, 2, 75));
}

TEST(PdfImage, JpegWithoutHeaderGivesAnEmptyImage)
{
    TPdfDocument doc;
    doc.AddPage();
    const auto image = TPdfImage::CreateJpegDirect(doc, "GIF89a not a JPEG");
    EXPECT_EQ(image->PixelWidth(), 0);
    EXPECT_EQ(image->Attributes().ValueByName("Subtype"), nullptr);
    EXPECT_EQ(doc.CreateOrGetJpegImage("GIF89a not a JPEG", nullptr, nullptr), "");
}

} // namespace
} // namespace qelpdf
