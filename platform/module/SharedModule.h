#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A module that cannot be loaded or lacks what is asked of it; the message says why in Czech.
class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const std::string& message) : std::runtime_error(message) {}
};

// A shared module loaded while the program runs, with the libraries it needs. It stays loaded
// to the end of the process, as what it made may be in use until then.
class SharedModule {
public:
    // The module `fileName` (a bare name) of this program, beside the executable. Raises
    // ModuleError when it cannot be loaded.
    static SharedModule ofProgram(const std::string& fileName);
    // The system's library `soname` ("libcups.so.2"), found as the dynamic loader finds the
    // libraries a program is linked with. Raises ModuleError when it cannot be loaded.
    static SharedModule ofSystem(const std::string& soname);

    // The function `name` that the module exports with C linkage, as a pointer of type F.
    // Raises ModuleError when the module has none.
    template <class F> F* function(const char* name) const { return reinterpret_cast<F*>(symbol(name)); }

private:
    explicit SharedModule(std::string name);
    void* symbol(const char* name) const;

    std::string name_;
    void* handle_;
};

} // namespace platform
