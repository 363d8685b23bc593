// Metafile rendering: hand-made EMF records (MS-EMF 2.3 layouts) and the operators they give
// at 72 units per inch on an A4 page, so that logical (x, y) is the point (x, 842 - y).
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using namespace platform;

// A record: its type and its fields after the size, each a 32-bit value unless given as
// raw bytes.
struct Rec {
    std::uint32_t type;
    std::string body;
};

void Put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

Rec R(std::uint32_t type, std::initializer_list<std::int64_t> fields)
{
    Rec r{type, {}};
    for (const std::int64_t f : fields)
        Put32(r.body, static_cast<std::uint32_t>(f));
    return r;
}

// A 16-bit point record (EMR_POLYBEZIER16 and the like): bounds, count, points.
Rec Points16(std::uint32_t type, std::initializer_list<std::pair<std::int16_t, std::int16_t>> pts)
{
    Rec r = R(type, {0, 0, 0, 0, static_cast<std::int64_t>(pts.size())});
    for (const auto& [x, y] : pts) {
        Put16(r.body, static_cast<std::uint16_t>(x));
        Put16(r.body, static_cast<std::uint16_t>(y));
    }
    return r;
}

std::uint32_t Float(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

constexpr std::int32_t kW = 595;
constexpr std::int32_t kH = 842;

// An EMF of the records between a header with nHandles handles and EMR_EOF.
std::string Emf(const std::vector<Rec>& recs, std::uint16_t nHandles = 4)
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
    for (const std::int32_t v : {0, 0, kW * 100, kH * 100})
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
    for (const std::int32_t v : {kW, kH, kW, kH})
        Put32(h, static_cast<std::uint32_t>(v));
    return h + body;
}

std::string Written(TPdfPage& page)
{
    return dynamic_cast<TPdfStream*>(page.ValueByName("Contents"))->Writer().ToPDFString();
}

// Renders the bytes on a fresh page at 72 units per inch.
std::string Render(const std::string& bytes)
{
    TPdfDocument doc;
    doc.SetScreenLogPixels(72);
    TPdfPage& page = doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(bytes);
    doc.Canvas().RenderMetaFile(mf);
    return Written(page);
}

const char* const kPen = "0 0 0 RG\n[] 0 d\n1 J\n1 w\n";

struct Fixture {
    const char* name;
    std::vector<Rec> recs;
    std::string text;
};

class EnumRecords : public ::testing::TestWithParam<Fixture> {};

TEST_P(EnumRecords, WriteTheirOperators)
{
    EXPECT_EQ(Render(Emf(GetParam().recs)), "q\n" + GetParam().text + "Q\n");
}

const Rec kRedBrush = R(EMR_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0});
const Rec kSelect1 = R(EMR_SELECTOBJECT, {1});
const Rec kBluePen3 = R(EMR_CREATEPEN, {2, 0, 3, 0, 0xFF0000});
const Rec kSelect2 = R(EMR_SELECTOBJECT, {2});

INSTANTIATE_TEST_SUITE_P(
    Families, EnumRecords,
    ::testing::Values(
        Fixture{"Lines",
                {R(EMR_MOVETOEX, {10, 20}), R(EMR_LINETO, {110, 20}), R(EMR_LINETO, {110, 70})},
                std::string(kPen) + "10 822 m\n110 822 l\nS\n110 822 m\n110 772 l\nS\n"},
        Fixture{"Polygon",
                {kRedBrush, kSelect1, Points16(EMR_POLYGON16, {{0, 0}, {100, 0}, {50, 50}})},
                std::string(kPen) + "1 0 0 rg\n0 842 m\n100 842 l\n50 792 l\nh\nB\n"},
        Fixture{"Polyline",
                {Points16(EMR_POLYLINE16, {{0, 0}, {100, 0}, {50, 50}})},
                std::string(kPen) + "0 842 m\n100 842 l\n50 792 l\nS\n"},
        Fixture{"PolyPolygon",
                {[] {
                    Rec r = R(EMR_POLYPOLYGON16, {0, 0, 0, 0, 2, 6, 3, 3});
                    for (const std::int16_t v : {0, 0, 10, 0, 0, 10, 20, 0, 30, 0, 20, 10})
                        Put16(r.body, static_cast<std::uint16_t>(v));
                    return r;
                }()},
                std::string(kPen) +
                    "n\n0 842 m\n10 842 l\n0 832 l\n0 842 l\n20 842 m\n30 842 l\n20 832 l\n20 842 l\nS\n"},
        Fixture{"Bezier",
                {Points16(EMR_POLYBEZIER16, {{0, 0}, {10, 10}, {20, 10}, {30, 0}})},
                std::string(kPen) + "0 842 m\n10 832 20 832 30 842 c\nS\n"},
        Fixture{"RectangleNullBrush",
                {R(EMR_RECTANGLE, {10, 10, 110, 60})},
                std::string(kPen) + "10 783 99 49 re\nS\n"},
        Fixture{"RectangleFilledNullPen",
                {kRedBrush, kSelect1, R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_RECTANGLE, {10, 10, 110, 60})},
                "1 0 0 rg\n10 783 99 49 re\nf\n"},
        Fixture{"PathFillAndStroke",
                {kRedBrush, kSelect1, R(EMR_BEGINPATH, {}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_LINETO, {10, 10}), R(EMR_CLOSEFIGURE, {}), R(EMR_ENDPATH, {}),
                 R(EMR_STROKEANDFILLPATH, {0, 0, 0, 0})},
                "n\n0 842 m\n0 842 m\n" + std::string(kPen) + "10 842 l\n10 832 l\nh\n1 0 0 rg\nB*\nn\n"},
        Fixture{"PathStrokeWithoutPenPaintsNothing",
                {R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_BEGINPATH, {}), R(EMR_LINETO, {10, 0}),
                 R(EMR_ENDPATH, {}), R(EMR_STROKEPATH, {0, 0, 0, 0})},
                "n\n0 842 m\n10 842 l\nn\n"},
        Fixture{"NullPenLineLeavesNoPath",
                {R(EMR_SELECTOBJECT, {0x80000008}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_SELECTOBJECT, {0x80000007}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "10 842 m\n20 842 l\nS\n"},
        Fixture{"SetPixelThroughTheColourCache",
                {R(EMR_SETPIXELV, {5, 5, 0x0000FF}), R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})},
                "1 w\n1 0 0 RG\n5 837 0 0 re\nS\n1 w\n0 0 0 RG\n[] 0 d\n1 J\n0 842 m\n10 842 l\nS\n"},
        Fixture{"SaveRestore",
                {kBluePen3, R(EMR_SAVEDC, {}), kSelect2, R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0}),
                 R(EMR_RESTOREDC, {-1}), R(EMR_LINETO, {20, 0})},
                "0 0 1 RG\n[] 0 d\n1 J\n3 w\n0 842 m\n10 842 l\nS\n0 0 0 RG\n1 w\n0 842 m\n20 842 l\nS\n"},
        Fixture{"RestoreThreeLevels",
                {kBluePen3, R(EMR_SAVEDC, {}), kSelect2, R(EMR_SAVEDC, {}), R(EMR_SAVEDC, {}),
                 R(EMR_RESTOREDC, {-3}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"WorldTranslation",
                {R(EMR_SETWORLDTRANSFORM, {Float(1), 0, 0, Float(1), Float(10), Float(20)}),
                 R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 0})},
                std::string(kPen) + "10 822 m\n20 822 l\nS\n"},
        Fixture{"AnisotropicMapMode",
                {R(EMR_SETMAPMODE, {8}), R(EMR_SETWINDOWEXTEX, {100, 100}), R(EMR_SETVIEWPORTEXTEX, {200, 200}),
                 R(EMR_MOVETOEX, {0, 0}), R(EMR_LINETO, {10, 5})},
                "0 0 0 RG\n[] 0 d\n1 J\n2 w\n0 842 m\n20 832 l\nS\n"},
        Fixture{"ClipRecordsWriteNothing",
                {R(EMR_EXTSELECTCLIPRGN, {0, 5}), R(EMR_INTERSECTCLIPRECT, {0, 0, 100, 100}),
                 R(EMR_SETMETARGN, {})},
                ""},
        Fixture{"DeletedPenIsNotSelected",
                {kBluePen3, R(EMR_DELETEOBJECT, {2}), kSelect2, R(EMR_LINETO, {10, 0})},
                std::string(kPen) + "0 842 m\n10 842 l\nS\n"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// Records whose fixed part or arrays do not fit are skipped; the records around them still
// draw.
INSTANTIATE_TEST_SUITE_P(
    Malformed, EnumRecords,
    ::testing::Values(
        Fixture{"TruncatedLineTo",
                {R(EMR_LINETO, {10}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PointCountBeyondRecord",
                {R(EMR_POLYLINE16, {0, 0, 0, 0, 1000, 0, 0}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PolygonCountBeyondRecord",
                {R(EMR_POLYPOLYLINE16, {0, 0, 0, 0, 0x40000000, 2, 2}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"PolygonCountsNotMatchingPoints",
                {R(EMR_POLYPOLYLINE16, {0, 0, 0, 0, 1, 1, 5, 0}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"HandleBeyondTable",
                {R(EMR_CREATEPEN, {9, 0, 3, 0, 0xFF0000}), R(EMR_SELECTOBJECT, {9}), R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"},
        Fixture{"TextStringBeyondRecord",
                {R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0}),
                 R(EMR_LINETO, {20, 0})},
                std::string(kPen) + "0 842 m\n20 842 l\nS\n"}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

TEST(EnumArcs, CircleIsSixteenCurvesStroked)
{
    const std::string out = Render(Emf({R(EMR_ARC, {0, 0, 100, 100, 0, 50, 0, 50})}));
    std::size_t curves = 0;
    for (std::size_t p = out.find(" c\n"); p != std::string::npos; p = out.find(" c\n", p + 1))
        ++curves;
    EXPECT_EQ(curves, 16u);
    EXPECT_EQ(out.substr(0, 2 + std::string(kPen).size()), "q\n" + std::string(kPen));
    EXPECT_EQ(out.substr(out.size() - 4), "S\nQ\n");
}

TEST(EnumStateStack, ThirtyTwoSavesFailAndTheStateIsClosed)
{
    std::vector<Rec> recs(31, R(EMR_SAVEDC, {}));
    EXPECT_EQ(Render(Emf(recs)), "q\nQ\n");
    recs.push_back(R(EMR_SAVEDC, {}));
    TPdfDocument doc;
    TPdfPage& page = doc.AddPage();
    Metafile mf;
    mf.loadFromBytes(Emf(recs));
    EXPECT_THROW(doc.Canvas().RenderMetaFile(mf), EPdfInvalidOperation);
    EXPECT_EQ(Written(page), "q\nQ\n");
}

TEST(EnumStateStack, RestoreBelowTheFirstStateFails)
{
    for (const std::int64_t relative : {-1, 1, 0}) {
        Metafile mf;
        mf.loadFromBytes(Emf({R(EMR_RESTOREDC, {relative})}));
        TPdfDocument doc;
        doc.AddPage();
        EXPECT_THROW(doc.Canvas().RenderMetaFile(mf), EPdfInvalidOperation) << relative;
    }
}

TEST(EnumRobustness, SizeNotAMultipleOfFourEndsTheWalk)
{
    std::string bytes = Emf({R(EMR_LINETO, {20, 0})});
    // The record after the line gets a size of 18.
    bytes.insert(88 + 16, std::string("\x0e\x00\x00\x00\x12\x00\x00\x00", 8) + std::string(12, '\0'));
    EXPECT_EQ(Render(bytes), "q\n" + std::string(kPen) + "0 842 m\n20 842 l\nS\nQ\n");
}

// Random bytes changed in every fixture: rendering ends without a sanitizer report, with
// EPdfInvalidOperation at worst.
TEST(EnumRobustness, MutatedFixturesRender)
{
    std::mt19937 random(20261215);
    std::vector<std::string> sources;
    for (const auto& rec :
         {Points16(EMR_POLYGON16, {{0, 0}, {100, 0}, {50, 50}}), R(EMR_ARC, {0, 0, 100, 100, 0, 50, 0, 50}),
          R(EMR_POLYPOLYGON16, {0, 0, 0, 0, 1, 2, 2, 0, 0}), R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0,
                                                                                  0, 0, 0, 0, 80, 0x41, 10}),
          R(EMR_POLYDRAW16, {0, 0, 0, 0, 2, 0, 0, 0x06020000}), R(EMR_ROUNDRECT, {0, 0, 100, 100, 20, 20})})
        sources.push_back(Emf({kRedBrush, kSelect1, rec, R(EMR_SAVEDC, {}), R(EMR_RESTOREDC, {-1})}));
    for (const std::string& source : sources) {
        for (int round = 0; round < 300; ++round) {
            std::string bytes = source;
            std::uniform_int_distribution<std::size_t> at(88, bytes.size() - 1);
            for (int k = 0; k < 4; ++k)
                bytes[at(random)] = static_cast<char>(random());
            Metafile mf;
            mf.loadFromBytes(bytes);
            TPdfDocument doc;
            doc.AddPage();
            try {
                doc.Canvas().RenderMetaFile(mf);
            } catch (const EPdfInvalidOperation&) {
            }
        }
    }
}

} // namespace
} // namespace qelpdf
