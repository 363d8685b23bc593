#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qelpdf {

// The PDF date text of a time in UTC: "D:yyyymmddhhmmssZ" (17 bytes). Raises
// EPdfInvalidValue "PdfDateText" for a year outside 1 to 9999.
std::string PdfDateText(std::chrono::sys_seconds DateTime);

// Reads the date and time of a PDF date text from its 3rd to 16th characters; what follows
// (the zone) is ignored, the time is taken as UTC. Raises platform::ConvertError "Invalid
// argument to date encode" for a text shorter than 16 characters, a time of day out of range
// or a date that does not exist.
std::chrono::sys_seconds ParsePdfDateText(std::string_view Text);

} // namespace qelpdf
