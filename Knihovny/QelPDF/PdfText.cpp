#include "Knihovny/QelPDF/PdfText.h"

#include "Knihovny/QelPDF/PdfDocEncoding_p.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace qelpdf {

namespace {

// The PDFDocEncoding bytes of the text, or none when a character has no byte there.
std::optional<std::string> PdfDocEncoded(std::string_view utf8)
{
    std::string bytes;
    for (const char32_t ch : platform::utf8ToUtf32(utf8)) {
        const std::optional<unsigned char> byte = PdfDocEncodingByte(ch);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

// "<FEFF" + the code units + ">"; with a security handler the bytes FE FF and the code units
// (high byte first) are encrypted as one piece and written in hexadecimal.
void WriteUtf16String(TPdfWrite& W, std::u16string_view text)
{
    if (!W.Encryption()) {
        W.Add("<FEFF").AddUnicodeHex(text).Add('>');
        return;
    }
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    W.EncryptForCurrentObject(bytes);
    W.Add('<').AddHex(bytes).Add('>');
}

} // namespace

void TPdfText::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add('(').AddEscapeContent(FValue).Add(')');
}

std::unique_ptr<TPdfRawText> TPdfRawText::CreateFmt(std::string_view Fmt, std::initializer_list<std::int32_t> Args)
{
    if (Args.size() == 0)
        return std::make_unique<TPdfRawText>(std::string(Fmt));
    std::string text;
    auto next = Args.begin();
    std::size_t at = 0;
    for (std::size_t percent; (percent = Fmt.find('%', at)) != std::string_view::npos;) {
        text.append(Fmt.substr(at, percent - at));
        at = percent + 1;
        if (next == Args.end())
            break;
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, *next++);
        text.append(digits, result.ptr);
    }
    text.append(Fmt.substr(at));
    return std::make_unique<TPdfRawText>(std::move(text));
}

void TPdfRawText::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add(FValue);
}

void TPdfClearText::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add('(').AddEscape(FValue).Add(')');
}

TPdfHexText::TPdfHexText(std::string ABytes, std::size_t AGroupSize)
    : FBytes(std::move(ABytes)), FGroupSize(std::max<std::size_t>(AGroupSize, 1))
{
}

void TPdfHexText::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    std::string bytes = FBytes;
    W.EncryptForCurrentObject(bytes);
    const std::string_view all(bytes);
    W.Add('<');
    for (std::size_t at = 0; at < all.size(); at += FGroupSize)
        W.AddHex(all.substr(at, FGroupSize)).Add(' ');
    W.Add('>');
}

void TPdfName::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    W.Add('/').AddEscapeName(FValue);
}

void TPdfTextUTF8::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    if (const std::optional<std::string> bytes = PdfDocEncoded(FValue))
        W.Add('(').AddEscapeContent(*bytes).Add(')');
    else
        WriteUtf16String(W, platform::utf8ToUtf16(FValue));
}

TPdfTextString::TPdfTextString(std::u16string_view AValue) : TPdfTextUTF8(platform::utf16ToUtf8(AValue))
{
}

std::u16string TPdfTextString::Value() const
{
    return platform::utf8ToUtf16(FValue);
}

void TPdfTextString::SetValue(std::u16string_view AValue)
{
    FValue = platform::utf16ToUtf8(AValue);
}

} // namespace qelpdf
