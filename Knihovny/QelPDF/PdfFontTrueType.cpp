#include "Knihovny/QelPDF/PdfFontTrueType.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfFontRegistry.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfTTF_p.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/gdi/MemoryDC.h"

#include <nettle/md5.h>

#include <algorithm>
#include <set>

namespace qelpdf {

namespace {

// The entries of a ToUnicode map's bfchar blocks.
constexpr std::size_t kBfCharBlock = 99;

bool Mapped(const TPdfUsedWide& entry)
{
    return entry.Width != 0 || entry.Glyph != 0;
}

void SetName(TPdfDictionary& dictionary, std::string_view key, const std::string& name)
{
    if (TPdfName* entry = dictionary.PdfNameByName(key))
        entry->SetValue(name);
}

// Six capital letters from the digest of the font's name, object number and kept characters:
// the tag that the PDF standard puts before the name of a font subset.
std::string SubsetTag(const std::string& name, std::int32_t objectNumber, const std::set<char32_t>& keep)
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, name.size(), reinterpret_cast<const std::uint8_t*>(name.data()));
    const std::string number = std::to_string(objectNumber);
    md5_update(&context, number.size(), reinterpret_cast<const std::uint8_t*>(number.data()));
    for (const char32_t ch : keep) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(ch >> 24), static_cast<std::uint8_t>(ch >> 16),
                                       static_cast<std::uint8_t>(ch >> 8), static_cast<std::uint8_t>(ch)};
        md5_update(&context, sizeof bytes, bytes);
    }
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    std::string tag;
    for (int i = 0; i < 6; ++i)
        tag += static_cast<char>('A' + digest[i] % 26);
    return tag;
}

} // namespace

TPdfFontTrueType::TPdfFontTrueType(TPdfFontRegistry& ADoc, std::int32_t AFontIndex, TPdfFontStyles AStyle,
                                   const platform::LogFont& ALogFont, std::shared_ptr<const platform::GdiFont> AGdiFont)
    : TPdfFontWinAnsi(ADoc.Xref(), ADoc.PostScriptFontName(AGdiFont, AStyle)), fStyle(AStyle), fDoc(ADoc),
      fHGDI(std::move(AGdiFont)), fWinAnsiFont(this), fLogFont(ALogFont)
{
    fTrueTypeFontsIndex = AFontIndex + 1;
    TPdfDictionary& font = *Data();
    font.AddItem("Type", "Font");
    font.AddItem("BaseFont", std::string_view(fName));
    font.AddItem("Subtype", "TrueType");
    font.AddItem("Encoding", "WinAnsiEncoding");

    const platform::MemoryDC& dc = fDoc.SelectFontIntoDC(*this);
    fM = *dc.textMetrics();
    fOTM = *dc.outlineTextMetrics();
    // The bytes are measured as the Windows-1252 characters that WinAnsiEncoding declares.
    fWinAnsiWidth.resize(224);
    for (int byte = 32; byte < 256; ++byte) {
        const std::int32_t advance = *dc.advanceWidth(WinAnsiChar(static_cast<unsigned char>(byte)));
        fWinAnsiWidth[byte - 32] = static_cast<std::uint16_t>(std::max(0, advance));
    }
    fDefaultWidth = fWinAnsiWidth[0];
    if (!(fM.tmPitchAndFamily & platform::TMPF_FIXED_PITCH)) {
        fFixedWidth = true;
        std::fill(fWinAnsiWidth.begin(), fWinAnsiWidth.end(), fDefaultWidth);
    }

    auto descriptor = std::make_unique<TPdfDictionary>(&ADoc.Xref());
    descriptor->MarkSaveAtTheEnd();
    fFontDescriptor = &ADoc.Xref().AddObject(std::move(descriptor));
    fFontDescriptor->AddItem("Type", "FontDescriptor");
    fFontDescriptor->AddItem("FontName", std::string_view(fName));
    fFontDescriptor->AddItem("Ascent", fOTM.otmAscent);
    fFontDescriptor->AddItem("CapHeight", 666);
    fFontDescriptor->AddItem("Descent", fOTM.otmDescent);
    fFontDescriptor->AddItem("ItalicAngle", std::make_unique<TPdfReal>(fOTM.otmItalicAngle / 10.0));
    fFontDescriptor->AddItem("StemV", 87);
    fFontDescriptor->AddItem("Flags", ALogFont.lfCharSet == platform::SYMBOL_CHARSET ? 4 : 32);
    const platform::FontBox& box = fOTM.otmrcFontBox;
    fFontDescriptor->AddItem(
        "FontBBox",
        std::make_unique<TPdfArray>(&ADoc.Xref(),
                                    std::initializer_list<std::int32_t>{box.left, box.bottom, box.right, box.top}));
    font.AddItem("FontDescriptor", *fFontDescriptor);
    fAscent = fOTM.otmAscent;
    fDescent = fOTM.otmDescent;
}

TPdfFontTrueType::TPdfFontTrueType(TPdfFontTrueType& AWinAnsiFont)
    : TPdfFontWinAnsi(AWinAnsiFont.fDoc.Xref(), AWinAnsiFont.fName), fStyle(AWinAnsiFont.fStyle),
      fDoc(AWinAnsiFont.fDoc), fHGDI(AWinAnsiFont.fHGDI), fFixedWidth(AWinAnsiFont.fFixedWidth), fUnicodeFont(this),
      fWinAnsiFont(&AWinAnsiFont), fLogFont(AWinAnsiFont.fLogFont), fM(AWinAnsiFont.fM), fOTM(AWinAnsiFont.fOTM)
{
    fUnicode = true;
    fTrueTypeFontsIndex = AWinAnsiFont.fTrueTypeFontsIndex;
    fDefaultWidth = AWinAnsiFont.fDefaultWidth;
    fAscent = AWinAnsiFont.fAscent;
    fDescent = AWinAnsiFont.fDescent;
    TPdfDictionary& font = *Data();
    font.AddItem("Type", "Font");
    font.AddItem("BaseFont", std::string_view(fName));
    font.AddItem("Subtype", "Type0");
    font.AddItem("Encoding", "Identity-H");
    TPdfTTF(*this, fDoc.SelectFontIntoDC(*this));
}

void TPdfFontTrueType::MakeUnicodeFont()
{
    fUnicodeFont = &static_cast<TPdfFontTrueType&>(fDoc.RegisterFont(std::make_unique<TPdfFontTrueType>(*this)));
}

std::size_t TPdfFontTrueType::FindOrAddUsedWideChar(char16_t aWideChar)
{
    TPdfFontTrueType& winAnsi = *fWinAnsiFont;
    auto& chars = winAnsi.fUsedWideChar;
    const auto at = std::lower_bound(chars.begin(), chars.end(), aWideChar);
    const auto index = static_cast<std::size_t>(at - chars.begin());
    if (at != chars.end() && *at == aWideChar)
        return index;
    chars.insert(at, aWideChar);
    winAnsi.fUsedWide.insert(winAnsi.fUsedWide.begin() + static_cast<std::ptrdiff_t>(index), TPdfUsedWide{});
    winAnsi.CreateUnicodeFont();
    const TPdfFontTrueType& unicode = *winAnsi.fUnicodeFont;
    const auto lookup = [&unicode](char16_t ch) -> const TPdfUsedWide* {
        const auto found = std::lower_bound(unicode.fUsedWideChar.begin(), unicode.fUsedWideChar.end(), ch);
        if (found == unicode.fUsedWideChar.end() || *found != ch)
            return nullptr;
        return &unicode.fUsedWide[static_cast<std::size_t>(found - unicode.fUsedWideChar.begin())];
    };
    const TPdfUsedWide* entry = lookup(aWideChar);
    if (!entry && unicode.fIsSymbolFont)
        if (const auto byte = Utf16ToAnsiByte(fDoc.CodePage(), aWideChar))
            entry = lookup(static_cast<char16_t>(0xF000 + *byte));
    if (entry)
        winAnsi.fUsedWide[index] = *entry;
    return index;
}

const TPdfUsedWide& TPdfFontTrueType::UsedWideFor(char16_t aWideChar)
{
    TPdfFontTrueType& winAnsi = *fWinAnsiFont;
    if (aWideChar >= winAnsi.fUsedWideFirst.size())
        return winAnsi.fUsedWide[FindOrAddUsedWideChar(aWideChar)];
    std::optional<TPdfUsedWide>& first = winAnsi.fUsedWideFirst[aWideChar];
    if (!first)
        first = winAnsi.fUsedWide[FindOrAddUsedWideChar(aWideChar)];
    return *first;
}

std::uint16_t TPdfFontTrueType::MeasureWideCharWidth(char16_t aWideChar)
{
    TPdfFontTrueType& winAnsi = *fWinAnsiFont;
    std::uint16_t width = 0;
    if (const auto byte = WinAnsiByte(aWideChar))
        width = *byte < 32 ? winAnsi.fDefaultWidth : winAnsi.fWinAnsiWidth[*byte - 32];
    else
        width = UsedWideFor(aWideChar).Width;
    if (aWideChar < winAnsi.fWidthFirst.size() && width != kWidthUnknown)
        winAnsi.fWidthFirst[aWideChar] = width;
    return width;
}

std::uint16_t TPdfFontTrueType::FindUsedGlyph(std::uint16_t aGlyph)
{
    TPdfFontTrueType& winAnsi = *fWinAnsiFont;
    for (const TPdfUsedWide& entry : winAnsi.fUsedWide)
        if (entry.Glyph == aGlyph)
            return aGlyph;
    winAnsi.CreateUnicodeFont();
    const TPdfFontTrueType& unicode = *winAnsi.fUnicodeFont;
    for (std::size_t i = 0; i < unicode.fUsedWide.size(); ++i)
        if (unicode.fUsedWide[i].Glyph == aGlyph) {
            FindOrAddUsedWideChar(unicode.fUsedWideChar[i]);
            return aGlyph;
        }
    return 0;
}

void TPdfFontTrueType::FinishFontOnSave()
{
    if (fUnicode)
        FinishUnicodeFont();
    else
        FinishWinAnsiFont();
}

void TPdfFontTrueType::FinishUnicodeFont()
{
    const TPdfFontTrueType& winAnsi = *fWinAnsiFont;
    TPdfXref& xref = fDoc.Xref();
    auto descendant = std::make_unique<TPdfDictionary>(&xref);
    descendant->AddItem("Type", "Font");
    descendant->AddItem("Subtype", "CIDFontType2");
    descendant->AddItem("BaseFont", std::string_view(fName));
    if (fDoc.PDFA1())
        descendant->AddItem("CIDToGIDMap", "Identity");
    auto systemInfo = std::make_unique<TPdfDictionary>(&xref);
    systemInfo->AddItem("Supplement", 0);
    systemInfo->AddItem("Ordering", std::make_unique<TPdfText>("Identity"));
    systemInfo->AddItem("Registry", std::make_unique<TPdfText>("Adobe"));
    descendant->AddItem("CIDSystemInfo", std::move(systemInfo));
    const auto& used = winAnsi.fUsedWide;
    if (!used.empty()) {
        fFirstChar = used.front().Glyph;
        fLastChar = used.back().Glyph;
    }
    descendant->AddItem("DW", static_cast<std::int32_t>(winAnsi.fDefaultWidth));
    if (fDoc.PDFA1() || !fFixedWidth) {
        std::string widths = "[";
        for (const TPdfUsedWide& entry : used)
            if (Mapped(entry))
                widths += std::to_string(entry.Glyph) + "[" + std::to_string(entry.Width) + "]";
        widths += "]";
        descendant->AddItem("W", std::make_unique<TPdfRawText>(widths));
    }
    descendant->AddItem("FontDescriptor", *winAnsi.fFontDescriptor);
    if (!winAnsi.fSubsetGlyphs.empty()) {
        // One bit per CID, the highest bit of the first byte for CID 0 (ISO 19005-1, 6.3.5).
        std::string bits((winAnsi.fSubsetGlyphs.size() + 7) / 8, '\0');
        for (std::size_t cid = 0; cid < winAnsi.fSubsetGlyphs.size(); ++cid)
            if (winAnsi.fSubsetGlyphs[cid])
                bits[cid / 8] = static_cast<char>(bits[cid / 8] | (0x80 >> (cid % 8)));
        TPdfStream& cidSet = xref.AddObject(std::make_unique<TPdfStream>(fDoc));
        cidSet.Writer().Add(bits);
        winAnsi.fFontDescriptor->AddItem("CIDSet", cidSet);
    }
    TPdfDictionary& cidFont = xref.AddObject(std::move(descendant));
    auto descendants = std::make_unique<TPdfArray>(&xref);
    descendants->AddItem(cidFont);
    Data()->AddItem("DescendantFonts", std::move(descendants));

    TPdfStream& toUnicode = xref.AddObject(std::make_unique<TPdfStream>(fDoc));
    TPdfWrite& W = toUnicode.Writer();
    W.Add("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n/Registry (")
        .Add(std::string_view(fShortCut))
        .Add("+0)\n/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName /")
        .Add(std::string_view(fShortCut))
        .Add("+0 def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::size_t> mapped;
    for (std::size_t i = 0; i < used.size(); ++i)
        if (Mapped(used[i]))
            mapped.push_back(i);
    for (std::size_t first = 0; first < mapped.size(); first += kBfCharBlock) {
        const std::size_t end = std::min(mapped.size(), first + kBfCharBlock);
        W.Add(static_cast<std::int32_t>(end - first)).Add(" beginbfchar\n");
        for (std::size_t k = first; k < end; ++k)
            W.Add('<').AddHex4(used[mapped[k]].Glyph).Add("> <").AddHex4(winAnsi.fUsedWideChar[mapped[k]]).Add(">\n");
        W.Add("endbfchar\n");
    }
    W.Add("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    Data()->AddItem("ToUnicode", toUnicode);
}

void TPdfFontTrueType::FinishWinAnsiFont()
{
    // A font whose text lies all outside Windows-1252 still declares the blank, so that its
    // dictionary has its widths and ToUnicode map and its subset a character map.
    if ((fWinAnsiUsed >> 32).none())
        AddUsedWinAnsiChar(32);
    fFirstChar = 0;
    fLastChar = -1;
    for (int byte = 32; byte < 256; ++byte)
        if (fWinAnsiUsed.test(static_cast<std::size_t>(byte))) {
            if (fFirstChar == 0)
                fFirstChar = byte;
            fLastChar = byte;
        }
    TPdfDictionary& font = *Data();
    font.AddItem("FirstChar", fFirstChar);
    font.AddItem("LastChar", fLastChar);
    std::string widths = "[";
    for (int byte = fFirstChar; byte <= fLastChar; ++byte)
        widths += fWinAnsiUsed.test(static_cast<std::size_t>(byte))
            ? std::to_string(fWinAnsiWidth[static_cast<std::size_t>(byte - 32)]) + " "
            : "0 ";
    widths += "]";
    font.AddItem("Widths", std::make_unique<TPdfRawText>(widths));
    // The bytes' Windows-1252 characters, so that text extraction does not depend on the
    // font program's own character map.
    std::vector<int> used;
    for (int byte = fFirstChar; byte <= fLastChar; ++byte)
        if (fWinAnsiUsed.test(static_cast<std::size_t>(byte)))
            used.push_back(byte);
    TPdfStream& toUnicode = fDoc.Xref().AddObject(std::make_unique<TPdfStream>(fDoc));
    TPdfWrite& W = toUnicode.Writer();
    W.Add("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n/Registry (")
        .Add(std::string_view(fShortCut))
        .Add("+0)\n/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName /")
        .Add(std::string_view(fShortCut))
        .Add("+0 def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n");
    for (std::size_t first = 0; first < used.size(); first += kBfCharBlock) {
        const std::size_t end = std::min(used.size(), first + kBfCharBlock);
        W.Add(static_cast<std::int32_t>(end - first)).Add(" beginbfchar\n");
        for (std::size_t k = first; k < end; ++k)
            W.Add('<')
                .AddHex(std::string(1, static_cast<char>(used[k])))
                .Add("> <")
                .AddHex4(WinAnsiChar(static_cast<unsigned char>(used[k])))
                .Add(">\n");
        W.Add("endbfchar\n");
    }
    W.Add("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    font.AddItem("ToUnicode", toUnicode);
    const std::vector<std::string>& ignored = fDoc.EmbeddedTTFIgnore();
    const std::string& family = fDoc.TrueTypeFonts()[static_cast<std::size_t>(fTrueTypeFontsIndex - 1)];
    if (fDoc.PDFA1() || (fDoc.EmbeddedTTF() && std::find(ignored.begin(), ignored.end(), family) == ignored.end()))
        EmbedFontProgram();
}

void TPdfFontTrueType::EmbedFontProgram()
{
    // The one face the font was measured with, standing alone also when it comes from a
    // collection.
    const std::optional<std::string_view> face = fDoc.SelectFontIntoDC(*this).fontData(0);
    if (!face)
        return;
    fFontFile2 = &fDoc.Xref().AddObject(std::make_unique<TPdfStream>(fDoc));
    fFontFile2->SetQuickDeflate();
    std::shared_ptr<const std::string> subset;
    if (!fDoc.EmbeddedWholeTTF()) {
        std::set<char32_t> keep;
        for (int byte = fFirstChar; byte <= fLastChar; ++byte)
            if (fWinAnsiUsed.test(static_cast<std::size_t>(byte)))
                keep.insert(WinAnsiChar(static_cast<unsigned char>(byte)));
        keep.insert(fUsedWideChar.begin(), fUsedWideChar.end());
        const std::vector<char32_t> list(keep.begin(), keep.end());
        subset = fHGDI->subset(list);
        if (subset) {
            ApplySubsetTag(SubsetTag(fName, Data()->ObjectNumber(), keep));
            if (fDoc.PDFA1() && fUnicodeFont)
                fSubsetGlyphs = SubsetGlyphs(*subset, keep);
        }
    }
    const std::string_view data = subset ? std::string_view(*subset) : *face;
    fFontFile2->Writer().Add(data);
    fFontFile2->Attributes().AddItem("Length1", static_cast<std::int32_t>(data.size()));
    fFontDescriptor->AddItem("FontFile2", *fFontFile2);
}

// Glyph 0, the glyphs of the kept characters and every glyph with an outline (the parts of
// composite glyphs and the substitutes among them).
std::vector<bool> TPdfFontTrueType::SubsetGlyphs(std::string_view ASubset, const std::set<char32_t>& AKeep) const
{
    std::vector<bool> present = GlyphsWithOutlines(ASubset);
    const auto mark = [&present](std::uint16_t glyph) {
        if (glyph >= present.size())
            present.resize(glyph + 1u);
        present[glyph] = true;
    };
    mark(0);
    const std::vector<char16_t>& map = fUnicodeFont->fUsedWideChar;
    for (const char32_t ch : AKeep) {
        const auto found = std::lower_bound(map.begin(), map.end(), ch);
        if (found != map.end() && *found == ch)
            mark(fUnicodeFont->fUsedWide[static_cast<std::size_t>(found - map.begin())].Glyph);
    }
    return present;
}

void TPdfFontTrueType::ApplySubsetTag(const std::string& ATag)
{
    const std::string name = ATag + "+" + fName;
    fName = name;
    SetName(*Data(), "BaseFont", name);
    SetName(*fFontDescriptor, "FontName", name);
    if (fUnicodeFont) {
        fUnicodeFont->fName = name;
        SetName(*fUnicodeFont->Data(), "BaseFont", name);
    }
}

} // namespace qelpdf
