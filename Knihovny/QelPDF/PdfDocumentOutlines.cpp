// TPdfDocument: the outline tree, destinations and bookmarks, annotations and links.
#include "Knihovny/QelPDF/PdfDocument.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qelpdf {

namespace {

// A whole position of a destination, held to the 32-bit range; NaN gives 0.
std::int32_t WholePosition(double Value)
{
    if (std::isnan(Value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(Value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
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

} // namespace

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
    fDestinations.push_back(std::make_unique<TPdfDestination>(*this, FCanvas->Page()));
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
