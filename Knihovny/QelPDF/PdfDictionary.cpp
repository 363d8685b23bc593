#include "Knihovny/QelPDF/PdfDictionary.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfWrite.h"

#include <algorithm>

namespace qelpdf {

TPdfDictionaryElement::TPdfDictionaryElement(std::string_view AKey, std::unique_ptr<TPdfObject> AValue, bool AInternal)
    : FKey(std::string(AKey)), FValue(std::move(AValue)), FIsInternal(AInternal)
{
    if (!FValue)
        throw EPdfInvalidValue("TPdfDictionaryElement");
}

TPdfDictionary::TPdfDictionary(TPdfObjectMgr* AObjectMgr) : FObjectMgr(AObjectMgr)
{
}

void TPdfDictionary::AddItem(std::string_view AKey, std::unique_ptr<TPdfObject> AValue, bool AInternal)
{
    if (AValue && AValue->ObjectType() == otIndirectObject)
        AValue = std::make_unique<TPdfVirtualObject>(AValue->ObjectNumber());
    auto element = std::make_unique<TPdfDictionaryElement>(AKey, std::move(AValue), AInternal);
    RemoveItem(AKey);
    FArray.push_back(std::move(element));
}

void TPdfDictionary::AddItem(std::string_view AKey, const TPdfObject& AValue, bool AInternal)
{
    if (AValue.ObjectType() == otDirectObject)
        throw EPdfInvalidOperation("AddItem");
    AddItem(AKey, std::make_unique<TPdfVirtualObject>(AValue.ObjectNumber()), AInternal);
}

void TPdfDictionary::AddItem(std::string_view AKey, std::string_view AValue)
{
    AddItem(AKey, std::make_unique<TPdfName>(std::string(AValue)));
}

void TPdfDictionary::AddItem(std::string_view AKey, std::int32_t AValue)
{
    AddItem(AKey, std::make_unique<TPdfNumber>(AValue));
}

void TPdfDictionary::AddItemText(std::string_view AKey, std::string_view AValue)
{
    AddItem(AKey, std::make_unique<TPdfText>(std::string(AValue)));
}

void TPdfDictionary::AddItemTextUTF8(std::string_view AKey, std::string_view AValue)
{
    AddItem(AKey, std::make_unique<TPdfTextUTF8>(std::string(AValue)));
}

void TPdfDictionary::AddItemTextString(std::string_view AKey, std::u16string_view AValue)
{
    AddItem(AKey, std::make_unique<TPdfTextString>(AValue));
}

void TPdfDictionary::RemoveItem(std::string_view AKey)
{
    const auto it =
        std::find_if(FArray.begin(), FArray.end(), [AKey](const auto& element) { return element->Key() == AKey; });
    if (it != FArray.end())
        FArray.erase(it);
}

void TPdfDictionary::Clear()
{
    FArray.clear();
    FArray.shrink_to_fit();
}

TPdfObject* TPdfDictionary::ValueByName(std::string_view AKey) const
{
    for (const auto& element : FArray) {
        if (element->Key() != AKey)
            continue;
        TPdfObject& value = element->Value();
        if (value.ObjectType() == otVirtualObject)
            return FObjectMgr ? FObjectMgr->GetObject(value.ObjectNumber()) : nullptr;
        return &value;
    }
    return nullptr;
}

TPdfNumber* TPdfDictionary::PdfNumberByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfNumber*>(ValueByName(AKey));
}

TPdfText* TPdfDictionary::PdfTextByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfText*>(ValueByName(AKey));
}

TPdfReal* TPdfDictionary::PdfRealByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfReal*>(ValueByName(AKey));
}

TPdfName* TPdfDictionary::PdfNameByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfName*>(ValueByName(AKey));
}

TPdfDictionary* TPdfDictionary::PdfDictionaryByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfDictionary*>(ValueByName(AKey));
}

TPdfArray* TPdfDictionary::PdfArrayByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfArray*>(ValueByName(AKey));
}

TPdfBoolean* TPdfDictionary::PdfBooleanByName(std::string_view AKey) const
{
    return dynamic_cast<TPdfBoolean*>(ValueByName(AKey));
}

std::string TPdfDictionary::PdfTextValueByName(std::string_view AKey) const
{
    const TPdfText* text = PdfTextByName(AKey);
    return text ? text->Value() : std::string();
}

std::string TPdfDictionary::PdfTextUTF8ValueByName(std::string_view AKey) const
{
    const auto* text = dynamic_cast<TPdfTextUTF8*>(ValueByName(AKey));
    return text ? text->Value() : std::string();
}

std::u16string TPdfDictionary::PdfTextStringValueByName(std::string_view AKey) const
{
    const auto* text = dynamic_cast<TPdfTextString*>(ValueByName(AKey));
    return text ? text->Value() : std::u16string();
}

TPdfDictionaryElement& TPdfDictionary::Items(std::int32_t Index) const
{
    if (Index < 0 || Index >= ItemCount())
        throw EPdfInvalidValue("GetItems");
    return *FArray[static_cast<std::size_t>(Index)];
}

std::string TPdfDictionary::TypeOf() const
{
    return PdfTextValueByName("Type");
}

void TPdfDictionary::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    WriteDictionary(W, nullptr);
}

void TPdfDictionary::WriteDictionary(TPdfWrite& W, const TPdfDictionary* Secondary) const
{
    W.Add("<<");
    WriteDictionaryElements(W);
    if (Secondary)
        Secondary->WriteDictionaryElements(W);
    W.Add(">>");
}

void TPdfDictionary::WriteDictionaryElements(TPdfWrite& W) const
{
    for (const auto& element : FArray) {
        if (element->IsInternal())
            continue;
        element->KeyName().WriteTo(W);
        if (!element->Value().StartsWithDelimiter())
            W.Add(' ');
        element->Value().WriteTo(W);
    }
}

} // namespace qelpdf
