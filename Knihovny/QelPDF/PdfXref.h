#pragma once

#include "Knihovny/QelPDF/PdfObject.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

namespace qelpdf {

class TPdfWrite;

// One cross-reference entry: "n" for an object in use (owned here), "f" for the free entry 0.
class TPdfXrefEntry {
public:
    // The free entry for nullptr, else an entry in use that owns the object.
    explicit TPdfXrefEntry(std::unique_ptr<TPdfObject> AValue);

    char EntryType() const { return FEntryType; }
    // -1 until the object is written; kInObjectStream once it is stored in the object stream.
    std::int32_t ByteOffset() const { return FByteOffset; }
    void SetByteOffset(std::int32_t AOffset) { FByteOffset = AOffset; }
    std::int32_t GenerationNumber() const { return FGenerationNumber; }
    // -1, or the object's index inside the object stream.
    std::int32_t ObjectStreamIndex() const { return FObjectStreamIndex; }
    void SetObjectStreamIndex(std::int32_t AIndex) { FObjectStreamIndex = AIndex; }
    TPdfObject* Value() const { return FValue.get(); }
    // Lets go of the object; the entry keeps where it was written.
    void ReleaseValue() { FValue.reset(); }

    // The 20-byte table line: offset in 10 digits (0 for a negative one), generation in 5
    // digits, the type, a blank and LF.
    void SaveToPdfWrite(TPdfWrite& W) const;

    static constexpr std::int32_t kInObjectStream = 2147483647;

private:
    char FEntryType;
    std::int32_t FByteOffset = -1;
    std::int32_t FGenerationNumber;
    std::int32_t FObjectStreamIndex = -1;
    std::unique_ptr<TPdfObject> FValue;
};

// The object table: hands out the object numbers in registration order, owns every numbered
// object and records where each was written. Entry 0 is the free entry. For saving page by
// page it remembers up to which number the flushes have looked and which of the objects kept
// back until then were released, so that a flush looks only at those.
class TPdfXref : public TPdfObjectMgr {
public:
    TPdfXref();

    // Registers a direct object: it gets the next number and becomes indirect. Raises
    // EPdfInvalidOperation "AddObject" for nullptr or an object that is not direct.
    TPdfObject& AddObject(std::unique_ptr<TPdfObject> AObject) override;
    template <std::derived_from<TPdfObject> T> T& AddObject(std::unique_ptr<T> AObject)
    {
        return static_cast<T&>(AddObject(std::unique_ptr<TPdfObject>(std::move(AObject))));
    }
    TPdfObject* GetObject(std::int32_t ObjectID) const override;
    // Raises EPdfInvalidValue "GetItem" for a number that has no entry.
    TPdfXrefEntry& GetItem(std::int32_t ObjectID) const;
    // The number of entries, entry 0 included.
    std::int32_t ItemCount() const { return static_cast<std::int32_t>(FXrefEntries.size()); }

    // Lets the next page flush write an object kept back for the end of the file.
    void ForceSaveNow(TPdfObject& AObject);
    // Lets go of the object once it is written to the file (not into the object stream), so
    // that a long document does not hold what it has written: its entry keeps the offset, and
    // references by number stay valid, but nothing may use the object itself afterwards.
    // An object not written yet is kept.
    void ReleaseIfWritten(std::int32_t ObjectID);
    // The numbers, ascending, of the objects a page flush writes now: those not written yet
    // and not kept back among the objects registered since the last call and among the
    // kept-back objects released since. The objects registered so far count as looked at.
    std::vector<std::int32_t> TakeFlushable();

    // "xref" LF "0 " count LF, then one table line per entry.
    void WriteXrefTable(TPdfWrite& W) const;

private:
    std::vector<std::unique_ptr<TPdfXrefEntry>> FXrefEntries;
    // The first number that TakeFlushable has not looked at.
    std::int32_t FFirstUnlooked = 1;
    // Objects below FFirstUnlooked that ForceSaveNow released, in the order of release.
    std::vector<std::int32_t> FReleased;
};

} // namespace qelpdf
