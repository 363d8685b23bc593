#include "platform/module/SharedModule.h"

#include "platform/files/Files.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

namespace {

std::string lastError()
{
    const char* error = ::dlerror();
    return error != nullptr ? error : "neznámá chyba";
}

} // namespace

SharedModule SharedModule::ofProgram(const std::string& fileName)
{
    return SharedModule(programFolder() + fileName);
}

SharedModule SharedModule::ofSystem(const std::string& soname)
{
    return SharedModule(soname);
}

SharedModule::SharedModule(std::string name)
    : name_(std::move(name)), handle_(::dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr)
        throw ModuleError("Modul " + name_ + " nelze načíst: " + lastError());
}

void* SharedModule::symbol(const char* name) const
{
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr)
        throw ModuleError("Modul " + name_ + " nemá funkci " + name + ": " + lastError());
    return address;
}

} // namespace platform
