#pragma once

#include "Knihovny/QelPDF/PdfObject.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace qelpdf {

class TPdfName;

// An array "[...]" that owns its direct items; a numbered object is held as a reference.
class TPdfArray : public TPdfObject {
public:
    // The object manager resolves stored references on lookup; it may be nullptr.
    explicit TPdfArray(TPdfObjectMgr* AObjectMgr);
    // One number per integer, in order.
    TPdfArray(TPdfObjectMgr* AObjectMgr, std::initializer_list<std::int32_t> AArray);
    TPdfArray(TPdfObjectMgr* AObjectMgr, std::span<const std::uint16_t> AArray);
    // One name per text, in order.
    static std::unique_ptr<TPdfArray> CreateNames(TPdfObjectMgr* AObjectMgr,
                                                  std::initializer_list<std::string_view> AArray);
    // One real per value, in order.
    static std::unique_ptr<TPdfArray> CreateReals(TPdfObjectMgr* AObjectMgr, std::initializer_list<double> AArray);

    // Appends a direct object and owns it; returns its index. Raises EPdfInvalidValue
    // "AddItem" for nullptr.
    std::int32_t AddItem(std::unique_ptr<TPdfObject> AItem);
    // Appends a reference to a numbered (or reference) object; returns its index. A direct
    // object already in the list gives its index; any other direct object raises
    // EPdfInvalidOperation "AddItem".
    std::int32_t AddItem(const TPdfObject& AItem);
    // As AddItem, inserting at Index (0 to ItemCount). Raises EPdfInvalidValue "InsertItem"
    // for another index.
    void InsertItem(std::int32_t Index, std::unique_ptr<TPdfObject> AItem);
    void InsertItem(std::int32_t Index, const TPdfObject& AItem);

    // The item, a stored reference resolved through the object manager (nullptr without
    // one). Raises EPdfInvalidValue "GetItems" for an index out of range.
    TPdfObject* Items(std::int32_t Index) const;
    std::int32_t ItemCount() const { return static_cast<std::int32_t>(FArray.size()); }
    // The items as stored, references unresolved.
    const std::vector<std::unique_ptr<TPdfObject>>& List() const { return FArray; }
    TPdfObjectMgr* ObjectMgr() const { return FObjectMgr; }

    // The first name item whose text is AName, or nullptr.
    TPdfName* FindName(std::string_view AName) const;
    // Removes that item; answers whether there was one.
    bool RemoveName(std::string_view AName);

    void WriteOwnValue(TPdfWrite& W) override;
    bool StartsWithDelimiter() const override { return true; }

private:
    std::unique_ptr<TPdfObject> StoredForm(std::unique_ptr<TPdfObject> AItem) const;
    std::int32_t IndexOf(const TPdfObject& AItem) const;

    std::vector<std::unique_ptr<TPdfObject>> FArray;
    TPdfObjectMgr* FObjectMgr;
};

} // namespace qelpdf
