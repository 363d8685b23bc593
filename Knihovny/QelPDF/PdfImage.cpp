#include "Knihovny/QelPDF/PdfImage.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfText.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/gdi/Dib.h"
#include "platform/files/Files.h"
#include "platform/image/JpegEncoder.h"
#include "platform/image/JpegHeader.h"

#include <array>
#include <memory>
#include <utility>

namespace qelpdf {
namespace {

constexpr std::uint32_t kCrc32CReflected = 0x82F63B78;

constexpr std::array<std::uint32_t, 256> Crc32CTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? (c >> 1) ^ kCrc32CReflected : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrc32C = Crc32CTable();

// The lookup of an indexed colour space: red, green and blue of each of the 256 entries,
// black past the palette's end; written "<", each entry as RRGGBB and a blank, ">".
std::unique_ptr<TPdfHexText> PaletteLookup(const std::vector<std::uint32_t>& Palette)
{
    std::string lookup;
    lookup.reserve(3 * 256);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint32_t c = i < Palette.size() ? Palette[i] : 0u;
        lookup +=
            {static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>(c & 0xFF)};
    }
    return std::make_unique<TPdfHexText>(std::move(lookup), 3);
}

} // namespace

std::uint32_t Crc32C(std::uint32_t Crc, std::string_view Bytes)
{
    Crc = ~Crc;
    for (const char b : Bytes)
        Crc = kCrc32C[(Crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}

TPdfImageHash HashImageBytes(TPdfImageHash H, std::string_view Block)
{
    H[0] = Crc32C(H[0], Block);
    H[1] = Crc32C(H[1], Block);
    H[2] += H[0];
    H[3] += H[1];
    return H;
}

std::string ImageReuseBytes(const platform::Bitmap& B)
{
    std::string bytes;
    for (const std::uint32_t c : B.palette)
        bytes += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF),
                  '\0'};
    bytes += B.pixels;
    if (B.transparentColor >= 0)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((B.transparentColor >> (8 * i)) & 0xFF));
    return bytes;
}

TPdfImageHash ImageReuseHash(const platform::Bitmap& B)
{
    TPdfImageHash h = kImageHashStart;
    if (!B.palette.empty()) {
        platform::Bitmap palette;
        palette.palette = B.palette;
        h = HashImageBytes(h, ImageReuseBytes(palette));
    }
    const std::string_view rows(B.pixels);
    for (std::size_t at = 0; at < rows.size(); at += B.stride())
        h = HashImageBytes(h, rows.substr(at, B.stride()));
    return h;
}

TPdfImage::TPdfImage(TPdfDocumentContext& aDoc) : TPdfXObject(aDoc)
{
}

TPdfImage::TPdfImage(TPdfDocumentContext& aDoc, const platform::Bitmap& aImage) : TPdfXObject(aDoc)
{
    fPixelWidth = aImage.width;
    fPixelHeight = aImage.height;
    TPdfDictionary& a = Attributes();
    a.AddItem("Type", "XObject");
    a.AddItem("Subtype", "Image");
    TPdfWrite& w = Writer();
    std::string data;
    data.reserve(static_cast<std::size_t>(fPixelWidth) * fPixelHeight * (aImage.bitCount == 1 ? 1 : 3));
    if (aImage.bitCount == 1) {
        auto space = TPdfArray::CreateNames(&aDoc.Xref(), {"Indexed", "DeviceRGB"});
        space->AddItem(std::make_unique<TPdfNumber>(255));
        space->AddItem(PaletteLookup(aImage.palette));
        a.AddItem("ColorSpace", std::move(space));
        for (std::int32_t y = 0; y < fPixelHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(aImage.pixels.data()) + y * aImage.stride();
            for (std::int32_t x = 0; x < fPixelWidth; ++x)
                data.push_back(static_cast<char>((row[x / 8] >> (7 - x % 8)) & 1));
        }
    } else {
        a.AddItem("ColorSpace", "DeviceRGB");
        for (std::int32_t y = 0; y < fPixelHeight; ++y) {
            const char* row = aImage.pixels.data() + y * aImage.stride();
            for (std::int32_t x = 0; x < fPixelWidth; ++x)
                data += {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        }
        if (aImage.transparentColor >= 0) {
            const auto c = static_cast<std::uint32_t>(aImage.transparentColor);
            const double r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            a.AddItem("Mask", TPdfArray::CreateReals(&aDoc.Xref(), {r, r, g, g, b, b}));
        }
    }
    w.Add(std::string_view(data));
    a.AddItem("Width", fPixelWidth);
    a.AddItem("Height", fPixelHeight);
    a.AddItem("BitsPerComponent", 8);
}

std::unique_ptr<TPdfImage> TPdfImage::CreateJpegDirect(TPdfDocumentContext& aDoc, std::string_view aJpegFile)
{
    std::unique_ptr<TPdfImage> image(new TPdfImage(aDoc));
    const std::optional<platform::JpegHeader> header = platform::readJpegHeader(aJpegFile);
    if (!header)
        return image;
    image->fPixelWidth = header->width;
    image->fPixelHeight = header->height;
    TPdfDictionary& a = image->Attributes();
    a.AddItem("Type", "XObject");
    a.AddItem("Subtype", "Image");
    image->SetFilter("DCTDecode");
    image->Writer().Add(aJpegFile);
    a.AddItem("Width", header->width);
    a.AddItem("Height", header->height);
    switch (header->components) {
    case 1: a.AddItem("ColorSpace", "DeviceGray"); break;
    case 3: a.AddItem("ColorSpace", "DeviceRGB"); break;
    default:
        a.AddItem("ColorSpace", "DeviceCMYK");
        if (header->adobe)
            a.AddItem(
                "Decode",
                std::make_unique<TPdfArray>(&aDoc.Xref(), std::initializer_list<std::int32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
        break;
    }
    a.AddItem("BitsPerComponent", 8);
    return image;
}

std::unique_ptr<TPdfImage> TPdfImage::CreateJpegDirectFromFile(TPdfDocumentContext& aDoc,
                                                               const std::string& aJpegFileName)
{
    return CreateJpegDirect(aDoc, platform::readFile(aJpegFileName));
}

std::unique_ptr<TPdfImage> TPdfImage::CreateJpegCompressed(TPdfDocumentContext& aDoc, const platform::Bitmap& aImage,
                                                           std::int32_t aQuality)
{
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(aImage.width) * aImage.height * 3);
    for (std::int32_t y = 0; y < aImage.height; ++y)
        for (std::int32_t x = 0; x < aImage.width; ++x) {
            const std::uint32_t c = aImage.pixel(x, y);
            rgb += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
        }
    const std::optional<std::string> jpeg = platform::encodeJpeg(rgb, aImage.width, aImage.height, aQuality);
    if (!jpeg)
        return nullptr;
    return CreateJpegDirect(aDoc, *jpeg);
}

void TPdfImage::SetHash(const TPdfImageHash& AHash, std::string AHashedBytes)
{
    fHash = AHash;
    fHashedBytes = std::move(AHashedBytes);
}

} // namespace qelpdf
