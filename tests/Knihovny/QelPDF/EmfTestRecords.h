// Hand-made EMF records (MS-EMF 2.3 layouts) for the renderer's tests, and their rendering at
// 72 units per inch on an A4 page, so that logical (x, y) is the point (x, 842 - y).
#pragma once

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelpdf_test {

using namespace platform;
using qelpdf::TPdfDocument;
using qelpdf::TPdfPage;

// A record: its type and its fields after the size, each a 32-bit value unless given as
// raw bytes.
struct Rec {
    std::uint32_t type;
    std::string body;
};

inline void Put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

inline Rec R(std::uint32_t type, std::initializer_list<std::int64_t> fields)
{
    Rec r{type, {}};
    for (const std::int64_t f : fields)
        Put32(r.body, static_cast<std::uint32_t>(f));
    return r;
}

// A 16-bit point record (EMR_POLYBEZIER16 and the like): bounds, count, points.
inline Rec Points16(std::uint32_t type, std::initializer_list<std::pair<std::int16_t, std::int16_t>> pts)
{
    Rec r = R(type, {0, 0, 0, 0, static_cast<std::int64_t>(pts.size())});
    for (const auto& [x, y] : pts) {
        Put16(r.body, static_cast<std::uint16_t>(x));
        Put16(r.body, static_cast<std::uint16_t>(y));
    }
    return r;
}

// EMR_GDICOMMENT (MS-EMF 2.3.3.1) whose data are the kind byte and the rest, padded to whole
// 32-bit words.
inline Rec Comment(std::uint8_t kind, const std::string& rest)
{
    const std::string data = std::string(1, static_cast<char>(kind)) + rest;
    Rec r = R(EMR_GDICOMMENT, {static_cast<std::int64_t>(data.size())});
    r.body += data;
    r.body.resize((r.body.size() + 3) / 4 * 4, '\0');
    return r;
}

// The data of an outline comment after its kind byte: the level, then the title.
inline std::string Level(std::uint8_t level, const std::string& title)
{
    return std::string(1, static_cast<char>(level)) + title;
}

// The rectangle that begins the data of a link comment (logical units).
inline std::string LinkRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    std::string s;
    for (const std::int32_t v : {l, t, r, b})
        Put32(s, static_cast<std::uint32_t>(v));
    return s;
}

inline std::uint32_t Float(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// EMR_EXTCREATEFONTINDIRECTW: handle ih, a LOGFONTW of the height, weight and face (MS-EMF
// 2.2.13), everything else 0.
inline Rec Font(std::uint32_t ih, std::int32_t lfHeight, std::int32_t lfWeight, std::u16string_view face)
{
    Rec r = R(EMR_EXTCREATEFONTINDIRECTW, {ih, lfHeight, 0, 0, 0, lfWeight});
    r.body.append(8, '\0');
    for (std::size_t i = 0; i < 32; ++i)
        Put16(r.body, i < face.size() ? face[i] : 0);
    return r;
}

// EMR_EXTTEXTOUTW at (x, y) with empty bounds and rcl, no options, the text and its advances
// (MS-EMF 2.3.5.8, 2.2.5 EmrText).
inline Rec Text(std::int32_t x, std::int32_t y, std::u16string_view text, std::initializer_list<std::int32_t> dx)
{
    const auto n = static_cast<std::int64_t>(text.size());
    const std::int64_t stringSize = (2 * n + 3) / 4 * 4;
    Rec r = R(EMR_EXTTEXTOUTW, {0, 0, -1, -1, 1, 0, 0, x, y, n, 76, 0, 0, 0, -1, -1, 76 + stringSize});
    for (const char16_t unit : text)
        Put16(r.body, unit);
    r.body.append(static_cast<std::size_t>(stringSize - 2 * n), '\0');
    for (const std::int32_t a : dx)
        Put32(r.body, static_cast<std::uint32_t>(a));
    return r;
}

constexpr std::int32_t kW = 595;
constexpr std::int32_t kH = 842;

// An EMF of the records between a header with nHandles handles and EMR_EOF.
// The header's frame (0.01 mm) and reference device (pixels, millimetres); by default a
// device of one pixel per millimetre whose frame is the metafile's 595 x 842 units.
struct EmfHeader {
    std::int32_t frameLeft = 0;
    std::int32_t frameTop = 0;
    std::int32_t frameRight = kW * 100;
    std::int32_t frameBottom = kH * 100;
    std::int32_t pixelsX = kW;
    std::int32_t pixelsY = kH;
    std::int32_t millimetresX = kW;
    std::int32_t millimetresY = kH;
};

inline std::string Emf(const std::vector<Rec>& recs, std::uint16_t nHandles = 4, const EmfHeader& header = {})
{
    std::string body;
    for (const Rec& r : recs) {
        Put32(body, r.type);
        Put32(body, static_cast<std::uint32_t>(8 + r.body.size()));
        body += r.body;
    }
    Put32(body, EMR_EOF);
    Put32(body, 20);
    Put32(body, 0);
    Put32(body, 16);
    Put32(body, 20);
    std::string h;
    Put32(h, EMR_HEADER);
    Put32(h, 88);
    for (const std::int32_t v : {0, 0, kW, kH})
        Put32(h, static_cast<std::uint32_t>(v));
    for (const std::int32_t v : {header.frameLeft, header.frameTop, header.frameRight, header.frameBottom})
        Put32(h, static_cast<std::uint32_t>(v));
    Put32(h, 0x464D4520);
    Put32(h, 0x10000);
    Put32(h, static_cast<std::uint32_t>(88 + body.size()));
    Put32(h, static_cast<std::uint32_t>(recs.size() + 2));
    Put16(h, nHandles);
    Put16(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    for (const std::int32_t v : {header.pixelsX, header.pixelsY, header.millimetresX, header.millimetresY})
        Put32(h, static_cast<std::uint32_t>(v));
    return h + body;
}

// Renders the bytes on a fresh page at 72 units per inch.
inline std::string Render(const std::string& bytes)
{
    TPdfDocument doc;
    doc.SetScreenLogPixels(72);
    TPdfPage& page = doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(bytes);
    RenderMetaFile(doc.Canvas(), mf);
    return Written(page);
}

} // namespace qelpdf_test
