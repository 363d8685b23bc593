#include "Knihovny/QelPDF/PdfCatalog.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfOutline.h"

#include <array>
#include <string_view>

namespace qelpdf {

namespace {

constexpr std::array<std::string_view, 4> kLayoutNames = {"SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};
constexpr std::array<std::string_view, 4> kModeNames = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
// Keys of the viewer preferences in the order they are applied.
constexpr std::array<std::string_view, 6> kPreferenceKeys = {"HideToolbar", "HideMenubar",  "HideWindowUI",
                                                             "FitWindow",   "CenterWindow", "PrintScaling"};

constexpr const char* kCaller = "TPdfCatalog";

// The index of the name held by the entry in the table, or fallback.
template <std::size_t N>
std::size_t NameIndex(const TPdfDictionary* dictionary, std::string_view key,
                      const std::array<std::string_view, N>& names, std::size_t fallback)
{
    const TPdfName* name = dictionary ? dictionary->PdfNameByName(key) : nullptr;
    for (std::size_t i = 0; name && i < N; ++i)
        if (names[i] == name->Value())
            return i;
    return fallback;
}

// Sets the entry's name text in place, or adds the entry.
void SetName(TPdfDictionary& dictionary, std::string_view key, std::string_view value)
{
    if (TPdfName* name = dictionary.PdfNameByName(key))
        name->SetValue(std::string(value));
    else
        dictionary.AddItem(key, value);
}

} // namespace

TPdfPageLayout TPdfCatalog::PageLayout() const
{
    return static_cast<TPdfPageLayout>(NameIndex(&Dictionary(kCaller), "PageLayout", kLayoutNames, plSinglePage));
}

void TPdfCatalog::SetPageLayout(TPdfPageLayout AValue)
{
    SetName(Dictionary(kCaller), "PageLayout", kLayoutNames[AValue]);
}

TPdfPageMode TPdfCatalog::PageMode() const
{
    return static_cast<TPdfPageMode>(NameIndex(&Dictionary(kCaller), "PageMode", kModeNames, pmUseNone));
}

void TPdfCatalog::SetPageMode(TPdfPageMode AValue)
{
    SetName(Dictionary(kCaller), "PageMode", kModeNames[AValue]);
}

TPdfDictionary& TPdfCatalog::ViewerPreferences()
{
    TPdfDictionary& catalog = Dictionary(kCaller);
    if (TPdfDictionary* preferences = catalog.PdfDictionaryByName("ViewerPreferences"))
        return *preferences;
    catalog.AddItem("ViewerPreferences", std::make_unique<TPdfDictionary>(catalog.ObjectMgr()));
    return *catalog.PdfDictionaryByName("ViewerPreferences");
}

TPdfPageMode TPdfCatalog::NonFullScreenPageMode() const
{
    const TPdfDictionary* preferences = Dictionary(kCaller).PdfDictionaryByName("ViewerPreferences");
    return static_cast<TPdfPageMode>(NameIndex(preferences, "NonFullScreenPageMode", kModeNames, pmUseNone));
}

void TPdfCatalog::SetNonFullScreenPageMode(TPdfPageMode AValue)
{
    TPdfDictionary& preferences = ViewerPreferences();
    if (AValue == pmUseNone || AValue == pmFullScreen)
        preferences.RemoveItem("NonFullScreenPageMode");
    else
        SetName(preferences, "NonFullScreenPageMode", kModeNames[AValue]);
}

TPdfViewerPreferences TPdfCatalog::ViewerPreference() const
{
    TPdfViewerPreferences members;
    const TPdfDictionary* preferences = Dictionary(kCaller).PdfDictionaryByName("ViewerPreferences");
    for (std::size_t i = 0; preferences && i < kPreferenceKeys.size(); ++i)
        if (preferences->ValueByName(kPreferenceKeys[i]))
            members.insert(static_cast<TPdfViewerPreference>(i));
    return members;
}

void TPdfCatalog::SetViewerPreference(const TPdfViewerPreferences& AValue)
{
    if (AValue.empty() && !Dictionary(kCaller).PdfDictionaryByName("ViewerPreferences"))
        return;
    TPdfDictionary& preferences = ViewerPreferences();
    for (std::size_t i = 0; i < kPreferenceKeys.size(); ++i) {
        const auto member = static_cast<TPdfViewerPreference>(i);
        if (!AValue.contains(member))
            preferences.RemoveItem(kPreferenceKeys[i]);
        else if (member == vpEnforcePrintScaling)
            preferences.AddItem(kPreferenceKeys[i], "None");
        else
            preferences.AddItem(kPreferenceKeys[i], std::make_unique<TPdfBoolean>(true));
    }
    if (AValue.contains(vpEnforcePrintScaling)) {
        preferences.AddItem("Enforce", TPdfArray::CreateNames(preferences.ObjectMgr(), {"PrintScaling"}));
        if (FOwner)
            FOwner->SetFileFormat(pdf16);
    } else {
        preferences.RemoveItem("Enforce");
    }
}

TPdfDictionary& TPdfCatalog::Pages() const
{
    TPdfDictionary* pages = Dictionary(kCaller).PdfDictionaryByName("Pages");
    if (!pages)
        throw EPdfInvalidOperation("GetPages");
    return *pages;
}

void TPdfCatalog::SetPages(TPdfDictionary& AValue)
{
    if (AValue.TypeOf() == "Pages")
        Dictionary(kCaller).AddItem("Pages", AValue);
}

void TPdfCatalog::StoreOpenAction()
{
    TPdfDictionary& catalog = Dictionary(kCaller);
    if (FOpenAction)
        catalog.AddItem("OpenAction", FOpenAction->GetValue());
    else
        catalog.RemoveItem("OpenAction");
}

} // namespace qelpdf
