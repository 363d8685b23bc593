// TPdfDocument: the named XObjects and the images made from bitmaps and JPEG files.
#include "Knihovny/QelPDF/PdfDocument.h"

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/gdi/Dib.h"

#include <utility>

namespace qelpdf {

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
        if (image && image->Hash() == Hash && image->PixelWidth() == Width && image->PixelHeight() == Height
            && image->HashedBytes() == HashedBytes)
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

std::string TPdfDocument::CreateOrGetJpegImage(std::string_view AJpegFile, const TPdfBox* DrawAt, const TPdfBox* ClipRc)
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

} // namespace qelpdf
