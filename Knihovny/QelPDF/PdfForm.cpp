#include "Knihovny/QelPDF/PdfForm.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfText.h"
#include "Knihovny/QelPDF/PdfXref.h"
#include "platform/gdi/Metafile.h"

#include <initializer_list>
#include <memory>

namespace qelpdf {

TPdfForm::TPdfForm(TPdfCanvasContext& aDoc, const platform::Metafile& aMetaFile) : TPdfXObject(aDoc)
{
    const std::int32_t width = aMetaFile.width();
    const std::int32_t height = aMetaFile.height();
    // The renderer flips the metafile's y axis within the page's height.
    TPdfPage page(aDoc);
    page.SetPageHeight(height);

    // One resource dictionary for the page, where the canvas registers the images it draws,
    // and for the form.
    TPdfDictionary& resources = aDoc.Xref().AddObject(std::make_unique<TPdfDictionary>(&aDoc.Xref()));
    auto fonts = std::make_unique<TPdfDictionary>(&aDoc.Xref());
    FFontList = fonts.get();
    resources.AddItem("Font", std::move(fonts));
    resources.AddItem("XObject", std::make_unique<TPdfDictionary>(&aDoc.Xref()));
    resources.AddItem("ProcSet", TPdfArray::CreateNames(&aDoc.Xref(), {"PDF", "Text", "ImageC"}));
    page.AddItem("Resources", resources);

    TPdfCanvas& canvas = aDoc.Canvas();
    TPdfPage* previous = canvas.BoundPage();
    canvas.SetForm(page, *FFontList, *this);
    try {
        RenderMetaFile(canvas, aMetaFile, 1, 1, 0, 0, tpSetTextJustification, 99, 101, tcAlwaysClip);
    } catch (...) {
        canvas.SetPage(previous);
        throw;
    }
    canvas.SetPage(previous);

    Attributes().AddItem("Type", "XObject");
    Attributes().AddItem("Subtype", "Form");
    Attributes().AddItem(
        "BBox", std::make_unique<TPdfArray>(&aDoc.Xref(), std::initializer_list<std::int32_t>{0, 0, width, height}));
    Attributes().AddItem("Matrix", std::make_unique<TPdfRawText>("[1 0 0 1 0 0]"));
    Attributes().AddItem("Resources", resources);
}

} // namespace qelpdf
