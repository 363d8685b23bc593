#pragma once

#include "Knihovny/QelPDF/PdfFontRegistry.h"
#include "Knihovny/QelPDF/PdfOutline.h"
#include "Knihovny/QelPDF/PdfRect.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
struct Bitmap;
}

namespace qelpdf {

class TPdfCanvas;
class TPdfXObject;

// What the canvas and what draws through it (the metafile renderer, text runs, form
// XObjects) ask of the document: its fonts, XObjects, outlines and links, the canvas itself,
// whether content is optional and the resolutions it scales by. TPdfDocument implements it.
class TPdfCanvasContext : public TPdfFontRegistry, public TPdfOutlineRegistry {
public:
    // The canvas drawing on the current page.
    virtual TPdfCanvas& Canvas() const = 0;
    // Whether drawing may be marked as optional content.
    virtual bool UseOptionalContent() const = 0;
    // Device units per inch of the measuring context; the canvas scales by 72 / it.
    virtual std::int32_t ScreenLogPixels() const = 0;
    // The printer resolution with which rendered metafiles map their metric units.
    virtual TPoint PrinterPxPerInch() = 0;

    // The XObject of that name, or nullptr.
    virtual TPdfXObject* GetXObject(std::string_view AName) const = 0;
    // The name of the image XObject of the bitmap: an equal image stored before (unless the
    // document asks for an image per bitmap), else a new one, a JPEG when the document asks
    // for JPEG compression and the bitmap has no transparent colour and can be encoded. With
    // DrawAt the canvas draws it there, clipped to ClipRc when that is given.
    virtual std::string CreateOrGetImage(const platform::Bitmap& B, const TPdfBox* DrawAt, const TPdfBox* ClipRc) = 0;
    // The same for a JPEG file, stored as it is; "" when its header cannot be read.
    virtual std::string CreateOrGetJpegImage(std::string_view AJpegFile, const TPdfBox* DrawAt,
                                             const TPdfBox* ClipRc) = 0;
};

} // namespace qelpdf
