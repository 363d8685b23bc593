#pragma once

#include "Knihovny/QelPDF/PdfStream.h"

namespace platform {
class Metafile;
}

namespace qelpdf {

class TPdfDictionary;
class TPdfCanvasContext;

// A form XObject: a whole metafile rendered once into its own content stream, one point per
// metafile unit, so that pages draw it by name as often as they like. The metafile's outline,
// bookmark and link comments are ignored: a form has no page to hold them. It is not
// registered; AddXObject or RegisterXObject names it.
class TPdfForm : public TPdfXObject {
public:
    TPdfForm(TPdfCanvasContext& aDoc, const platform::Metafile& aMetaFile);

    // The form's own "Font" resources: the fonts its drawing selected.
    const TPdfDictionary* FontList() const override { return FFontList; }

private:
    TPdfDictionary* FFontList;
};

} // namespace qelpdf
