#pragma once

#include <exception>

namespace forms {

// The caption of the program's error boxes.
inline constexpr const char* NazevProgramu = "Darvel";

// Shows an error that reached the message loop in Darvel's error dialog: its message, and a
// details part with the call stack, the loaded modules and the system. For
// platform::setExceptionHandler.
void ZobrazChybu(std::exception_ptr Chyba);

} // namespace forms
