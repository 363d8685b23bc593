#pragma once

#include "Knihovny/QelPDF/PdfRect.h"

#include <string>
#include <string_view>

namespace platform {
struct Bitmap;
}

namespace qelpdf {

class TPdfXObject;

// The named XObjects of a document and the images made from bitmaps and JPEG files: what the
// canvas and the metafile renderer draw by name. TPdfDocument implements it and documents
// each member.
class TPdfXObjectRegistry {
public:
    virtual ~TPdfXObjectRegistry() = default;

    virtual TPdfXObject* GetXObject(std::string_view AName) const = 0;
    virtual std::string CreateOrGetImage(const platform::Bitmap& B, const TPdfBox* DrawAt, const TPdfBox* ClipRc) = 0;
    virtual std::string CreateOrGetJpegImage(std::string_view AJpegFile, const TPdfBox* DrawAt,
                                             const TPdfBox* ClipRc) = 0;
};

} // namespace qelpdf
