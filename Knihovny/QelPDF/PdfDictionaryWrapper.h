#pragma once

namespace qelpdf {

class TPdfDictionary;

// Typed access to a numbered dictionary owned by the cross-reference list.
class TPdfDictionaryWrapper {
public:
    virtual ~TPdfDictionaryWrapper() = default;

    TPdfDictionary* Data() const { return FData; }
    // Wraps the dictionary and marks it to be written at the end of the file.
    void SetData(TPdfDictionary* AData);
    // Whether a dictionary is wrapped.
    bool HasData() const { return FData != nullptr; }

protected:
    // The wrapped dictionary; raises EPdfInvalidOperation with the caller's name when there
    // is none.
    TPdfDictionary& Dictionary(const char* caller) const;

private:
    TPdfDictionary* FData = nullptr;
};

} // namespace qelpdf
