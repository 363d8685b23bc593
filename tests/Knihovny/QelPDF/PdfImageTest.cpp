// Bitmaps, JPEG pictures and gradient fills of metafiles in the PDF: the images judged by
// what pdfimages extracts, the gradients by poppler's pixels at 72 dpi; the reuse hash and
// the JPEG header reader on their own.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfImage.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/JpegHeader.h"
#include "tests/Knihovny/QelPDF/EmfTestRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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

// EMR_STRETCHDIBITS of the whole source into (xd, yd, wd, hd), SRCCOPY, header and pixels
// following the fixed part, the record padded to whole 32-bit words.
Rec StretchDIBitsRecord(std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd, std::int32_t ws,
                        std::int32_t hs, const std::string& info, const std::string& bits,
                        std::uint32_t usage = DIB_RGB_COLORS)
{
    const auto offBmi = 80;
    const auto offBits = 80 + static_cast<std::int64_t>(info.size());
    Rec r = R(EMR_STRETCHDIBITS, {0, 0, 0, 0, xd, yd, 0, 0, ws, hs, offBmi, static_cast<std::int64_t>(info.size()),
                                  offBits, static_cast<std::int64_t>(bits.size()), usage, SRCCOPY, wd, hd});
    r.body += info + bits;
    r.body.resize((r.body.size() + 3) / 4 * 4, '\0');
    return r;
}

// A source bitmap: its form and the colour (0x00RRGGBB) of each pixel counted from the top.
struct Source {
    std::int32_t width = 5;
    std::int32_t height = 3;
    std::uint16_t bitCount = 24;
    bool topDown = false;
    // Colour table entries written; the pixel's index runs over all 2^bitCount.
    std::size_t paletteEntries = 0;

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

// The metafile rendered on one page of a saved, uncompressed PDF in a folder of its own.
class Saved {
public:
    explicit Saved(const std::vector<Rec>& recs, const std::function<void(TPdfDocument&)>& after = {})
    {
        TPdfDocument doc;
        doc.SetScreenLogPixels(72);
        doc.SetCompressionMethod(cmNone);
        TPdfPage& page = doc.AddPage();
        Metafile mf;
        mf.loadFromBytes(Emf(recs));
        doc.Canvas().RenderMetaFile(mf);
        if (after)
            after(doc);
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

    // The lines of "pdfimages -list" after its two heading lines, each split at blanks.
    std::vector<std::vector<std::string>> ImageList() const
    {
        const test_support::ToolResult r = test_support::runTool({"pdfimages", "-list", Pdf()});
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

    Pixmap Rendering() const
    {
        const test_support::ToolResult r =
            test_support::runTool({"pdftoppm", "-r", "72", "-singlefile", Pdf(), (folder_.path() / "page").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return Pixmap(test_support::readBytes(folder_.path() / "page.ppm"));
    }

    void ExpectQpdfCheck() const
    {
        const test_support::ToolResult r = test_support::runTool({"qpdf", "--check", Pdf()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }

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
    const Bitmap bitmap = *stretchDib(*readDib(info, bits, DIB_RGB_COLORS, false), 0, 0, 5, 3, 5, 3);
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
    const Bitmap bitmap = *stretchDib(*readDib(info, bits, DIB_RGB_COLORS, false), 0, 0, 5, 3, 5, 3);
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

TEST(PdfImage, TransparentBltGetsColourKeyMask)
{
    const Source s{5, 3, 24, false, 0};
    const std::string info = s.Info();
    const std::string bits = s.Bits();
    // EMR_TRANSPARENTBLT (MS-EMF 2.3.1.8): transparent colour red (COLORREF 0x0000FF).
    Rec r = R(EMR_TRANSPARENTBLT, {0, 0, 0, 0, 100, 100, 50, 30, kRedRef, 0, 0, Float(1), 0, 0, Float(1), 0, 0, 0,
                                   DIB_RGB_COLORS, 108, static_cast<std::int64_t>(info.size()),
                                   108 + static_cast<std::int64_t>(info.size()),
                                   static_cast<std::int64_t>(bits.size()), 5, 3});
    r.body += info + bits;
    const Saved saved({r});
    saved.ExpectQpdfCheck();
    EXPECT_NE(saved.Bytes().find("/Mask[255 255 0 0 0 0]"), std::string::npos);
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
        BadRecord{"RunLengthCompressed", [] { return WithInfo(2, 2, 8, 1, 64); }},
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
    EXPECT_EQ(list[0][3], "16");
    EXPECT_EQ(list[0][4], "8");
    EXPECT_EQ(list[0][5], GetParam().color);
    EXPECT_EQ(list[0][8], "jpeg");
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
