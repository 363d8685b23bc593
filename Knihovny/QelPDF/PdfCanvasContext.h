#pragma once

#include "Knihovny/QelPDF/PdfFontRegistry.h"
#include "Knihovny/QelPDF/PdfOutline.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "Knihovny/QelPDF/PdfXObjectRegistry.h"

#include <cstdint>

namespace qelpdf {

class TPdfCanvas;

// What the canvas and what draws through it (the metafile renderer, text runs, form
// XObjects) ask of the document: its fonts, XObjects, outlines and links, the canvas itself,
// whether content is optional and the resolutions it scales by. TPdfDocument implements it.
class TPdfCanvasContext : public TPdfFontRegistry, public TPdfXObjectRegistry, public TPdfOutlineRegistry {
public:
    virtual TPdfCanvas& Canvas() const = 0;
    virtual bool UseOptionalContent() const = 0;
    // Device units per inch of the measuring context.
    virtual std::int32_t ScreenLogPixels() const = 0;
    // The printer resolution with which rendered metafiles map their metric units.
    virtual TPoint PrinterPxPerInch() = 0;
};

} // namespace qelpdf
