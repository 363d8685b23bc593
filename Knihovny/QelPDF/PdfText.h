#pragma once

#include "Knihovny/QelPDF/PdfObject.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace qelpdf {

// A byte string, written as a literal string "(...)" with its bytes escaped (and encrypted
// inside an indirect object of an encrypting document).
class TPdfText : public TPdfObject {
public:
    explicit TPdfText(std::string AValue) : FValue(std::move(AValue)) {}
    const std::string& Value() const { return FValue; }
    void SetValue(std::string AValue) { FValue = std::move(AValue); }
    void WriteOwnValue(TPdfWrite& W) override;
    bool StartsWithDelimiter() const override { return true; }

protected:
    std::string FValue;
};

// Bytes written exactly as stored, without delimiters.
class TPdfRawText : public TPdfText {
public:
    using TPdfText::TPdfText;
    // Fmt with each "%" replaced by the next argument in signed decimal; once the arguments
    // are used up, the next "%" is dropped and the rest copied unchanged.
    static std::unique_ptr<TPdfRawText> CreateFmt(std::string_view Fmt, std::initializer_list<std::int32_t> Args);
    void WriteOwnValue(TPdfWrite& W) override;
    bool StartsWithDelimiter() const override { return false; }
};

// Any bytes as an escaped literal string, never encrypted.
class TPdfClearText : public TPdfText {
public:
    using TPdfText::TPdfText;
    void WriteOwnValue(TPdfWrite& W) override;
};

// Bytes written as a hexadecimal string "<...>", a blank after every GroupSize bytes (at
// least 1: the entries of a colour table), and a blank before it as before any number;
// encrypted first, as one piece, inside an indirect object of an encrypting document.
class TPdfHexText : public TPdfObject {
public:
    TPdfHexText(std::string ABytes, std::size_t AGroupSize);
    void WriteOwnValue(TPdfWrite& W) override;

private:
    std::string FBytes;
    std::size_t FGroupSize;
};

// A name, held without its slash and written "/" + the escaped name.
class TPdfName : public TPdfText {
public:
    using TPdfText::TPdfText;
    void WriteOwnValue(TPdfWrite& W) override;
};

// A text string held as UTF-8: a literal string of PDFDocEncoding bytes when every character
// has one, otherwise UTF-16BE hexadecimal with its byte-order mark, <FEFF...>.
class TPdfTextUTF8 : public TPdfObject {
public:
    explicit TPdfTextUTF8(std::string AValue) : FValue(std::move(AValue)) {}
    const std::string& Value() const { return FValue; }
    void SetValue(std::string AValue) { FValue = std::move(AValue); }
    void WriteOwnValue(TPdfWrite& W) override;
    bool StartsWithDelimiter() const override { return true; }

protected:
    std::string FValue;
};

// A text string given and read as UTF-16, stored and written as TPdfTextUTF8.
class TPdfTextString : public TPdfTextUTF8 {
public:
    explicit TPdfTextString(std::u16string_view AValue);
    std::u16string Value() const;
    void SetValue(std::u16string_view AValue);
};

} // namespace qelpdf
