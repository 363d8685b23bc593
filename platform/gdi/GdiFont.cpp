#include "platform/gdi/GdiFont.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/FontSubset.h"
#include "platform/gdi/FontTableReader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct TableRecord {
    std::uint32_t tag;
    std::uint32_t checksum;
    std::uint32_t offset;
    std::uint32_t length;
};

// The table directory of one face (OpenType "Table directory", "TTC header"); none when it
// lies outside the file, a table record points past its end or the face is not TrueType.
std::optional<std::vector<TableRecord>> readDirectory(std::string_view file, std::uint32_t index, bool& collection)
{
    FontTableReader reader(file);
    std::uint32_t faceOffset = 0;
    collection = reader.u32() == FontTableReader::tag("ttcf");
    if (collection) {
        reader.skip(4);
        const std::uint32_t faceCount = reader.u32();
        if (index >= faceCount)
            return std::nullopt;
        faceOffset = reader.skip(std::uint64_t{4} * index).u32();
    } else if (index != 0) {
        return std::nullopt;
    }
    reader.seek(faceOffset);
    const std::uint32_t version = reader.u32();
    if (version != 0x00010000 && version != FontTableReader::tag("true"))
        return std::nullopt;
    const std::uint16_t tableCount = reader.u16();
    reader.skip(6);
    if (!reader.fits(tableCount, 16))
        return std::nullopt;
    std::vector<TableRecord> tables;
    for (std::uint16_t i = 0; i < tableCount; ++i) {
        TableRecord record;
        record.tag = reader.u32();
        record.checksum = reader.u32();
        record.offset = reader.u32();
        record.length = reader.u32();
        if (std::uint64_t{record.offset} + record.length > file.size())
            return std::nullopt;
        tables.push_back(record);
    }
    if (reader.failed())
        return std::nullopt;
    return tables;
}

const TableRecord* findTable(const std::vector<TableRecord>& tables, std::uint32_t tag)
{
    const auto found = std::find_if(tables.begin(), tables.end(), [tag](const TableRecord& r) { return r.tag == tag; });
    return found == tables.end() ? nullptr : &*found;
}

// Whether the tables that measuring and embedding rest on are there and whole.
bool tablesUsable(std::string_view file, const std::vector<TableRecord>& tables)
{
    const auto table = [&](const char(&name)[5]) -> std::optional<FontTableReader> {
        const TableRecord* record = findTable(tables, FontTableReader::tag(name));
        if (!record)
            return std::nullopt;
        return FontTableReader(file.substr(record->offset, record->length));
    };
    auto head = table("head");
    auto hhea = table("hhea");
    auto hmtx = table("hmtx");
    if (!head || !hhea || !hmtx || !table("maxp") || !table("glyf") || !table("loca") || !table("cmap"))
        return false;
    const std::uint16_t unitsPerEm = head->seek(18).u16();
    const std::uint16_t metricCount = hhea->seek(34).u16();
    return !head->failed() && unitsPerEm >= 16 && unitsPerEm <= 16384 && !hhea->failed() && metricCount > 0
        && hmtx->fits(metricCount, 4);
}

std::int32_t roundToInt(double value)
{
    return static_cast<std::int32_t>(std::lround(value));
}

// The bytes of an installed font file, read once: installed fonts do not change while a
// program runs. None when the file cannot be read.
std::shared_ptr<const std::string> installedFileBytes(const std::string& fileName)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::string>> files;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const std::string>& bytes = files[fileName];
    if (!bytes) {
        try {
            bytes = std::make_shared<const std::string>(readFile(fileName));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return bytes;
}

// The subsets of installed faces cut last, the latest first. An installed file's bytes stay
// for the program's run, so their address and the face index name the face.
class SubsetCache {
public:
    template <class Cut>
    std::shared_ptr<const std::string> find(const std::string& file, std::uint32_t index,
                                            std::span<const char32_t> keep, const Cut& cut)
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.file == &file && entry.index == index && std::ranges::equal(entry.keep, keep);
        });
        if (found != entries_.end()) {
            entries_.splice(entries_.begin(), entries_, found);
            return found->subset;
        }
        entries_.push_front({&file, index, {keep.begin(), keep.end()}, cut()});
        if (entries_.size() > kEntries)
            entries_.pop_back();
        return entries_.front().subset;
    }

private:
    // About a megabyte of subsets of the common faces.
    static constexpr std::size_t kEntries = 32;
    struct Entry {
        const std::string* file;
        std::uint32_t index;
        std::vector<char32_t> keep;
        std::shared_ptr<const std::string> subset;
    };
    std::mutex mutex_;
    std::list<Entry> entries_;
};

// The face of a collection on its own: its tables under a new table directory. None when
// HarfBuzz builds nothing.
std::optional<std::string> standaloneFace(const std::string& file, const std::vector<TableRecord>& tables)
{
    hb_face_t* builder = hb_face_builder_create();
    for (const TableRecord& record : tables) {
        hb_blob_t* blob =
            hb_blob_create(file.data() + record.offset, record.length, HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_builder_add_table(builder, record.tag, blob);
        hb_blob_destroy(blob);
    }
    hb_blob_t* built = hb_face_reference_blob(builder);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(built, &length);
    std::optional<std::string> face;
    if (length > 0)
        face = std::string(data, length);
    hb_blob_destroy(built);
    hb_face_destroy(builder);
    return face;
}

} // namespace

struct GdiFont::Impl {
    LogFont logFont;
    std::string fileName;
    std::uint32_t faceIndex = 0;
    bool collection = false;
    std::shared_ptr<const std::string> file;
    std::vector<TableRecord> tables;
    std::string familyName;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool symbolMap = false;
    double em = 0;
    double scale = 0;
    double xScale = 1;
    // Whether the bytes are those of an installed file, read once for the program's run.
    bool installed = false;
    // The collection face as a font file of its own, once fontData(0) has built it.
    std::optional<std::string> standaloneFace;
    bool standaloneBuilt = false;

    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    bool open(const FontFace& fontFace, std::shared_ptr<const std::string> fileBytes)
    {
        fileName = fontFace.file;
        faceIndex = fontFace.index;
        file = std::move(fileBytes);
        const std::string& bytes = *file;
        auto directory = readDirectory(bytes, faceIndex, collection);
        if (!directory || !tablesUsable(bytes, *directory))
            return false;
        tables = std::move(*directory);
        if (FT_Init_FreeType(&library) != 0
            || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                  static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(faceIndex), &face)
                != 0)
            return false;
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0)
                return false;
            symbolMap = true;
        }
        if (face->family_name)
            familyName = face->family_name;
        else if (!fontFace.families.empty())
            familyName = fontFace.families.front();
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const std::int32_t winAscent = os2 ? os2->usWinAscent : face->ascender;
        const std::int32_t winDescent = os2 ? os2->usWinDescent : -face->descender;
        const double unitsPerEm = face->units_per_EM;
        if (logFont.lfHeight < 0)
            em = -static_cast<double>(logFont.lfHeight);
        else
            em = (logFont.lfHeight > 0 ? logFont.lfHeight : 16) * unitsPerEm / std::max(1, winAscent + winDescent);
        scale = em / unitsPerEm;
        if (logFont.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
            xScale = logFont.lfWidth / (os2->xAvgCharWidth * scale);
        return true;
    }

    FT_UInt glyphOf(char32_t ch) const
    {
        FT_UInt glyph = FT_Get_Char_Index(face, ch);
        if (glyph == 0 && symbolMap && ch < 0x100)
            glyph = FT_Get_Char_Index(face, 0xF000 + ch);
        return glyph;
    }

    bool fixedPitch() const { return FT_IS_FIXED_WIDTH(face); }

    std::uint8_t family() const
    {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (!os2)
            return fixedPitch() ? FF_MODERN : FF_DONTCARE;
        // PANOSE: family kind, serif style, ..., proportion.
        switch (os2->panose[0]) {
        case 2:
            if (os2->panose[3] == 9 || fixedPitch())
                return FF_MODERN;
            return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
        case 3: return FF_SCRIPT;
        case 4:
        case 5: return FF_DECORATIVE;
        default: return fixedPitch() ? FF_MODERN : FF_DONTCARE;
        }
    }
};

GdiFont::GdiFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
}

GdiFont::~GdiFont() = default;

std::shared_ptr<const GdiFont> GdiFont::create(const LogFont& logFont, const FontCatalog& catalog)
{
    std::string family = utf16ToUtf8(logFont.lfFaceName);
    if (family.empty() || !catalog.resolveFamily(family)) {
        if ((logFont.lfPitchAndFamily & 0x03) == 1)
            family = "Courier New";
        else if ((logFont.lfPitchAndFamily & 0xF0) == FF_ROMAN)
            family = "Times New Roman";
        else
            family = "Arial";
    }
    for (const FontFace* face : catalog.matchFaces(family, logFont.lfWeight, logFont.lfItalic != 0))
        if (const auto bytes = installedFileBytes(face->file))
            if (std::shared_ptr<const GdiFont> font = open(logFont, *face, bytes, true))
                return font;
    return nullptr;
}

std::shared_ptr<const GdiFont> GdiFont::create(const LogFont& logFont, const FontFace& face)
{
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(readFile(face.file));
    } catch (const std::exception&) {
        return nullptr;
    }
    return open(logFont, face, std::move(bytes), false);
}

std::shared_ptr<const GdiFont> GdiFont::open(const LogFont& logFont, const FontFace& face,
                                             std::shared_ptr<const std::string> bytes, bool installed)
{
    auto impl = std::make_unique<Impl>();
    impl->logFont = logFont;
    impl->installed = installed;
    if (!impl->open(face, std::move(bytes)))
        return nullptr;
    return std::shared_ptr<const GdiFont>(new GdiFont(std::move(impl)));
}

std::shared_ptr<const GdiFont> GdiFont::create(const LogFont& logFont)
{
    return create(logFont, *FontCatalog::installed());
}

const LogFont& GdiFont::logFont() const
{
    return impl_->logFont;
}
const std::string& GdiFont::fileName() const
{
    return impl_->fileName;
}
std::uint32_t GdiFont::faceIndex() const
{
    return impl_->faceIndex;
}
bool GdiFont::inCollection() const
{
    return impl_->collection;
}
const std::string& GdiFont::familyName() const
{
    return impl_->familyName;
}
std::uint16_t GdiFont::unitsPerEm() const
{
    return impl_->face->units_per_EM;
}
const std::string& GdiFont::fileBytes() const
{
    return *impl_->file;
}

TextMetrics GdiFont::textMetrics() const
{
    const Impl& f = *impl_;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_HHEA));
    const std::int32_t winAscent = os2 ? os2->usWinAscent : f.face->ascender;
    const std::int32_t winDescent = os2 ? os2->usWinDescent : -f.face->descender;
    TextMetrics m;
    m.tmAscent = roundToInt(winAscent * f.scale);
    m.tmDescent = roundToInt(winDescent * f.scale);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = m.tmHeight - roundToInt(f.em);
    if (hhea)
        m.tmExternalLeading = std::max(
            0, roundToInt((hhea->Ascender - hhea->Descender + hhea->Line_Gap - winAscent - winDescent) * f.scale));
    m.tmAveCharWidth = roundToInt((os2 ? os2->xAvgCharWidth : 0) * f.scale * f.xScale);
    m.tmMaxCharWidth = roundToInt(f.face->max_advance_width * f.scale * f.xScale);
    m.tmWeight = os2 ? os2->usWeightClass : FW_NORMAL;
    m.tmItalic = (f.face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    m.tmUnderlined = f.logFont.lfUnderline ? 1 : 0;
    m.tmStruckOut = f.logFont.lfStrikeOut ? 1 : 0;
    m.tmPitchAndFamily =
        static_cast<std::uint8_t>(TMPF_TRUETYPE | TMPF_VECTOR | (f.fixedPitch() ? 0 : TMPF_FIXED_PITCH) | f.family());
    if (f.symbolMap)
        m.tmCharSet = SYMBOL_CHARSET;
    else
        m.tmCharSet = f.logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : f.logFont.lfCharSet;
    return m;
}

OutlineTextMetrics GdiFont::outlineTextMetrics() const
{
    const Impl& f = *impl_;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_POST));
    OutlineTextMetrics m;
    m.otmTextMetrics = textMetrics();
    m.otmEMSquare = f.face->units_per_EM;
    m.otmAscent = roundToInt((os2 ? os2->sTypoAscender : f.face->ascender) * f.scale);
    m.otmDescent = roundToInt((os2 ? os2->sTypoDescender : f.face->descender) * f.scale);
    m.otmLineGap = static_cast<std::uint32_t>(std::max(0, roundToInt((os2 ? os2->sTypoLineGap : 0) * f.scale)));
    m.otmItalicAngle = post ? roundToInt(post->italicAngle / 65536.0 * 10) : 0;
    m.otmsCapEmHeight = os2 && os2->version >= 2 ? roundToInt(os2->sCapHeight * f.scale) : 0;
    m.otmrcFontBox.left = roundToInt(f.face->bbox.xMin * f.scale * f.xScale);
    m.otmrcFontBox.top = roundToInt(f.face->bbox.yMax * f.scale);
    m.otmrcFontBox.right = roundToInt(f.face->bbox.xMax * f.scale * f.xScale);
    m.otmrcFontBox.bottom = roundToInt(f.face->bbox.yMin * f.scale);
    return m;
}

std::int32_t GdiFont::advanceWidth(char32_t ch) const
{
    const Impl& f = *impl_;
    FT_Fixed advance = 0;
    FT_Get_Advance(f.face, f.glyphOf(ch), FT_LOAD_NO_SCALE, &advance);
    return roundToInt(advance * f.scale * f.xScale);
}

AbcWidth GdiFont::abcWidth(char32_t ch) const
{
    const Impl& f = *impl_;
    const double s = f.scale * f.xScale;
    const FT_UInt glyph = f.glyphOf(ch);
    AbcWidth abc;
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0) {
        FT_Fixed advance = 0;
        FT_Get_Advance(f.face, glyph, FT_LOAD_NO_SCALE, &advance);
        abc.abcC = roundToInt(advance * s);
        return abc;
    }
    const FT_Glyph_Metrics& metrics = f.face->glyph->metrics;
    abc.abcA = roundToInt(metrics.horiBearingX * s);
    abc.abcB = roundToInt(metrics.width * s);
    abc.abcC = roundToInt(metrics.horiAdvance * s) - abc.abcA - abc.abcB;
    return abc;
}

std::optional<std::string_view> GdiFont::fontData(std::uint32_t table) const
{
    Impl& f = *impl_;
    if (table == FontTableReader::tag("ttcf"))
        return f.collection ? std::optional<std::string_view>(*f.file) : std::nullopt;
    if (table != 0) {
        const TableRecord* record = findTable(f.tables, table);
        if (!record)
            return std::nullopt;
        return std::string_view(*f.file).substr(record->offset, record->length);
    }
    if (!f.collection)
        return *f.file;
    if (!f.standaloneBuilt) {
        f.standaloneFace = standaloneFace(*f.file, f.tables);
        f.standaloneBuilt = true;
    }
    return f.standaloneFace;
}

std::shared_ptr<const std::string> GdiFont::subset(std::span<const char32_t> keep) const
{
    const auto cut = [this, keep]() -> std::shared_ptr<const std::string> {
        const std::optional<std::string_view> face = fontData(0);
        if (!face)
            return nullptr;
        std::optional<std::string> subset = subsetFont(*face, keep);
        return subset ? std::make_shared<const std::string>(std::move(*subset)) : nullptr;
    };
    if (!impl_->installed)
        return cut();
    static SubsetCache cache;
    return cache.find(*impl_->file, impl_->faceIndex, keep, cut);
}

} // namespace platform
