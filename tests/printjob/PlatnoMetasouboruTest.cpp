#include "printjob/PlatnoMetasouboru.h"

#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileCanvas.h"
#include "platform/gdi/MetafileTextMeasurer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace lentor;

namespace {

// Every UTF-16 unit advances by the font's width.
class CellMeasurer : public platform::MetafileTextMeasurer {
public:
    platform::MetafileTextMeasure measure(const platform::LogFont& font, std::u16string_view text) const override
    {
        return {std::vector<std::int32_t>(text.size(), font.lfWidth), 80, 20};
    }
};

std::uint32_t u32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

// A recorded record: its type and its bytes.
struct Record {
    std::uint32_t type;
    std::string bytes;
};

// The records of a metafile (MS-EMF: each begins with its type and size).
std::vector<Record> recordsOf(const std::string& emf)
{
    std::vector<Record> records;
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        const std::uint32_t size = u32At(emf, at + 4);
        if (size < 8 || at + size > emf.size())
            break;
        records.push_back({u32At(emf, at), emf.substr(at, size)});
        at += size;
    }
    return records;
}

std::size_t countOf(const std::vector<Record>& records, std::uint32_t type)
{
    std::size_t n = 0;
    for (const Record& r : records)
        n += r.type == type ? 1 : 0;
    return n;
}

// The text of an EMR_EXTTEXTOUTW record (MS-EMF 2.3.5.8: nChars at 44, offString at 48), its
// UTF-16 units of ASCII letters.
std::string textOf(const Record& r)
{
    const std::uint32_t chars = u32At(r.bytes, 44);
    const std::uint32_t offString = u32At(r.bytes, 48);
    std::string text;
    for (std::uint32_t i = 0; i < chars; ++i)
        text += r.bytes[offString + 2 * i];
    return text;
}

// An A4 page at 600 units per inch, as the PDF device has it.
constexpr platform::Rect kPage{0, 0, 4958, 7017};

class PageCanvasTest : public ::testing::Test {
protected:
    platform::LogFont font(std::int32_t width, std::int32_t weight = platform::FW_DONTCARE)
    {
        platform::LogFont f;
        f.lfFaceName = u"Courier";
        f.lfHeight = 100;
        f.lfWidth = width;
        f.lfWeight = weight;
        return f;
    }

    std::vector<Record> recorded()
    {
        recording_.finish();
        return recordsOf(metafile_.bytes());
    }

    std::vector<std::string> texts()
    {
        std::vector<std::string> t;
        for (const Record& r : recorded())
            if (r.type == platform::EMR_EXTTEXTOUTW)
                t.push_back(textOf(r));
        return t;
    }

    CellMeasurer measurer_;
    platform::Metafile metafile_{kPage.right, kPage.bottom};
    platform::MetafileCanvas recording_{metafile_, measurer_};
    TPlatnoMetasouboru canvas_{recording_, 600, 600, kPage};
};

// Thousands of style marks cost nothing in the page: only a font that text is drawn in, and
// that differs from the one before, is recorded, selected and the one before deleted.
TEST_F(PageCanvasTest, FontsAreRecordedOnlyWhenTextChangesThem)
{
    const platform::LogFont normal = font(57);
    const platform::LogFont bold = font(57, platform::FW_BOLD);
    const auto marks = [&](const platform::LogFont& last) {
        for (int i = 0; i < 5000; ++i)
            canvas_.setFont(i % 2 == 0 ? bold : normal);
        canvas_.setFont(last);
    };
    marks(normal);
    canvas_.textOut({75, 75}, "A");
    marks(normal);
    canvas_.textOut({75, 175}, "B");
    marks(bold);
    canvas_.textOut({75, 275}, "C");
    marks(bold);
    const std::vector<Record> records = recorded();
    EXPECT_EQ(countOf(records, platform::EMR_EXTCREATEFONTINDIRECTW), 2u);
    EXPECT_EQ(countOf(records, platform::EMR_SELECTOBJECT), 2u);
    EXPECT_EQ(countOf(records, platform::EMR_DELETEOBJECT), 1u);
    EXPECT_EQ(countOf(records, platform::EMR_EXTTEXTOUTW), 3u);
}

struct CutCase {
    const char* name;
    platform::Point topLeft;
    std::int32_t width; // of the font's characters
    std::string text;
    std::vector<std::string> recorded;
};

class PageCut : public PageCanvasTest, public ::testing::WithParamInterface<CutCase> {};

// Of a text only the characters that begin inside the page are recorded; a text that begins
// at or past the right edge, or on a row at or below the bottom edge, is not recorded at all.
TEST_P(PageCut, KeepsTheCharactersThatBeginOnThePage)
{
    const CutCase& c = GetParam();
    canvas_.setFont(font(c.width));
    canvas_.textOut(c.topLeft, c.text);
    EXPECT_EQ(texts(), c.recorded);
}

const std::string kLong(200, 'x');

INSTANTIATE_TEST_SUITE_P(Rows, PageCut,
                         ::testing::Values(
                             // 4883 units to the edge hold 85 characters of 57 and the start of the 86th.
                             CutCase{"LongLine", {75, 75}, 57, kLong, {std::string(86, 'x')}},
                             CutCase{"CondensedLongLine", {75, 75}, 33, kLong, {std::string(148, 'x')}},
                             CutCase{"FourthBeginsInside", {4958 - 3 * 57 - 1, 75}, 57, "ABCD", {"ABCD"}},
                             CutCase{"FourthBeginsAtTheEdge", {4958 - 3 * 57, 75}, 57, "ABCD", {"ABC"}},
                             CutCase{"AtTheRightEdge", {4958, 75}, 57, "AB", {}},
                             CutCase{"LastRowInside", {75, 7016}, 57, "AB", {"AB"}},
                             CutCase{"BelowTheBottom", {75, 7017}, 57, "AB", {}},
                             CutCase{"FarBelow", {75, 70000}, 57, "|", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
