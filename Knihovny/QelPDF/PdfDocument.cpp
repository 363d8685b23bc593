#include "Knihovny/QelPDF/PdfDocument.h"

#include "platform/text/Text.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfIccProfile_p.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfPageTree.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfTTF_p.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "Knihovny/QelPDF/PdfXmp_p.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/FontTableReader.h"
#include "platform/gdi/LogFont.h"

#include <nettle/md5.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace qelpdf {

namespace {

constexpr std::string_view kProducer = "Quelmar PDF engine 1.18.5109";

struct PaperSize {
    std::uint32_t width, height;
};

// Points, by TPDFPaperSize up to psLegal.
constexpr PaperSize kPaperSizes[] = {{595, 842},   {419, 595},   {842, 1190}, {1190, 1683},
                                     {1683, 2382}, {2382, 3369}, {612, 792},  {612, 1008}};

// The Windows character set of a code page.
std::int32_t CharSetOf(std::uint32_t codePage)
{
    switch (codePage) {
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    default: return 0;
    }
}

std::chrono::sys_seconds Now()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// An MD5 digest of random words, the first with the clock's ticks added.
std::array<std::uint8_t, 16> RandomFileID()
{
    std::random_device device;
    std::array<std::uint32_t, 4> words{};
    for (std::uint32_t& word : words)
        word = device() & 0x7FFFFFFF;
    words[0] += static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), bytes.data());
    std::array<std::uint8_t, 16> digest{};
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}

// A UTF-16 unit in upper case for the letters up to U+00FF (the Latin-1 upper-case table).
char16_t UpperLatin1(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

bool SameFaceName(std::u16string_view a, std::u16string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return UpperLatin1(x) == UpperLatin1(y); });
}

// The Windows PostScript name (id 6, platform 3, encoding 1, English 1033) of a "name"
// table in Windows-1252; none when the table has no such record or it lies outside.
std::optional<std::string> WindowsPostScriptName(std::string_view table)
{
    platform::FontTableReader reader(table);
    const std::uint16_t format = reader.u16();
    const std::uint16_t count = reader.u16();
    const std::uint16_t storage = reader.u16();
    if (reader.failed() || format != 0 || !reader.fits(count, 12))
        return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t platformId = reader.u16();
        const std::uint16_t encodingId = reader.u16();
        const std::uint16_t language = reader.u16();
        const std::uint16_t nameId = reader.u16();
        const std::uint16_t length = reader.u16();
        const std::uint16_t offset = reader.u16();
        if (nameId != 6 || platformId != 3 || encodingId != 1 || language != 1033)
            continue;
        platform::FontTableReader text(table);
        text.seek(std::uint64_t{storage} + offset);
        if (!text.fits(length, 1))
            return std::nullopt;
        std::string name;
        for (std::uint16_t k = 0; k < length / 2; ++k)
            name += static_cast<char>(WinAnsiByte(text.u16()).value_or('?'));
        return name;
    }
    return std::nullopt;
}

// The URL with every byte outside printable ASCII as "%" and two hexadecimal digits, so
// that characters beyond ASCII stand as their UTF-8 bytes.
std::string PercentEncoded(std::string_view url)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

// The array of Parent's children in the viewer's list: the array that follows Parent in
// Order (inserted when missing), searched for in the nested arrays too; nullptr when
// Parent is nowhere.
TPdfArray* FindOrderChildren(TPdfArray& Order, const TPdfObject& Parent)
{
    for (std::int32_t i = 0; i < Order.ItemCount(); ++i) {
        if (Order.Items(i) != &Parent)
            continue;
        if (i + 1 < Order.ItemCount())
            if (auto* children = dynamic_cast<TPdfArray*>(Order.Items(i + 1)))
                return children;
        auto children = std::make_unique<TPdfArray>(Order.ObjectMgr());
        TPdfArray* inserted = children.get();
        Order.InsertItem(i + 1, std::move(children));
        return inserted;
    }
    for (std::int32_t i = 0; i < Order.ItemCount(); ++i)
        if (auto* nested = dynamic_cast<TPdfArray*>(Order.Items(i)))
            if (TPdfArray* found = FindOrderChildren(*nested, Parent))
                return found;
    return nullptr;
}

// Sets a number entry in place, so that it keeps its position.
void SetNumber(TPdfDictionary& dictionary, std::string_view key, std::int32_t value)
{
    if (TPdfNumber* number = dictionary.PdfNumberByName(key))
        number->SetValue(value);
    else
        dictionary.AddItem(key, value);
}

// A whole position of a destination, held to the 32-bit range; NaN gives 0.
std::int32_t WholePosition(double Value)
{
    if (std::isnan(Value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(Value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

} // namespace

TPdfDocument::TPdfDocument(std::uint32_t ACodePage, bool APDFA1, std::unique_ptr<TPdfEncryption> AEncryption,
                           bool AUseOutlines)
    : FCharSet(CharSetOf(ACodePage ? ACodePage : 1250)),
      FCodePage(ACodePage ? ACodePage : 1250),
      fPDFA1(APDFA1),
      fEncryption(std::move(AEncryption)),
      FUseOutlines(AUseOutlines),
      FScreenLogPixels(FDC.logPixelsY())
{
    SetDefaultPaperSize(psA4);
    FCanvas = std::make_unique<TPdfCanvas>(*this);
    for (const std::string& family : platform::FontCatalog::installed()->families())
        FTrueTypeFonts.push_back(family);
    std::stable_sort(FTrueTypeFonts.begin(), FTrueTypeFonts.end(), [](const std::string& a, const std::string& b) {
        return platform::compareIgnoringAsciiCase(a, b) < 0;
    });
    FTrueTypeFonts.erase(std::unique(FTrueTypeFonts.begin(), FTrueTypeFonts.end()), FTrueTypeFonts.end());
    fFontFallBackIndex = FindTrueTypeFamily("Arial Unicode MS");
    if (fFontFallBackIndex < 0) {
        const auto found = std::find_if(FTrueTypeFonts.begin(), FTrueTypeFonts.end(), [](const std::string& family) {
            return family.find("Unicode") != std::string::npos;
        });
        if (found != FTrueTypeFonts.end())
            fFontFallBackIndex = static_cast<std::int32_t>(found - FTrueTypeFonts.begin());
    }
    NewDoc();
}

TPdfDocument::~TPdfDocument() = default;

void TPdfDocument::NewDoc()
{
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("NewDoc");
    fLastOutline = nullptr;
    FOutlineRoot = nullptr;
    fBookMarks.clear();
    fMissingBookmarks.clear();
    fOutlineEntries.clear();
    fDestinations.clear();
    fEncryptionObject = nullptr;
    fCurrentPage = nullptr;
    FCanvas->SetPage(nullptr);
    FXObjectList.clear();
    FFontList.clear();
    fRawPages.clear();
    FCurrentPages = nullptr;
    FMetaData = nullptr;
    fSaved = false;
    FRoot.reset();
    FInfo.reset();
    FTrailer.reset();
    FXref.reset();

    FXref = std::make_unique<TPdfXref>();
    FTrailer = std::make_unique<TPdfTrailer>(FXref.get());
    auto& catalog = FXref->AddObject(std::make_unique<TPdfDictionary>(FXref.get()));
    catalog.AddItem("Type", "Catalog");
    FTrailer->Attributes().AddItem("Root", catalog);
    FRoot = std::make_unique<TPdfCatalog>(this);
    FRoot->SetData(&catalog);
    FRoot->SetPageLayout(plSinglePage);
    if (FUseOutlines) {
        auto root = std::make_unique<TPdfOutlineRoot>(*this);
        FOutlineRoot = root.get();
        KeepOutlineEntry(std::move(root));
        catalog.AddItem("Outlines", *FOutlineRoot->Data());
    }
    CreateInfoDictionary();
    FCurrentPages = &CreatePages(nullptr);
    if (FUseOptionalContent)
        CreateOptionalContentProperties();
    if (fPDFA1) {
        if (fFileFormat == pdf13)
            fFileFormat = pdf14;
        if (fEncryption)
            throw EPdfInvalidOperation("PDF/A-1 not allowed when encryption is enabled");
        fUseFontFallBack = true;
        CreateOutputIntent();
    }
    if (fEncryption || fPDFA1)
        SetFileID(RandomFileID());
}

void TPdfDocument::CreateInfoDictionary()
{
    auto& info = FXref->AddObject(std::make_unique<TPdfDictionary>(FXref.get()));
    info.AddItemText("Producer", kProducer);
    FTrailer->Attributes().AddItem("Info", info);
    FInfo = std::make_unique<TPdfInfo>();
    FInfo->SetData(&info);
    FInfo->SetCreationDate(Now());
}

void TPdfDocument::CreateOptionalContentProperties()
{
    if (fFileFormat < pdf15)
        fFileFormat = pdf15;
    auto configuration = std::make_unique<TPdfDictionary>(FXref.get());
    configuration->AddItem("BaseState", "ON");
    configuration->AddItem("OFF", std::make_unique<TPdfArray>(FXref.get()));
    configuration->AddItem("Order", std::make_unique<TPdfArray>(FXref.get()));
    configuration->AddItem("ListMode", "AllPages");
    configuration->AddItem("RBGroups", std::make_unique<TPdfArray>(FXref.get()));
    auto properties = std::make_unique<TPdfDictionary>(FXref.get());
    properties->AddItem("D", std::move(configuration));
    properties->AddItem("OCGs", std::make_unique<TPdfArray>(FXref.get()));
    FRoot->Data()->AddItem("OCProperties", std::move(properties));
}

void TPdfDocument::CreateOutputIntent()
{
    auto& profile = FXref->AddObject(std::make_unique<TPdfStream>(*this));
    profile.Attributes().AddItem("N", 3);
    profile.Writer().Add(SrgbIccProfile());
    auto intent = std::make_unique<TPdfDictionary>(FXref.get());
    intent->AddItem("Type", "OutputIntent");
    intent->AddItem("S", "GTS_PDFA1");
    intent->AddItemText("OutputConditionIdentifier", "sRGB");
    intent->AddItemText("RegistryName", "http://www.color.org");
    intent->AddItem("DestOutputProfile", profile);
    auto intents = std::make_unique<TPdfArray>(FXref.get());
    intents->AddItem(std::move(intent));
    TPdfDictionary& catalog = *FRoot->Data();
    catalog.AddItem("OutputIntents", std::move(intents));

    auto& metadata = FXref->AddObject(std::make_unique<TPdfStream>(*this));
    metadata.SetFilter("");
    metadata.Attributes().AddItem("Subtype", "XML");
    metadata.Attributes().AddItem("Type", "Metadata");
    catalog.AddItem("Metadata", metadata);
    FMetaData = &metadata;
}

TPdfDictionary& TPdfDocument::EncryptionObject()
{
    if (!fEncryptionObject) {
        auto dictionary = std::make_unique<TPdfDictionary>(FXref.get());
        fEncryptionObject = dictionary.get();
        FTrailer->Attributes().AddItem("Encrypt", std::move(dictionary));
    }
    return *fEncryptionObject;
}

void TPdfDocument::SetFileID(const std::array<std::uint8_t, 16>& AFileID)
{
    fFileID = AFileID;
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "<";
    for (const std::uint8_t byte : fFileID) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    text += '>';
    auto id = std::make_unique<TPdfArray>(FXref.get());
    id->AddItem(std::make_unique<TPdfRawText>(text));
    id->AddItem(std::make_unique<TPdfRawText>(text));
    FTrailer->Attributes().AddItem("ID", std::move(id));
    if (fEncryption)
        fEncryption->AttachDocument(*this);
}

TPdfDictionary& TPdfDocument::CreatePages(TPdfDictionary* Parent)
{
    auto& node = FXref->AddObject(std::make_unique<TPdfDictionary>(FXref.get()));
    node.MarkSaveAtTheEnd();
    node.AddItem("Type", "Pages");
    node.AddItem("Kids", std::make_unique<TPdfArray>(FXref.get()));
    node.AddItem("Count", 0);
    if (Parent && Parent->TypeOf() == "Pages")
        AddPageToTree(*Parent, node);
    else
        FRoot->SetPages(node);
    return node;
}

void TPdfDocument::SetCurrentPages(TPdfDictionary& APages)
{
    if (APages.TypeOf() != "Pages" || APages.ObjectType() != otIndirectObject)
        throw EPdfInvalidValue("SetCurrentPages");
    FCurrentPages = &APages;
}

std::unique_ptr<TPdfPage> TPdfDocument::CreatePage()
{
    return std::make_unique<TPdfPage>(*this);
}

TPdfPage& TPdfDocument::AddPage()
{
    if (!FCurrentPages)
        throw EPdfInvalidOperation("AddPage");
    TPdfPage& page = FXref->AddObject(CreatePage());
    fRawPages.push_back(&page);
    AddPageToTree(*FCurrentPages, page);
    page.AddItem("Type", "Page");
    page.AddItem("Parent", *FCurrentPages);
    auto resources = std::make_unique<TPdfDictionary>(FXref.get());
    resources->AddItem("Font", std::make_unique<TPdfDictionary>(FXref.get()));
    resources->AddItem("XObject", std::make_unique<TPdfDictionary>(FXref.get()));
    resources->AddItem("ProcSet", TPdfArray::CreateNames(FXref.get(), {"PDF", "Text", "ImageC"}));
    page.AddItem("Resources", std::move(resources));
    page.AddItem("Contents", FXref->AddObject(std::make_unique<TPdfStream>(*this)));
    fCurrentPage = &page;
    FCanvas->SetPage(&page);
    return page;
}

bool TPdfDocument::SaveToFile(const std::string& aFileName)
{
    try {
        platform::atomicWrite(aFileName, [this](std::ostream& out) { SaveToStream(out); });
        return true;
    } catch (...) {
        return false;
    }
}

void TPdfDocument::SaveToStream(std::ostream& AStream, std::optional<std::chrono::sys_seconds> ForceModDate)
{
    if (!fCurrentPage)
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    SaveToStreamDirectBegin(AStream, ForceModDate);
    SaveToStreamDirectEnd();
}

void TPdfDocument::SaveToStreamDirectBegin(std::ostream& AStream,
                                           std::optional<std::chrono::sys_seconds> ForceModDate)
{
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("SaveToStreamDirectBegin called twice");
    if (fSaved)
        throw EPdfInvalidOperation("SaveToStreamDirectBegin: document already saved");
    FInfo->SetModDate(ForceModDate.value_or(Now()));
    FRoot->StoreOpenAction();
    if (fPDFA1) {
        // PDF/A-1 rests on PDF 1.4 and needs its binary comment line.
        if (fFileFormat == pdf13)
            fFileFormat = pdf14;
        WriteXmpMetadata();
    }
    fSaveToStreamWriter = std::make_unique<TPdfWrite>(this, AStream);
    fSaved = true;
    switch (fFileFormat) {
    case pdf13: fSaveToStreamWriter->Add("%PDF-1.3\n"); break;
    case pdf14: fSaveToStreamWriter->Add("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"); break;
    case pdf15: fSaveToStreamWriter->Add("%PDF-1.5\n%\xF1\xF2\xF3\xF4\n"); break;
    case pdf16: fSaveToStreamWriter->Add("%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"); break;
    }
}

void TPdfDocument::WriteXmpMetadata()
{
    TPdfWrite& w = FMetaData->Writer();
    const TPdfInfo& info = *FInfo;
    TXmpPacket packet;
    packet.createDate = info.CreationDate();
    packet.modifyDate = info.ModDate();
    packet.creatorTool = info.Creator();
    packet.title = info.Title();
    packet.creator = info.Author();
    packet.description = info.Subject();
    packet.keywords = info.Keywords();
    packet.producer = kProducer;
    WriteXmpPacket(w, packet);
}

void TPdfDocument::SaveToStreamDirectPageFlush(bool FlushCurrentPageNow)
{
    if (!FXref || !fSaveToStreamWriter || !fCurrentPage)
        throw EPdfInvalidOperation("SaveToStreamDirectPageFlush");
    FCanvas->EndOpenMarkedContent();
    if (FlushCurrentPageNow)
        FXref->ForceSaveNow(*fCurrentPage);
    for (auto numbers = FXref->TakeFlushable(); !numbers.empty(); numbers = FXref->TakeFlushable())
        for (const std::int32_t number : numbers)
            WriteObject(FXref->GetItem(number));
    if (FlushCurrentPageNow)
        CloseWrittenPage();
}

void TPdfDocument::CloseWrittenPage()
{
    FCanvas->SetPage(nullptr);
    const TPdfObject* contents = fCurrentPage->ValueByName("Contents");
    fCurrentPage->Clear();
    fCurrentPage = nullptr;
    if (contents)
        FXref->ReleaseIfWritten(contents->ObjectNumber());
}

void TPdfDocument::SaveToStreamDirectEnd()
{
    if (!FXref || !fSaveToStreamWriter)
        throw EPdfInvalidOperation("SaveToStreamDirectEnd");
    // The writer goes whatever happens.
    struct WriterReset {
        std::unique_ptr<TPdfWrite>& writer;
        ~WriterReset() { writer.reset(); }
    } reset{fSaveToStreamWriter};
    TPdfWrite& W = *fSaveToStreamWriter;
    FCanvas->EndOpenMarkedContent();
    if (FOutlineRoot)
        FOutlineRoot->Save();
    for (std::size_t i = 0; i < FFontList.size(); ++i)
        if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(FFontList[i].get()))
            trueType->FinishFontOnSave();
    const bool streamXref = fFileFormat >= pdf15 && !fPDFA1;
    if (streamXref)
        FTrailer->ToCrossReference(*this);
    WriteRemainingObjects();
    FTrailer->SetXrefAddress(W.Position());
    if (!streamXref)
        FXref->WriteXrefTable(W);
    SetNumber(FTrailer->Attributes(), "Size", FXref->ItemCount());
    FTrailer->WriteTrailer(W);
    W.Save();
}

void TPdfDocument::WriteRemainingObjects()
{
    const TPdfObject* crossReference = FTrailer->CrossReference();
    for (std::int32_t number = 1; number < FXref->ItemCount(); ++number) {
        TPdfXrefEntry& entry = FXref->GetItem(number);
        if (entry.ByteOffset() <= 0 && entry.Value() != crossReference)
            WriteObject(entry);
    }
}

void TPdfDocument::WriteObject(TPdfXrefEntry& AEntry)
{
    TPdfWrite& W = *fSaveToStreamWriter;
    AEntry.SetByteOffset(W.Position());
    AEntry.Value()->WriteValueTo(W);
}

void TPdfDocument::SetDefaultPageWidth(std::uint32_t AValue)
{
    FDefaultPageWidth = AValue;
    FDefaultPaperSize = psUserDefined;
}

void TPdfDocument::SetDefaultPageHeight(std::uint32_t AValue)
{
    FDefaultPageHeight = AValue;
    FDefaultPaperSize = psUserDefined;
}

void TPdfDocument::SetDefaultPaperSize(TPDFPaperSize AValue)
{
    FDefaultPaperSize = AValue;
    if (AValue == psUserDefined)
        return;
    FDefaultPageWidth = kPaperSizes[AValue].width;
    FDefaultPageHeight = kPaperSizes[AValue].height;
}

void TPdfDocument::SetDefaultPageLandscape(bool AValue)
{
    if (AValue != DefaultPageLandscape())
        std::swap(FDefaultPageWidth, FDefaultPageHeight);
}

void TPdfDocument::SetGeneratePDF15File(bool AValue)
{
    if (fFileFormat != pdf16)
        fFileFormat = AValue ? pdf15 : pdf14;
}

void TPdfDocument::SetPDFA1(bool AValue)
{
    if (AValue && fEncryption)
        throw EPdfInvalidOperation("PDF/A-1 not allowed when encryption is enabled");
    if (AValue && FUseOptionalContent)
        throw EPdfInvalidOperation("PDF/A-1 not allowed when optional content is enabled");
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("SetPDFA1");
    fPDFA1 = AValue;
    NewDoc();
}

std::int32_t TPdfDocument::FindTrueTypeFamily(std::string_view AName)
{
    if (!FTrueTypeFontLastName.empty() && platform::compareIgnoringAsciiCase(AName, FTrueTypeFontLastName) == 0)
        return FTrueTypeFontLastIndex;
    const auto found = std::lower_bound(FTrueTypeFonts.begin(), FTrueTypeFonts.end(), AName,
                                        [](const std::string& family, std::string_view name) {
                                            return platform::compareIgnoringAsciiCase(family, name) < 0;
                                        });
    if (found == FTrueTypeFonts.end() || platform::compareIgnoringAsciiCase(*found, AName) != 0)
        return -1;
    FTrueTypeFontLastName = AName;
    FTrueTypeFontLastIndex = static_cast<std::int32_t>(found - FTrueTypeFonts.begin());
    return FTrueTypeFontLastIndex;
}

std::string TPdfDocument::FontFallBackName() const
{
    return fFontFallBackIndex < 0 ? std::string() : FTrueTypeFonts[static_cast<std::size_t>(fFontFallBackIndex)];
}

void TPdfDocument::SetFontFallBackName(std::string_view AName)
{
    fFontFallBackIndex = FindTrueTypeFamily(AName);
}

std::int32_t TPdfDocument::FontFallBackIndexFor(char16_t AChar, const TPdfFontTrueType& AFont)
{
    if (fFontFallBackIndex >= 0)
        return fFontFallBackIndex;
    const auto key = std::make_tuple(AFont.TrueTypeFontsIndex(), AFont.Style(), AChar);
    if (const auto known = fFontFallBackFor.find(key); known != fFontFallBackFor.end())
        return known->second;
    const std::string& family = FTrueTypeFonts[static_cast<std::size_t>(AFont.TrueTypeFontsIndex() - 1)];
    const std::optional<std::string> found = platform::FontCatalog::installed()->familyWithCharacter(
        AChar, family, (AFont.Style() & pfsBold) ? platform::FW_BOLD : platform::FW_NORMAL,
        (AFont.Style() & pfsItalic) != 0);
    const std::int32_t index = found ? FindTrueTypeFamily(*found) : -1;
    fFontFallBackFor.emplace(key, index);
    return index;
}

TPdfFont& TPdfDocument::RegisterFont(std::unique_ptr<TPdfFont> AFont)
{
    TPdfFont& font = *AFont;
    font.SetShortCut("F" + std::to_string(FFontList.size()));
    font.Data()->AddItem("Name", std::string_view(font.ShortCut()));
    FFontList.push_back(std::move(AFont));
    return font;
}

TPdfFont* TPdfDocument::FindStandardFont(std::string_view AName) const
{
    for (const auto& font : FFontList)
        if (font->TrueTypeFontsIndex() == 0 && font->Name() == AName)
            return font.get();
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindTrueTypeFont(std::int32_t AFamilyNumber, TPdfFontStyles AStyle,
                                                 std::int32_t ACharSet) const
{
    if (AFamilyNumber < 0)
        return nullptr;
    for (const auto& font : FFontList) {
        auto* trueType = dynamic_cast<TPdfFontTrueType*>(font.get());
        if (trueType && !trueType->Unicode() && trueType->TrueTypeFontsIndex() == AFamilyNumber &&
            trueType->Style() == AStyle && trueType->LogFont().lfCharSet == ACharSet)
            return trueType;
    }
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindFontByLogFont(const platform::LogFont& ALogFont) const
{
    for (const auto& font : FFontList) {
        auto* trueType = dynamic_cast<TPdfFontTrueType*>(font.get());
        if (trueType && !trueType->Unicode() && trueType->LogFont().lfWeight == ALogFont.lfWeight &&
            trueType->LogFont().lfItalic == ALogFont.lfItalic &&
            SameFaceName(trueType->LogFont().lfFaceName, ALogFont.lfFaceName))
            return trueType;
    }
    return nullptr;
}

const platform::MemoryDC& TPdfDocument::SelectFontIntoDC(const TPdfFontTrueType& AFont)
{
    FDC.selectFont(AFont.GdiFont());
    return FDC;
}

const std::optional<platform::TextMetrics>& TPdfDocument::FontMetrics(const platform::LogFont& ALogFont)
{
    auto found = fFontMetrics.find(ALogFont);
    if (found == fFontMetrics.end()) {
        std::optional<platform::TextMetrics> metrics;
        if (const auto font = platform::GdiFont::create(ALogFont))
            metrics = font->textMetrics();
        found = fFontMetrics.emplace(ALogFont, metrics).first;
    }
    return found->second;
}

std::string TPdfDocument::PostScriptFontName(const std::shared_ptr<const platform::GdiFont>& AFont,
                                             TPdfFontStyles AStyle)
{
    const std::string& family = AFont->familyName();
    std::string name;
    for (const char c : family)
        if (c > ' ' && c < 127)
            name += c;
    if ((AStyle & pfsBold) && (AStyle & pfsItalic))
        name += ",BoldItalic";
    else if (AStyle & pfsItalic)
        name += ",Italic";
    else if (AStyle & pfsBold)
        name += ",Bold";
    if (std::any_of(family.begin(), family.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        FDC.selectFont(AFont);
        if (const auto table = ReadTrueTypeTable(FDC, "name"))
            if (auto postScript = WindowsPostScriptName(*table))
                name = std::move(*postScript);
    }
    return name;
}

std::int32_t TPdfDocument::AddXObject(std::string_view AName, std::unique_ptr<TPdfXObject> AXObject)
{
    if (GetXObject(AName))
        throw EPdfInvalidValue("AddXObject: dup name " + std::string(AName));
    if (!AXObject || AXObject->Attributes().TypeOf() != "XObject" || !AXObject->Attributes().ValueByName("Subtype"))
        throw EPdfInvalidValue("AddXObject: invalid TPdfImage " + std::string(AName));
    return RegisterXObject(&FXref->AddObject(std::move(AXObject)), AName);
}

std::int32_t TPdfDocument::RegisterXObject(TPdfXObject* AObject, std::string_view AName)
{
    if (!AObject)
        throw EPdfInvalidValue("RegisterXObject: no AObject");
    if (AObject->Attributes().TypeOf() != "XObject")
        throw EPdfInvalidValue("RegisterXObject: no XObject");
    if (AObject->ObjectType() == otDirectObject)
        throw EPdfInvalidOperation("RegisterXObject");
    if (AObject->Attributes().ValueByName("Name"))
        return -1;
    if (GetXObject(AName))
        throw EPdfInvalidValue("RegisterXObject: dup name " + std::string(AName));
    AObject->Attributes().AddItem("Name", AName);
    FXObjectList.push_back(AObject);
    return static_cast<std::int32_t>(FXObjectList.size()) - 1;
}

TPdfXObject* TPdfDocument::GetXObject(std::string_view AName) const
{
    for (TPdfXObject* object : FXObjectList)
        if (const TPdfName* name = object->Attributes().PdfNameByName("Name"); name && name->Value() == AName)
            return object;
    return nullptr;
}

std::string TPdfDocument::GetXObjectImageName(const TPdfImageHash& Hash, std::int32_t Width, std::int32_t Height,
                                              std::string_view HashedBytes) const
{
    if (Hash == TPdfImageHash{})
        return {};
    for (TPdfXObject* object : FXObjectList) {
        const auto* image = dynamic_cast<const TPdfImage*>(object);
        if (image && image->Hash() == Hash && image->PixelWidth() == Width && image->PixelHeight() == Height &&
            image->HashedBytes() == HashedBytes)
            if (const TPdfName* name = object->Attributes().PdfNameByName("Name"))
                return name->Value();
    }
    return {};
}

std::string TPdfDocument::CreateOrGetImage(const platform::Bitmap& B, const TPdfBox* DrawAt, const TPdfBox* ClipRc)
{
    if (fForceNoBitmapReuse)
        return DrawImage(AddImage(CreateBitmapImage(B)), DrawAt, ClipRc);
    const TPdfImageHash hash = ImageReuseHash(B);
    std::string bytes = ImageReuseBytes(B);
    std::string name = GetXObjectImageName(hash, B.width, B.height, bytes);
    if (name.empty()) {
        std::unique_ptr<TPdfImage> image = CreateBitmapImage(B);
        image->SetHash(hash, std::move(bytes));
        name = AddImage(std::move(image));
    }
    return DrawImage(std::move(name), DrawAt, ClipRc);
}

std::string TPdfDocument::CreateOrGetJpegImage(std::string_view AJpegFile, const TPdfBox* DrawAt,
                                               const TPdfBox* ClipRc)
{
    auto image = TPdfImage::CreateJpegDirect(*this, AJpegFile);
    if (image->PixelWidth() == 0)
        return {};
    if (fForceNoBitmapReuse)
        return DrawImage(AddImage(std::move(image)), DrawAt, ClipRc);
    const TPdfImageHash hash = HashImageBytes(kImageHashStart, AJpegFile);
    std::string name = GetXObjectImageName(hash, image->PixelWidth(), image->PixelHeight(), AJpegFile);
    if (name.empty()) {
        image->SetHash(hash, std::string(AJpegFile));
        name = AddImage(std::move(image));
    }
    return DrawImage(std::move(name), DrawAt, ClipRc);
}

std::unique_ptr<TPdfImage> TPdfDocument::CreateBitmapImage(const platform::Bitmap& B)
{
    // A colour key does not survive lossy compression.
    if (fForceJPEGCompression != 0 && B.transparentColor < 0)
        if (auto jpeg = TPdfImage::CreateJpegCompressed(*this, B, fForceJPEGCompression))
            return jpeg;
    return std::make_unique<TPdfImage>(*this, B);
}

std::string TPdfDocument::AddImage(std::unique_ptr<TPdfImage> AImage)
{
    std::string name = "QelImg" + std::to_string(FXObjectList.size());
    AddXObject(name, std::move(AImage));
    return name;
}

std::string TPdfDocument::DrawImage(std::string AName, const TPdfBox* DrawAt, const TPdfBox* ClipRc)
{
    if (DrawAt && ClipRc)
        FCanvas->DrawXObjectEx(DrawAt->Left, DrawAt->Top, DrawAt->Width, DrawAt->Height, ClipRc->Left, ClipRc->Top,
                               ClipRc->Width, ClipRc->Height, AName);
    else if (DrawAt)
        FCanvas->DrawXObject(DrawAt->Left, DrawAt->Top, DrawAt->Width, DrawAt->Height, AName);
    return AName;
}

void TPdfDocument::SetUseOptionalContent(bool AValue)
{
    if (AValue && fPDFA1)
        throw EPdfInvalidOperation("PDF/A-1 not allowed when optional content is enabled");
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("SetUseOptionalContent");
    FUseOptionalContent = AValue;
    NewDoc();
}

TPdfDictionary* TPdfDocument::OptionalContentConfiguration() const
{
    const TPdfDictionary* properties = FRoot->Data()->PdfDictionaryByName("OCProperties");
    return properties ? properties->PdfDictionaryByName("D") : nullptr;
}

TPdfOptionalContentGroup* TPdfDocument::CreateOptionalContentGroup(TPdfOptionalContentGroup* ParentContentGroup,
                                                                   std::u16string_view Title, bool Visible)
{
    if (!FUseOptionalContent)
        return nullptr;
    auto& group = FXref->AddObject(std::make_unique<TPdfOptionalContentGroup>(FXref.get()));
    group.AddItem("Type", "OCG");
    group.AddItemTextString("Name", Title);
    const TPdfDictionary* properties = FRoot->Data()->PdfDictionaryByName("OCProperties");
    if (!properties)
        return &group;
    if (TPdfDictionary* configuration = properties->PdfDictionaryByName("D")) {
        TPdfArray* list = configuration->PdfArrayByName("Order");
        if (list && ParentContentGroup)
            list = FindOrderChildren(*list, *ParentContentGroup);
        if (list)
            list->AddItem(group);
        if (TPdfArray* off = configuration->PdfArrayByName("OFF"); off && !Visible)
            off->AddItem(group);
    }
    if (TPdfArray* groups = properties->PdfArrayByName("OCGs"))
        groups->AddItem(group);
    return &group;
}

void TPdfDocument::CreateOptionalContentRadioGroup(std::span<TPdfOptionalContentGroup* const> ContentGroups)
{
    if (!FUseOptionalContent || ContentGroups.empty())
        return;
    const TPdfDictionary* configuration = OptionalContentConfiguration();
    TPdfArray* radioGroups = configuration ? configuration->PdfArrayByName("RBGroups") : nullptr;
    if (!radioGroups)
        return;
    auto radio = std::make_unique<TPdfArray>(FXref.get());
    for (const TPdfOptionalContentGroup* group : ContentGroups)
        if (group)
            radio->AddItem(*group);
    if (radio->ItemCount() > 0)
        radioGroups->AddItem(std::move(radio));
}

TPdfOutlineRoot& TPdfDocument::OutlineRoot() const
{
    if (!FOutlineRoot)
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    return *FOutlineRoot;
}

TPdfOutlineEntry* TPdfDocument::CreateOutline(std::u16string_view Title, std::int32_t Level, float TopPosition)
{
    TPdfOutlineEntry* parent = fLastOutline;
    if (parent) {
        while (parent->Level() >= Level && parent->Parent())
            parent = parent->Parent();
    } else {
        if (!FOutlineRoot)
            return nullptr;
        parent = FOutlineRoot;
    }
    TPdfOutlineEntry& entry = parent->AddChild(WholePosition(std::trunc(TopPosition)));
    entry.SetTitle(std::u16string(Title));
    entry.SetLevel(Level);
    fLastOutline = &entry;
    return &entry;
}

TPdfOutlineEntry& TPdfDocument::KeepOutlineEntry(std::unique_ptr<TPdfOutlineEntry> AEntry)
{
    fOutlineEntries.push_back(std::move(AEntry));
    return *fOutlineEntries.back();
}

TPdfDestination& TPdfDocument::CreateDestination()
{
    fDestinations.push_back(std::make_unique<TPdfDestination>(*this));
    return *fDestinations.back();
}

TPdfDestination* TPdfDocument::BookMark(std::string_view aBookmarkName) const
{
    const auto found = std::find_if(fBookMarks.begin(), fBookMarks.end(),
                                    [aBookmarkName](const auto& bookmark) { return bookmark.first == aBookmarkName; });
    return found == fBookMarks.end() ? nullptr : found->second;
}

void TPdfDocument::CreateBookMark(float TopPosition, std::string_view aBookmarkName)
{
    if (!fCurrentPage)
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    if (aBookmarkName.empty() || BookMark(aBookmarkName))
        throw EPdfInvalidValue("Duplicated or void bookmark name \"" + std::string(aBookmarkName) + "\"");
    TPdfDestination& destination = CreateDestination();
    destination.SetDestinationType(dtXYZ);
    destination.SetZoom(0);
    destination.SetLeft(0);
    destination.SetTop(WholePosition(std::nearbyint(TopPosition)));
    fBookMarks.emplace_back(aBookmarkName, &destination);
    for (auto waiting = fMissingBookmarks.size(); waiting-- > 0;) {
        if (fMissingBookmarks[waiting].first != aBookmarkName)
            continue;
        fMissingBookmarks[waiting].second->AddItem("Dest", destination.GetValue());
        fMissingBookmarks.erase(fMissingBookmarks.begin() + static_cast<std::ptrdiff_t>(waiting));
    }
}

TPdfDictionary& TPdfDocument::CreateAnnotation(TPdfAnnotationSubType AType, const TPdfRect& ARect,
                                               TPdfAnnotationBorder BorderStyle, std::int32_t BorderWidth)
{
    constexpr std::string_view subTypes[] = {"Text", "Link"};
    constexpr std::string_view borders[] = {"S", "D", "B", "I", "U"};
    TPdfPage& page = FCanvas->Page();
    auto& annotation = FXref->AddObject(std::make_unique<TPdfDictionary>(FXref.get()));
    annotation.MarkSaveAtTheEnd();
    annotation.AddItem("Type", "Annot");
    annotation.AddItem("Subtype", subTypes[AType]);
    annotation.AddItem("F", 4);
    if (BorderStyle != abSolid || BorderWidth != 1) {
        auto border = std::make_unique<TPdfDictionary>(FXref.get());
        if (BorderStyle != abSolid)
            border->AddItem("S", borders[BorderStyle]);
        if (BorderWidth != 1)
            border->AddItem("W", BorderWidth);
        annotation.AddItem("BS", std::move(border));
    }
    annotation.AddItem("Rect", TPdfArray::CreateReals(FXref.get(), {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom}));
    TPdfArray* annotations = page.PdfArrayByName("Annots");
    if (!annotations) {
        page.AddItem("Annots", std::make_unique<TPdfArray>(FXref.get()));
        annotations = page.PdfArrayByName("Annots");
    }
    annotations->AddItem(annotation);
    return annotation;
}

TPdfDictionary& TPdfDocument::CreateLink(const TPdfRect& ARect, std::string_view aBookmarkName,
                                         TPdfAnnotationBorder BorderStyle, std::int32_t BorderWidth)
{
    TPdfDictionary& link = CreateAnnotation(asLink, ARect, BorderStyle, BorderWidth);
    if (const TPdfDestination* destination = BookMark(aBookmarkName))
        link.AddItem("Dest", destination->GetValue());
    else
        fMissingBookmarks.emplace_back(aBookmarkName, &link);
    return link;
}

TPdfDictionary& TPdfDocument::CreateHyperLink(const TPdfRect& ARect, std::string_view url,
                                              TPdfAnnotationBorder BorderStyle, std::int32_t BorderWidth)
{
    TPdfDictionary& link = CreateAnnotation(asLink, ARect, BorderStyle, BorderWidth);
    auto& action = FXref->AddObject(std::make_unique<TPdfDictionary>(FXref.get()));
    action.MarkSaveAtTheEnd();
    action.AddItem("S", "URI");
    action.AddItemText("URI", PercentEncoded(url));
    link.AddItem("A", action);
    return link;
}

} // namespace qelpdf
