#include "platform/module/SharedModule.h"

#include "platform/files/Files.h"

#include <dlfcn.h>

namespace platform {

namespace {

std::string lastError()
{
    const char* error = ::dlerror();
    return error != nullptr ? error : "neznámá chyba";
}

} // namespace

SharedModule::SharedModule(const std::string& fileName)
    : path_(programFolder() + fileName), handle_(::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr)
        throw ModuleError("Modul " + path_ + " nelze načíst: " + lastError());
}

void* SharedModule::symbol(const char* name) const
{
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr)
        throw ModuleError("Modul " + path_ + " nemá funkci " + name + ": " + lastError());
    return address;
}

} // namespace platform
