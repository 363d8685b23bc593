#include "Knihovny/QelPDF/PdfDocument.h"

#include "platform/text/Text.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocument_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfIccProfile_p.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfPageTree.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "platform/gdi/FontCatalog.h"

#include <nettle/md5.h>

#include <algorithm>
#include <random>
#include <utility>

namespace qelpdf {

using pdfdocument::kProducer;
using pdfdocument::Now;

namespace {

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

} // namespace

TPdfDocument::TPdfDocument(std::uint32_t ACodePage, bool APDFA1, std::unique_ptr<TPdfEncryption> AEncryption,
                           bool AUseOutlines)
    : FCharSet(CharSetOf(ACodePage ? ACodePage : 1250)), FCodePage(ACodePage ? ACodePage : 1250), fPDFA1(APDFA1),
      fEncryption(std::move(AEncryption)), FUseOutlines(AUseOutlines), FScreenLogPixels(FDC.logPixelsY())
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
    FWinAnsiTrueTypeFonts.clear();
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

} // namespace qelpdf
