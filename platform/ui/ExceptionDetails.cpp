#include "platform/ui/ExceptionDetails.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/utsname.h>

namespace platform {

namespace {

// The most frames asked of backtrace(), the ones of callStack itself included.
constexpr int maximumFrames = 128;

std::optional<std::string> demangled(const char* symbol)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                           &std::free);
    if (status != 0)
        return std::nullopt;
    return std::string(name.get());
}

} // namespace

std::string exceptionDetails()
{
    std::string details = "Zásobník volání:\n" + callStack() + "\nNačtené moduly:\n";
    for (const std::string& module : loadedModules())
        details += module + "\n";
    return details + "\nSystém:\n" + systemInformation();
}

std::string callStack()
{
    std::array<void*, maximumFrames> addresses;
    const int count = ::backtrace(addresses.data(), static_cast<int>(addresses.size()));
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(addresses.data(), count),
                                                               &std::free);
    std::string stack;
    if (!symbols)
        return stack;
    // The stack starts at the caller, whatever frames this function and backtrace() add.
    const auto caller = std::find(addresses.begin(), addresses.begin() + count, __builtin_return_address(0));
    const int first = caller == addresses.begin() + count ? 0 : static_cast<int>(caller - addresses.begin());
    for (int i = first; i < count; ++i)
        stack += demangledFrame(symbols.get()[i]) + "\n";
    return stack;
}

std::string demangledFrame(std::string_view frame)
{
    // Mangled names hold neither parentheses nor "+"; a file name may hold parentheses.
    const std::size_t close = frame.rfind(')');
    const std::size_t open = close == std::string_view::npos ? close : frame.rfind('(', close);
    if (open == std::string_view::npos)
        return std::string(frame);
    const std::string_view inside = frame.substr(open + 1, close - open - 1);
    const std::string symbol(inside.substr(0, inside.rfind('+')));
    const std::optional<std::string> name = symbol.empty() ? std::nullopt : demangled(symbol.c_str());
    if (!name)
        return std::string(frame);
    return std::string(frame.substr(0, open + 1)) + *name + std::string(frame.substr(open + 1 + symbol.size()));
}

std::vector<std::string> loadedModules()
{
    std::ifstream in("/proc/self/maps");
    return executableMappings(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::vector<std::string> executableMappings(std::string_view maps)
{
    constexpr std::string_view deleted = " (deleted)";
    std::vector<std::string> modules;
    std::istringstream lines{std::string(maps)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, permissions, offset, device, inode, path;
        if (!(fields >> address >> permissions >> offset >> device >> inode))
            continue;
        std::getline(fields >> std::ws, path);
        if (permissions.size() < 3 || permissions[2] != 'x' || !path.starts_with('/'))
            continue;
        if (path.ends_with(deleted))
            path.resize(path.size() - deleted.size());
        if (std::find(modules.begin(), modules.end(), path) == modules.end())
            modules.push_back(path);
    }
    return modules;
}

std::string systemInformation()
{
    utsname system{};
    if (::uname(&system) != 0)
        return {};
    return std::string("Operační systém: ") + system.sysname + " " + system.release + " " + system.version
        + "\nArchitektura: " + system.machine + "\nPočítač: " + system.nodename + "\n";
}

std::string exceptionMessage(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return "Nedostatek paměti";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Neznámá chyba";
    }
}

std::string exceptionTypeName(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (...) {
        const char* mangled = abi::__cxa_current_exception_type()->name();
        return demangled(mangled).value_or(mangled);
    }
}

} // namespace platform
