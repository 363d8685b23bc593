#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A module that cannot be loaded or lacks what is asked of it; the message says why in Czech.
class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const std::string& message) : std::runtime_error(message) {}
};

// A shared module of this program, from the executable's folder. It stays loaded to the end of
// the process, as what it made may be in use until then.
class SharedModule {
public:
    // Loads the module `fileName` (a bare name) beside the executable, its own libraries with
    // it. Raises ModuleError when it cannot be loaded.
    explicit SharedModule(const std::string& fileName);

    // The function `name` that the module exports with C linkage, as a pointer of type F.
    // Raises ModuleError when the module has none.
    template <class F>
    F* function(const char* name) const
    {
        return reinterpret_cast<F*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    std::string path_;
    void* handle_;
};

} // namespace platform
