#include "Knihovny/QelPDF/PdfTTF_p.h"

#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "platform/gdi/FontTableReader.h"
#include "platform/gdi/MemoryDC.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qelpdf {

namespace {

using platform::FontTableReader;

// More code units than a 16-bit map can hold means overlapping or damaged segments.
constexpr std::uint64_t kMaxMapEntries = 65536;

std::uint16_t WordAt(std::string_view table, std::uint64_t offset)
{
    FontTableReader reader(table);
    const std::uint16_t value = reader.seek(offset).u16();
    return reader.failed() ? 0 : value;
}

struct Segment {
    std::uint16_t endCode;
    std::uint16_t startCode;
    std::int16_t idDelta;
    std::uint16_t idRangeOffset;
    std::uint64_t idRangeOffsetAt; // byte offset of the segment's idRangeOffset word
};

// The Windows subtable of "cmap" that the map is read from: the Unicode (3,1) one, else a
// (3,0) symbol one.
struct WindowsSubtable {
    std::uint32_t offset = 0;   // 0 when there is none usable
    std::optional<bool> symbol; // which of the two was met last, if either
};

WindowsSubtable FindWindowsSubtable(std::string_view cmap)
{
    WindowsSubtable found;
    FontTableReader reader(cmap);
    const std::uint16_t recordCount = reader.seek(2).u16();
    if (!reader.fits(recordCount, 8))
        return found;
    for (std::uint16_t i = 0; i < recordCount; ++i) {
        const std::uint16_t platformId = reader.u16();
        const std::uint16_t encodingId = reader.u16();
        const std::uint32_t offset = reader.u32();
        if (platformId != 3)
            continue;
        if (encodingId == 0) {
            found = {offset, true};
        } else if (encodingId == 1) {
            found = {offset, false};
            break;
        }
    }
    if (reader.failed() || found.offset % 2 != 0 || found.offset > cmap.size())
        found.offset = 0;
    return found;
}

// The segments of the format-4 subtable at the offset; none when it is not format 4 or its
// arrays lie outside the table.
std::optional<std::vector<Segment>> Format4Segments(std::string_view cmap, std::uint32_t subtable)
{
    FontTableReader format4(cmap);
    if (format4.seek(subtable).u16() != 4)
        return std::nullopt;
    const std::uint16_t segCountX2 = format4.seek(subtable + 6).u16();
    const std::uint32_t segCount = segCountX2 / 2u;
    const std::uint64_t endCodes = subtable + 14u;
    const std::uint64_t startCodes = endCodes + segCountX2 + 2u;
    const std::uint64_t idDeltas = startCodes + segCountX2;
    const std::uint64_t idRangeOffsets = idDeltas + segCountX2;
    if (format4.failed() || !format4.seek(endCodes).fits(segCount * 4u + 1u, 2))
        return std::nullopt;
    std::vector<Segment> segments(segCount);
    for (std::uint32_t j = 0; j < segCount; ++j) {
        segments[j].endCode = WordAt(cmap, endCodes + 2u * j);
        segments[j].startCode = WordAt(cmap, startCodes + 2u * j);
        segments[j].idDelta = static_cast<std::int16_t>(WordAt(cmap, idDeltas + 2u * j));
        segments[j].idRangeOffsetAt = idRangeOffsets + 2u * j;
        segments[j].idRangeOffset = WordAt(cmap, segments[j].idRangeOffsetAt);
    }
    return segments;
}

// Every code of the segments with its glyph (widths still 0), in code order, each code once;
// none when the segments hold more codes than a 16-bit map can.
std::optional<std::vector<std::pair<char16_t, TPdfUsedWide>>> GlyphMap(std::string_view cmap,
                                                                       const std::vector<Segment>& segments)
{
    std::uint64_t entryCount = 0;
    for (const Segment& segment : segments)
        if (segment.endCode >= segment.startCode)
            entryCount += segment.endCode - segment.startCode + 1u;
    if (entryCount > kMaxMapEntries)
        return std::nullopt;

    std::vector<std::pair<char16_t, TPdfUsedWide>> map;
    map.reserve(entryCount);
    for (const Segment& segment : segments) {
        if (segment.endCode < segment.startCode)
            continue;
        for (std::uint32_t c = segment.startCode; c <= segment.endCode; ++c) {
            std::uint16_t glyph = 0;
            if (segment.idRangeOffset == 0) {
                glyph = static_cast<std::uint16_t>(c + segment.idDelta);
            } else {
                const std::uint64_t at = segment.idRangeOffsetAt + segment.idRangeOffset + 2u * (c - segment.startCode);
                const std::uint16_t element = WordAt(cmap, at);
                if (element != 0)
                    glyph = static_cast<std::uint16_t>(element + segment.idDelta);
            }
            map.push_back({static_cast<char16_t>(c), {0, glyph}});
        }
    }
    // A whole font's segments come in code order, as the format asks.
    const auto byCode = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(map.begin(), map.end(), byCode))
        std::stable_sort(map.begin(), map.end(), byCode);
    map.erase(std::unique(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              map.end());
    return map;
}

} // namespace

std::optional<std::string_view> ReadTrueTypeTable(const platform::MemoryDC& ADC, const char (&ATag)[5])
{
    return ADC.fontData(FontTableReader::tag(ATag));
}

std::vector<bool> GlyphsWithOutlines(std::string_view AFontFile)
{
    FontTableReader reader(AFontFile);
    const std::uint16_t tableCount = reader.seek(4).u16();
    if (!reader.seek(12).fits(tableCount, 16))
        return {};
    std::string_view head, maxp, loca;
    for (std::uint16_t i = 0; i < tableCount; ++i) {
        const std::uint32_t tag = reader.u32();
        const std::uint32_t offset = reader.skip(4).u32();
        const std::uint32_t length = reader.u32();
        if (offset > AFontFile.size() || length > AFontFile.size() - offset)
            return {};
        const std::string_view table = AFontFile.substr(offset, length);
        if (tag == FontTableReader::tag("head"))
            head = table;
        else if (tag == FontTableReader::tag("maxp"))
            maxp = table;
        else if (tag == FontTableReader::tag("loca"))
            loca = table;
    }
    FontTableReader headReader(head);
    const std::int16_t longOffsets = headReader.seek(50).i16();
    FontTableReader maxpReader(maxp);
    const std::uint16_t glyphCount = maxpReader.seek(4).u16();
    FontTableReader locaReader(loca);
    if (headReader.failed() || maxpReader.failed() || !locaReader.fits(glyphCount + 1u, longOffsets ? 4 : 2))
        return {};
    const auto next = [&locaReader, longOffsets] { return longOffsets ? locaReader.u32() : 2u * locaReader.u16(); };
    std::vector<bool> present(glyphCount);
    std::uint32_t start = next();
    for (std::uint16_t glyph = 0; glyph < glyphCount; ++glyph) {
        const std::uint32_t end = next();
        present[glyph] = end > start;
        start = end;
    }
    return present;
}

TPdfTTF::TPdfTTF(TPdfFontTrueType& aUnicodeTTF, const platform::MemoryDC& ADC)
{
    const std::optional<std::string_view> cmap = ReadTrueTypeTable(ADC, "cmap");
    if (!cmap)
        return;
    const WindowsSubtable subtable = FindWindowsSubtable(*cmap);
    if (subtable.symbol)
        aUnicodeTTF.fIsSymbolFont = *subtable.symbol;
    if (subtable.offset == 0)
        return;
    const std::optional<std::vector<Segment>> segments = Format4Segments(*cmap, subtable.offset);
    if (!segments)
        return;

    const std::optional<std::string_view> head = ReadTrueTypeTable(ADC, "head");
    const std::optional<std::string_view> hmtx = ReadTrueTypeTable(ADC, "hmtx");
    const std::optional<std::string_view> hhea = ReadTrueTypeTable(ADC, "hhea");
    if (!head || !hmtx || !hhea)
        return;
    std::optional<std::vector<std::pair<char16_t, TPdfUsedWide>>> map = GlyphMap(*cmap, *segments);
    if (!map)
        return;

    // Widths in thousandths of the em, by the face's own units per em.
    const std::uint16_t unitsPerEm = WordAt(*head, 18);
    const std::uint16_t metricCount = WordAt(*hhea, 34);
    const auto advance = [&](std::uint16_t glyph) -> std::uint16_t {
        if (metricCount == 0)
            return 0;
        const std::uint32_t index = glyph < metricCount ? glyph : metricCount - 1u;
        return WordAt(*hmtx, 4u * index);
    };
    const auto thousandths = [unitsPerEm](std::uint16_t units) {
        return static_cast<std::uint16_t>(std::lround(units * 1000.0 / unitsPerEm));
    };
    aUnicodeTTF.fUsedWideChar.clear();
    aUnicodeTTF.fUsedWide.clear();
    for (auto& [code, entry] : *map) {
        if (unitsPerEm != 0 && entry.Glyph != 0)
            entry.Width = thousandths(aUnicodeTTF.fFixedWidth ? advance(0) : advance(entry.Glyph));
        aUnicodeTTF.fUsedWideChar.push_back(code);
        aUnicodeTTF.fUsedWide.push_back(entry);
    }
}

} // namespace qelpdf
