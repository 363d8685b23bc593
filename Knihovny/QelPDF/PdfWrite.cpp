#include "Knihovny/QelPDF/PdfWrite.h"

#include "Knihovny/QelPDF/PdfCodePage_p.h"
#include "Knihovny/QelPDF/PdfDate_p.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfEncryption.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/gdi/SystemColors.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ios>
#include <ostream>
#include <streambuf>
#include <type_traits>
#include <utility>

namespace qelpdf {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value in fixed point with exactly `decimals` decimals, rounded half away from zero on
// the shortest decimal digits that read back as the value in its own precision, so that a
// float stands for the decimal it shows: 2.675f rounds as 2.675 does. NaN and infinities
// count as 0, and a result of zero has no sign.
template <typename Real> std::string FixedText(Real value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view shortest(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = shortest.find('.');
    std::string digits(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? "" : shortest.substr(point + 1));
    const auto kept = static_cast<std::size_t>(decimals);
    const std::size_t keep = digits.size() + kept;
    digits += fraction;
    platform::roundDigitsHalfUp(digits, keep);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = value < 0 && !zero ? "-" : "";
    text.append(digits, 0, digits.size() - kept);
    if (kept > 0)
        text.append(".").append(digits, digits.size() - kept, kept);
    return text;
}

// The two-decimal form with trailing zeros dropped: 0.50 gives 0.5, 595.00 gives 595.
template <typename Real> std::string TrimmedRealText(Real value)
{
    // The same numbers come again and again (a page's line positions, one scaling): the texts
    // of those met last are kept, by the value's bits.
    using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
    struct Known {
        Bits bits = 0;
        bool set = false;
        std::string text;
    };
    thread_local std::array<Known, 256> known;
    const auto bits = std::bit_cast<Bits>(value);
    Known& slot = known[static_cast<std::size_t>((std::uint64_t{bits} * 0x9E3779B97F4A7C15ull) >> 56)];
    if (slot.set && slot.bits == bits)
        return slot.text;
    std::string text = FixedText(value, 2);
    if (text.ends_with(".00"))
        text.resize(text.size() - 3);
    else if (text.ends_with('0'))
        text.pop_back();
    slot = {bits, true, text};
    return text;
}

bool NeedsNameEscape(unsigned char byte)
{
    if (byte <= 0x20 || byte >= 0x7F)
        return true;
    switch (byte) {
    case '#':
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}': return true;
    default: return false;
    }
}

} // namespace

TPdfWrite::TPdfWrite(TPdfDocumentContext* Destination)
    : fDoc(Destination), fEncryption(Destination ? Destination->Encryption() : nullptr), fDestStream(nullptr)
{
}

TPdfWrite::TPdfWrite(TPdfDocumentContext* Destination, std::ostream& DestStream)
    : fDoc(Destination), fEncryption(Destination ? Destination->Encryption() : nullptr), fDestStream(&DestStream)
{
    const std::streamoff start = DestStream.tellp();
    fDestStreamPosition = start > 0 ? static_cast<std::int32_t>(start) : 0;
    fBuffer.resize(kFlushSize + 512);
}

void TPdfWrite::Save()
{
    if (!fDestStream || fUsed == 0)
        return;
    // Through the stream's buffer, so that a failure it raises with its cause comes through.
    const auto size = static_cast<std::streamsize>(fUsed);
    std::streambuf* buffer = fDestStream->rdbuf();
    if (!*fDestStream || !buffer || buffer->sputn(fBuffer.data(), size) != size) {
        fDestStream->setstate(std::ios::badbit);
        throw std::ios_base::failure("TPdfWrite.Save");
    }
    fDestStreamPosition += static_cast<std::int32_t>(fUsed);
    fUsed = 0;
}

std::int32_t TPdfWrite::Position() const
{
    return fDestStreamPosition + static_cast<std::int32_t>(fUsed);
}

std::string TPdfWrite::ToPDFString() const
{
    if (fDestStream)
        throw EPdfInvalidOperation("ToPDFString");
    return fBuffer.substr(0, fUsed);
}

std::string TPdfWrite::TakeBytes()
{
    if (fDestStream)
        throw EPdfInvalidOperation("TakeBytes");
    fBuffer.resize(std::exchange(fUsed, 0));
    return std::exchange(fBuffer, std::string());
}

void TPdfWrite::Grow(std::size_t More)
{
    // Doubled, so that the bytes are copied about once more in all.
    fBuffer.resize(std::max({fBuffer.size() * 2, fUsed + More, std::size_t{256}}));
}

TPdfWrite& TPdfWrite::Add(std::int32_t Value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, Value);
    Append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    return *this;
}

TPdfWrite& TPdfWrite::Add(std::int32_t Value, int DigitCount)
{
    if (DigitCount < 1 || DigitCount > 15)
        throw EPdfInvalidValue("Add");
    char digits[16];
    std::uint32_t rest = Value < 0 ? 0 : static_cast<std::uint32_t>(Value);
    for (int i = DigitCount - 1; i >= 0; --i, rest /= 10)
        digits[i] = static_cast<char>('0' + rest % 10);
    digits[DigitCount] = ' ';
    Append(std::string_view(digits, static_cast<std::size_t>(DigitCount) + 1));
    return *this;
}

TPdfWrite& TPdfWrite::Add(double Value)
{
    Append(TrimmedRealText(Value));
    return *this;
}

TPdfWrite& TPdfWrite::Add(float Value)
{
    Append(TrimmedRealText(Value));
    return *this;
}

TPdfWrite& TPdfWrite::AddWithSpace(std::int32_t Value)
{
    return Add(Value).Add(' ');
}

TPdfWrite& TPdfWrite::AddWithSpace(double Value)
{
    if (std::isnan(Value) || std::fabs(Value) < 0.01)
        return Add("0 ");
    return Add(Value).Add(' ');
}

TPdfWrite& TPdfWrite::AddWithSpace(float Value)
{
    if (std::isnan(Value) || std::fabs(Value) < 0.01f)
        return Add("0 ");
    return Add(Value).Add(' ');
}

TPdfWrite& TPdfWrite::AddWithSpace(double Value, int Decimals)
{
    if (Decimals < 0 || Decimals > 15)
        throw EPdfInvalidValue("AddWithSpace");
    Append(FixedText(Value, Decimals));
    return Add(' ');
}

TPdfWrite& TPdfWrite::AddHex(std::string_view Bin)
{
    std::string hex;
    hex.reserve(Bin.size() * 2);
    for (const char c : Bin) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    }
    Append(hex);
    return *this;
}

TPdfWrite& TPdfWrite::AddUnicodeHex(std::u16string_view Text)
{
    for (const char16_t unit : Text)
        AddHex4(unit);
    return *this;
}

TPdfWrite& TPdfWrite::AddEscape(std::string_view Text)
{
    std::string escaped;
    escaped.reserve(Text.size() + 8);
    for (const char c : Text) {
        switch (c) {
        case '\0': escaped += "\\000"; break;
        case '\b': escaped += "\\b"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\f': escaped += "\\f"; break;
        case '\r': escaped += "\\r"; break;
        case '(':
        case ')':
        case '\\':
            escaped += '\\';
            escaped += c;
            break;
        default: escaped += c;
        }
    }
    Append(escaped);
    return *this;
}

TPdfWrite& TPdfWrite::AddEscapeContent(std::string_view Text)
{
    if (!fEncryption || Text.empty())
        return AddEscape(Text);
    std::string encrypted(Text);
    EncryptForCurrentObject(encrypted);
    return AddEscape(encrypted);
}

void TPdfWrite::EncryptForCurrentObject(std::string& Bytes) const
{
    if (!fEncryption || Bytes.empty())
        return;
    auto* data = reinterpret_cast<std::uint8_t*>(Bytes.data());
    fEncryption->WriteEncrypted(fCurrentObjectNumber, fCurrentGenerationNumber, data, data, Bytes.size());
}

TPdfWrite& TPdfWrite::AddEscapeName(std::string_view Text)
{
    std::string escaped;
    for (const char c : Text.substr(0, Text.find('\0'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsNameEscape(byte)) {
            escaped += '#';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    Append(escaped);
    return *this;
}

TPdfWrite& TPdfWrite::AddColorStr(TPdfColor Color)
{
    std::uint32_t bgr = static_cast<std::uint32_t>(Color);
    if (Color < 0) {
        const std::uint32_t rgb = platform::systemColor(bgr & 0xFF);
        bgr = (rgb >> 16) | (rgb & 0x00FF00) | ((rgb & 0xFF) << 16);
    }
    return AddWithSpace((bgr & 0xFF) / 255.0)
        .AddWithSpace(((bgr >> 8) & 0xFF) / 255.0)
        .AddWithSpace(((bgr >> 16) & 0xFF) / 255.0);
}

TPdfWrite& TPdfWrite::AddRGB(const std::uint8_t* P, int PInc, int Count)
{
    for (int i = 0; i < Count; ++i, P += PInc) {
        const char rgb[3] = {static_cast<char>(P[2]), static_cast<char>(P[1]), static_cast<char>(P[0])};
        Append(std::string_view(rgb, 3));
    }
    return *this;
}

TPdfWrite& TPdfWrite::AddIso8601(std::chrono::sys_seconds DateTime)
{
    const TCivilTime t = SplitUtc(DateTime, "AddIso8601");
    char text[20];
    const auto two = [&text](int at, long value) {
        text[at] = static_cast<char>('0' + value / 10);
        text[at + 1] = static_cast<char>('0' + value % 10);
    };
    two(0, t.year / 100);
    two(2, t.year % 100);
    text[4] = '-';
    two(5, t.month);
    text[7] = '-';
    two(8, t.day);
    text[10] = 'T';
    two(11, t.hour);
    text[13] = ':';
    two(14, t.minute);
    text[16] = ':';
    two(17, t.second);
    Append(std::string_view(text, 19));
    return *this;
}

TPdfWrite& TPdfWrite::AddIntegerBin(std::int32_t value, int bytesize)
{
    if (bytesize < 1 || bytesize > 4)
        throw EPdfInvalidValue("AddIntegerBin");
    const auto bits = static_cast<std::uint32_t>(value);
    char bytes[4];
    for (int i = 0; i < bytesize; ++i)
        bytes[i] = static_cast<char>(bits >> (8 * (bytesize - 1 - i)));
    Append(std::string_view(bytes, static_cast<std::size_t>(bytesize)));
    return *this;
}

TPdfWrite& TPdfWrite::AddToUnicodeHex(std::string_view Text)
{
    return AddUnicodeHex(AnsiToUtf16(fDoc ? fDoc->CodePage() : 1250, Text));
}

} // namespace qelpdf
