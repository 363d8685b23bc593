#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace qelpdf {

class TPdfCanvas;
class TPdfDocumentContext;
class TPdfEncryption;
class TPdfFont;

// A colour: a negative value carries a system-colour index in its low byte, any other value
// is 0x00BBGGRR.
using TPdfColor = std::int32_t;

// The byte writer under the PDF writer: appends the textual forms of PDF syntax, either onto
// a destination stream or into its own memory. Every Add... returns the writer.
class TPdfWrite {
public:
    // A writer into its own memory (stream data, object-stream contents).
    explicit TPdfWrite(TPdfDocumentContext* Destination);
    // A writer onto DestStream, counting from the stream's current position.
    TPdfWrite(TPdfDocumentContext* Destination, std::ostream& DestStream);
    TPdfWrite(const TPdfWrite&) = delete;
    TPdfWrite& operator=(const TPdfWrite&) = delete;

    // The document's security handler, nullptr when it is not encrypted.
    TPdfEncryption* Encryption() const { return fEncryption; }
    // Makes the numbered object the one being written: the security handler encrypts the
    // strings and streams inside it with its key.
    void SetCurrentObject(std::int32_t ANumber, std::int32_t AGeneration)
    {
        fCurrentObjectNumber = ANumber;
        fCurrentGenerationNumber = AGeneration;
    }
    // Encrypts the bytes in place with the key of the object being written; leaves them as
    // they are without a security handler.
    void EncryptForCurrentObject(std::string& Bytes) const;

    // Hands the buffered bytes to the destination stream's buffer (nothing for a memory
    // writer). Raises what the buffer raises, and std::ios_base::failure when the stream fails.
    void Save();
    // The offset of the next byte in the destination.
    std::int32_t Position() const;
    // Everything a memory writer holds. Raises EPdfInvalidOperation "ToPDFString" on a writer
    // onto a stream.
    std::string ToPDFString() const;
    // Hands over everything a memory writer holds and empties it; Position starts again at 0.
    // Raises EPdfInvalidOperation "TakeBytes" on a writer onto a stream.
    std::string TakeBytes();

    // Inline: text is written a character at a time.
    TPdfWrite& Add(char c)
    {
        if (fUsed == fBuffer.size())
            Grow(1);
        fBuffer.data()[fUsed++] = c;
        if (fDestStream && fUsed >= kFlushSize)
            Save();
        return *this;
    }
    // Signed decimal.
    TPdfWrite& Add(std::int32_t Value);
    // Exactly DigitCount (1 to 15) digits with leading zeros, then a blank; a negative value
    // gives zeros, a longer one keeps its last digits. Raises EPdfInvalidValue "Add" for
    // another digit count.
    TPdfWrite& Add(std::int32_t Value, int DigitCount);
    // At most two decimals, rounded half away from zero, trailing zeros dropped; NaN,
    // infinities and minus zero give "0".
    TPdfWrite& Add(double Value);
    // The same for the decimal that a single-precision value stands for, its shortest digits
    // that read back as it: 2.675f gives 2.68, as 2.675 does.
    TPdfWrite& Add(float Value);
    TPdfWrite& Add(std::string_view Text)
    {
        Append(Text);
        return *this;
    }
    TPdfWrite& AddWithSpace(std::int32_t Value);
    // As Add, then a blank; a magnitude below 0.01 gives "0 ".
    TPdfWrite& AddWithSpace(double Value);
    // The same for the decimal that a single-precision value stands for (as Add): 0.01f gives
    // "0.01 ", not the "0 " of 0.0099999998.
    TPdfWrite& AddWithSpace(float Value);
    // Exactly Decimals (0 to 15) decimals, not trimmed, then a blank. Raises
    // EPdfInvalidValue "AddWithSpace" for another count.
    TPdfWrite& AddWithSpace(double Value, int Decimals);
    // Two upper-case hexadecimal digits per byte.
    TPdfWrite& AddHex(std::string_view Bin);
    // Four upper-case hexadecimal digits of the low 16 bits.
    TPdfWrite& AddHex4(std::uint32_t aWordValue)
    {
        constexpr char digits[] = "0123456789ABCDEF";
        const char hex[4] = {digits[(aWordValue >> 12) & 0x0F], digits[(aWordValue >> 8) & 0x0F],
                             digits[(aWordValue >> 4) & 0x0F], digits[aWordValue & 0x0F]};
        Append(std::string_view(hex, 4));
        return *this;
    }
    // Four upper-case hexadecimal digits per code unit (UTF-16BE).
    TPdfWrite& AddUnicodeHex(std::u16string_view Text);
    // The bytes escaped for a literal string: \000 \b \t \n \f \r \( \) \\.
    TPdfWrite& AddEscape(std::string_view Text);
    // As AddEscape, the bytes encrypted first for the current object when the document has
    // a security handler.
    TPdfWrite& AddEscapeContent(std::string_view Text);
    // The code page's 8-bit text (the document's, else 1250) as UTF-16 in AddUnicodeHex form.
    TPdfWrite& AddToUnicodeHex(std::string_view Text);
    // The canvas's WinAnsi text, every byte of it, with "(", ")" and "\" escaped and the
    // no-break space 0xA0 written as a blank, in a TrueType font also each byte below 0x20;
    // every byte written is recorded as used in the font, when one is given.
    TPdfWrite& AddEscapeText(std::string_view Text, TPdfFont* Font);
    // UTF-16 text, every unit of it, in the canvas page's current font, as runs each ending
    // with " Tj" (the first with " '" when NextLine): Windows-1252 characters as literal
    // strings in the WinAnsi font (a control character of a TrueType font, which has no glyph,
    // as a blank), all others as glyph ids of its Unicode companion, or of the fallback font
    // for characters the font lacks when the document uses font fallback. With UseUniscribe,
    // text with right-to-left or complex scripts is shaped instead. Without a TrueType font,
    // characters outside Windows-1252 become "?". In a PDF/A-1 document a missing character
    // without a fallback family raises std::runtime_error.
    TPdfWrite& AddUnicodeHexText(std::u16string_view Text, bool NextLine, TPdfCanvas& Canvas);
    // The code page's 8-bit text (as AddToUnicodeHex) written by AddUnicodeHexText.
    TPdfWrite& AddToUnicodeHexText(std::string_view Text, bool NextLine, TPdfCanvas& Canvas);
    // Shaped glyph ids of the current TrueType font's Unicode companion, as one run ending with
    // " Tj"; nothing without glyphs or without a TrueType font.
    TPdfWrite& AddGlyphs(std::span<const std::uint16_t> Glyphs, TPdfCanvas& Canvas);
    // The bytes of a name up to the first zero byte, with #XX for each byte that may not
    // stand in a name.
    TPdfWrite& AddEscapeName(std::string_view Text);
    // Red, green and blue, each byte / 255 followed by a blank, for example "1 0 0 ". A
    // system colour is the Windows default colour of its index (black beyond the table).
    TPdfWrite& AddColorStr(TPdfColor Color);
    // Count pixels of memory order blue, green, red written as red, green, blue; P advances
    // by PInc bytes per pixel.
    TPdfWrite& AddRGB(const std::uint8_t* P, int PInc, int Count);
    // "yyyy-mm-ddThh:mm:ss" of the time in UTC, no zone.
    TPdfWrite& AddIso8601(std::chrono::sys_seconds DateTime);
    // The low bytesize (1 to 4) bytes, most significant first. Raises EPdfInvalidValue
    // "AddIntegerBin" for another size.
    TPdfWrite& AddIntegerBin(std::int32_t value, int bytesize);

private:
    // A writer onto a stream hands its bytes on in pieces of about this size.
    static constexpr std::size_t kFlushSize = 8192;

    // Inline, as Add(char), for the short pieces most writing consists of.
    void Append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (bytes.size() > fBuffer.size() - fUsed)
            Grow(bytes.size());
        std::memcpy(fBuffer.data() + fUsed, bytes.data(), bytes.size());
        fUsed += bytes.size();
        if (fDestStream && fUsed >= kFlushSize)
            Save();
    }
    // Makes room in the buffer for at least More further bytes.
    void Grow(std::size_t More);

    TPdfDocumentContext* fDoc;
    TPdfEncryption* fEncryption;
    std::int32_t fCurrentObjectNumber = 0;
    std::int32_t fCurrentGenerationNumber = 0;
    std::ostream* fDestStream;
    std::int32_t fDestStreamPosition = 0;
    // The buffer's first fUsed bytes are those written; the rest is room.
    std::string fBuffer;
    std::size_t fUsed = 0;
};

} // namespace qelpdf
