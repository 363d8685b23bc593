#pragma once

#include "Knihovny/QelPDF/PdfObject.h"
#include "Knihovny/QelPDF/PdfText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qelpdf {

class TPdfArray;
class TPdfBoolean;
class TPdfNumber;
class TPdfReal;

// One dictionary entry: its key, its value (never nullptr) and whether it serves lookups
// only and is never written.
class TPdfDictionaryElement {
public:
    // Raises EPdfInvalidValue "TPdfDictionaryElement" when AValue is nullptr.
    TPdfDictionaryElement(std::string_view AKey, std::unique_ptr<TPdfObject> AValue, bool AInternal);

    const std::string& Key() const { return FKey.Value(); }
    TPdfName& KeyName() { return FKey; }
    TPdfObject& Value() const { return *FValue; }
    bool IsInternal() const { return FIsInternal; }

private:
    TPdfName FKey;
    std::unique_ptr<TPdfObject> FValue;
    bool FIsInternal;
};

// A dictionary "<<...>>" that owns its entries in the order they were added; a numbered
// value is held as a reference.
class TPdfDictionary : public TPdfObject {
public:
    // The object manager resolves stored references on lookup; it may be nullptr.
    explicit TPdfDictionary(TPdfObjectMgr* AObjectMgr);

    // Adds the entry; an entry with the same key is removed first, so a replaced key moves to
    // the end. A numbered value is stored as a reference. Raises EPdfInvalidValue
    // "TPdfDictionaryElement" for nullptr.
    void AddItem(std::string_view AKey, std::unique_ptr<TPdfObject> AValue, bool AInternal = false);
    // Adds a reference to a numbered object. Raises EPdfInvalidOperation "AddItem" for a
    // direct object.
    void AddItem(std::string_view AKey, const TPdfObject& AValue, bool AInternal = false);
    // Adds a name.
    void AddItem(std::string_view AKey, std::string_view AValue);
    // Adds a number.
    void AddItem(std::string_view AKey, std::int32_t AValue);
    // Adds a byte string (TPdfText).
    void AddItemText(std::string_view AKey, std::string_view AValue);
    // Adds a text string held as UTF-8 (TPdfTextUTF8).
    void AddItemTextUTF8(std::string_view AKey, std::string_view AValue);
    // Adds a text string given as UTF-16 (TPdfTextString).
    void AddItemTextString(std::string_view AKey, std::u16string_view AValue);
    // Removes the entry with that key, if any.
    void RemoveItem(std::string_view AKey);
    // Removes every entry.
    void Clear();

    // The value of the key (compared exactly), a reference resolved through the object
    // manager (nullptr without one); nullptr when the key is absent.
    TPdfObject* ValueByName(std::string_view AKey) const;
    // The value as that class, nullptr when absent or of another class.
    TPdfNumber* PdfNumberByName(std::string_view AKey) const;
    TPdfText* PdfTextByName(std::string_view AKey) const;
    TPdfReal* PdfRealByName(std::string_view AKey) const;
    TPdfName* PdfNameByName(std::string_view AKey) const;
    TPdfDictionary* PdfDictionaryByName(std::string_view AKey) const;
    TPdfArray* PdfArrayByName(std::string_view AKey) const;
    TPdfBoolean* PdfBooleanByName(std::string_view AKey) const;
    // The value's text; "" when the key is absent or holds another kind of value.
    std::string PdfTextValueByName(std::string_view AKey) const;
    std::string PdfTextUTF8ValueByName(std::string_view AKey) const;
    std::u16string PdfTextStringValueByName(std::string_view AKey) const;

    // Raises EPdfInvalidValue "GetItems" for an index out of range.
    TPdfDictionaryElement& Items(std::int32_t Index) const;
    std::int32_t ItemCount() const { return static_cast<std::int32_t>(FArray.size()); }
    // The text of the "Type" entry, "" when absent.
    std::string TypeOf() const;
    TPdfObjectMgr* ObjectMgr() const { return FObjectMgr; }

    void WriteOwnValue(TPdfWrite& W) override;
    bool StartsWithDelimiter() const override { return true; }
    // "<<", the entries that are not internal, those of Secondary (when given) the same
    // way, ">>".
    void WriteDictionary(TPdfWrite& W, const TPdfDictionary* Secondary) const;

private:
    void WriteDictionaryElements(TPdfWrite& W) const;

    std::vector<std::unique_ptr<TPdfDictionaryElement>> FArray;
    TPdfObjectMgr* FObjectMgr;
};

// An optional content group: page content a viewer can show or hide.
class TPdfOptionalContentGroup : public TPdfDictionary {
public:
    using TPdfDictionary::TPdfDictionary;
};

} // namespace qelpdf
