#pragma once

#include "platform/printer/RecordingPrinterSystem.h"

#include <string>
#include <vector>

namespace printjob_test {

// The recorded events one short line each:
//   "B 1" begin document on printer 1, "E" end, "P" new page, "S 1" select printer 1,
//   "D" print dialog, "F 100x57 bold italic underline" a font (lfHeight x lfWidth, the
//   attributes that are set), "T 75,75 AB" text at its top-left corner, "L 105,125-135,125" a
//   line.
std::vector<std::string> transcript(const std::vector<platform::PrinterEvent>& events);

} // namespace printjob_test
