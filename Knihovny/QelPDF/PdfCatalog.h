#pragma once

#include "Knihovny/QelPDF/PdfDictionaryWrapper.h"

#include <set>

namespace qelpdf {

class TPdfDestination;
class TPdfDocumentContext;

enum TPdfPageLayout { plSinglePage, plOneColumn, plTwoColumnLeft, plTwoColumnRight };
enum TPdfPageMode { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen };
enum TPdfViewerPreference {
    vpHideToolbar,
    vpHideMenubar,
    vpHideWindowUI,
    vpFitWindow,
    vpCenterWindow,
    vpEnforcePrintScaling,
};
using TPdfViewerPreferences = std::set<TPdfViewerPreference>;

// The document catalog: page tree, page layout, page mode and viewer preferences. Every
// accessor raises EPdfInvalidOperation "TPdfCatalog" when no dictionary is wrapped.
class TPdfCatalog : public TPdfDictionaryWrapper {
public:
    // AOwner, when given, is the document whose file format the print-scaling preference
    // raises to PDF 1.6.
    explicit TPdfCatalog(TPdfDocumentContext* AOwner) : FOwner(AOwner) {}

    // plSinglePage when absent or unknown. Writing changes an existing name in place.
    TPdfPageLayout PageLayout() const;
    void SetPageLayout(TPdfPageLayout AValue);
    // pmUseNone when absent or unknown. Writing changes an existing name in place.
    TPdfPageMode PageMode() const;
    void SetPageMode(TPdfPageMode AValue);
    // "NonFullScreenPageMode" of "ViewerPreferences" (created when missing); pmUseNone and
    // pmFullScreen remove the entry.
    TPdfPageMode NonFullScreenPageMode() const;
    void SetNonFullScreenPageMode(TPdfPageMode AValue);
    // The members whose key is in "ViewerPreferences". Writing sets the keys of the members
    // and removes the others; print scaling also sets "Enforce" [/PrintScaling].
    TPdfViewerPreferences ViewerPreference() const;
    void SetViewerPreference(const TPdfViewerPreferences& AValue);
    // The page-tree root. Raises EPdfInvalidOperation "GetPages" when there is none.
    TPdfDictionary& Pages() const;
    // Takes a numbered dictionary of type "Pages" as the root; any other is ignored.
    void SetPages(TPdfDictionary& AValue);
    // The destination shown when the file is opened, nullptr for none.
    TPdfDestination* OpenAction() const { return FOpenAction; }
    void SetOpenAction(TPdfDestination* AValue) { FOpenAction = AValue; }
    // Sets "OpenAction" to the destination's array, or removes it without one.
    void StoreOpenAction();

private:
    TPdfDictionary& ViewerPreferences();

    TPdfDestination* FOpenAction = nullptr;
    TPdfDocumentContext* FOwner;
};

} // namespace qelpdf
