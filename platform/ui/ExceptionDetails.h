#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The details part of the exception dialog: the current call stack, the loaded modules and
// the system, each under a heading.
std::string exceptionDetails();

// The caller's call stack, one frame a line, innermost first (at most about 128), C++ names
// demangled. Functions that the executable does not export (see -rdynamic) show as offsets.
std::string callStack();

// One line of backtrace_symbols ("file(symbol+offset) [address]") with the symbol demangled;
// a line without a C++ symbol is returned unchanged.
std::string demangledFrame(std::string_view frame);

// The files mapped executable into this process (the program and its shared libraries), in
// the order of /proc/self/maps, each once. Empty when the map cannot be read.
std::vector<std::string> loadedModules();

// The same out of the text of a /proc/<pid>/maps file.
std::vector<std::string> executableMappings(std::string_view maps);

// The operating system, its release and version, the machine and the host name (uname).
std::string systemInformation();

// The exception's message: "Nedostatek paměti" when memory ran out (std::bad_alloc), what()
// of another std::exception, else "Neznámá chyba". Not for a null exception_ptr.
std::string exceptionMessage(const std::exception_ptr& exception);

// The demangled name of the exception's type, e.g. "std::runtime_error". Not for a null
// exception_ptr.
std::string exceptionTypeName(const std::exception_ptr& exception);

} // namespace platform
