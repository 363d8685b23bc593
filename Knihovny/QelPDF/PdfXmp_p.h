#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qelpdf {

class TPdfWrite;

// The document information as the PDF/A-1 metadata packet carries it; texts are UTF-8.
struct TXmpPacket {
    std::optional<std::chrono::sys_seconds> createDate;
    std::optional<std::chrono::sys_seconds> modifyDate;
    std::string creatorTool;
    std::string title;
    std::string creator;
    std::string description;
    std::string keywords;
    std::string producer;
};

// The UTF-8 text without the characters XML 1.0 does not allow: what the XMP packet holds of it.
std::string XmpCharacters(std::string_view Utf8);

// Writes the XMP packet (ISO 16684-1) of a PDF/A-1b document in UTF-8: the XMP basic, Dublin
// Core, Adobe PDF and PDF/A identification properties. Texts are escaped for XML and the
// characters XML 1.0 does not allow are left out; dates are written in UTC with "Z" and an
// unknown date is left out.
void WriteXmpPacket(TPdfWrite& W, const TXmpPacket& Packet);

} // namespace qelpdf
