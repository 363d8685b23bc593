#include "platform/ui/ExceptionDetails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Exported (the test links with -rdynamic), so that the call stack can name it.
namespace ui_test {

[[gnu::noinline]] void stackProbe(std::string& stack)
{
    stack = platform::callStack();
}

class ProbeFailure : public std::runtime_error {
public:
    ProbeFailure() : std::runtime_error("Chyba zkoušky") {}
};

} // namespace ui_test

namespace {

// What a command printed on its standard output, the final newline removed.
std::string output(const std::string& command)
{
    const std::unique_ptr<FILE, decltype(&::pclose)> pipe(::popen(command.c_str(), "r"), &::pclose);
    std::string text;
    char buffer[256];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, n);
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

struct FrameCase {
    const char* label;
    const char* frame;
    const char* shown; // demangled by c++filt
};

void PrintTo(const FrameCase& row, std::ostream* out) { *out << row.label; }

class DemangledFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DemangledFrameTest, NamesTheFunction)
{
    EXPECT_EQ(platform::demangledFrame(GetParam().frame), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, DemangledFrameTest, ::testing::Values(
    FrameCase{"Function",
              "/opt/morvak/Darvel(_ZN8platform13runOnUiThreadERKSt8functionIFvvEE+0x2a) [0x55d1c0a1b2c3]",
              "/opt/morvak/Darvel(platform::runOnUiThread(std::function<void ()> const&)+0x2a) [0x55d1c0a1b2c3]"},
    FrameCase{"Method",
              "/opt/morvak/Darvel(_ZN8platform13DialogService12saveFileNameERKNS_15SaveFileRequestE+0x10) [0x4011]",
              "/opt/morvak/Darvel(platform::DialogService::saveFileName(platform::SaveFileRequest const&)+0x10) [0x4011]"},
    FrameCase{"AnonymousNamespace", "./a.out(_ZN12_GLOBAL__N_14stepEv+0x5) [0x1]",
              "./a.out((anonymous namespace)::step()+0x5) [0x1]"},
    FrameCase{"Template", "./a.out(_Z3fooILi3EEvv+0x9) [0x2]", "./a.out(void foo<3>()+0x9) [0x2]"},
    FrameCase{"FileNameWithParentheses", "/opt/app (x86)/Darvel(_ZN12_GLOBAL__N_14stepEv+0x5) [0x1]",
              "/opt/app (x86)/Darvel((anonymous namespace)::step()+0x5) [0x1]"},
    FrameCase{"CFunction", "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f1]",
              "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f1]"},
    FrameCase{"OffsetOnly", "/opt/morvak/Darvel(+0x1d2e) [0x55d1c0a1b2c3]", "/opt/morvak/Darvel(+0x1d2e) [0x55d1c0a1b2c3]"},
    FrameCase{"AddressOnly", "[0x7f0000001000]", "[0x7f0000001000]"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExecutableMappingsTest, ListsEachExecutableFileOnce)
{
    const char* maps =
        "55cab0977000-55cab0979000 r--p 00000000 fe:00 247498                     /opt/morvak/Darvel\n"
        "55cab0979000-55cab097f000 r-xp 00002000 fe:00 247498                     /opt/morvak/Darvel\n"
        "55cab0983000-55cab0984000 rw-p 0000b000 fe:00 247498                     /opt/morvak/Darvel\n"
        "55cab1a4c000-55cab1a6d000 rw-p 00000000 00:00 0                          [heap]\n"
        "7f5a1c000000-7f5a1c021000 rwxp 00000000 00:00 0 \n"
        "7f5a1d200000-7f5a1d4e9000 r--p 00000000 fe:00 130                        /usr/lib/locale/locale-archive\n"
        "7f5a1d628000-7f5a1d7a1000 r-xp 00028000 fe:00 1563                       /usr/lib/x86_64-linux-gnu/libc.so.6\n"
        "7f5a1d900000-7f5a1d910000 r-xp 00000000 fe:00 1777                       /opt/app (x86)/libfoo.so\n"
        "7f5a1d910000-7f5a1d920000 r-xp 00010000 fe:00 1778                       /tmp/libold.so (deleted)\n"
        "7f5a1d960000-7f5a1d990000 r-xp 00001000 fe:00 1563                       /usr/lib/x86_64-linux-gnu/libc.so.6\n"
        "7ffd5a9f5000-7ffd5a9f7000 r-xp 00000000 00:00 0                          [vdso]\n"
        "broken line\n";
    EXPECT_EQ(platform::executableMappings(maps), (std::vector<std::string>{
        "/opt/morvak/Darvel", "/usr/lib/x86_64-linux-gnu/libc.so.6", "/opt/app (x86)/libfoo.so", "/tmp/libold.so"}));
}

TEST(LoadedModulesTest, HoldTheProgramAndItsLibraries)
{
    const std::vector<std::string> modules = platform::loadedModules();
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_NE(std::find(modules.begin(), modules.end(), program), modules.end()) << program;
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const std::string& module) {
        return std::filesystem::path(module).filename().string().starts_with("libQt6Widgets.so");
    }));
}

TEST(CallStackTest, NamesTheCaller)
{
    std::string stack;
    ui_test::stackProbe(stack);
    EXPECT_NE(stack.find("(ui_test::stackProbe(std::__cxx11::basic_string<char, std::char_traits<char>, "
                         "std::allocator<char> >&)+0x"), std::string::npos) << stack;
    EXPECT_EQ(stack.find("platform::callStack"), std::string::npos) << stack;
}

TEST(SystemInformationTest, AgreesWithUname)
{
    const std::string information = platform::systemInformation();
    for (const char* option : {"-s", "-r", "-v", "-m", "-n"}) {
        const std::string part = output(std::string("uname ") + option);
        ASSERT_FALSE(part.empty()) << option;
        EXPECT_NE(information.find(part), std::string::npos) << option << ": " << part;
    }
}

TEST(ExceptionDetailsTest, HoldsStackModulesAndSystemInThatOrder)
{
    const std::string details = platform::exceptionDetails();
    const std::size_t stack = details.find("Zásobník volání:\n");
    const std::size_t modules = details.find("\nNačtené moduly:\n");
    const std::size_t system = details.find("\nSystém:\n");
    ASSERT_NE(stack, std::string::npos);
    ASSERT_NE(modules, std::string::npos);
    ASSERT_NE(system, std::string::npos);
    EXPECT_LT(stack, modules);
    EXPECT_LT(modules, system);
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    const std::size_t listed = details.find("\n" + program + "\n", modules);
    EXPECT_TRUE(listed != std::string::npos && listed < system) << details;
    EXPECT_NE(details.find(output("uname -n"), system), std::string::npos);
}

struct ExceptionCase {
    const char* label;
    std::function<std::exception_ptr()> make;
    const char* typeName;
    const char* message;
};

void PrintTo(const ExceptionCase& row, std::ostream* out) { *out << row.label; }

class ExceptionDescriptionTest : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionDescriptionTest, NamesTypeAndMessage)
{
    const std::exception_ptr exception = GetParam().make();
    EXPECT_EQ(platform::exceptionTypeName(exception), GetParam().typeName);
    EXPECT_EQ(platform::exceptionMessage(exception), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExceptionDescriptionTest, ::testing::Values(
    ExceptionCase{"Standard", [] { return std::make_exception_ptr(std::runtime_error("Chybne kodovani")); },
                  "std::runtime_error", "Chybne kodovani"},
    ExceptionCase{"Derived", [] { return std::make_exception_ptr(ui_test::ProbeFailure()); },
                  "ui_test::ProbeFailure", "Chyba zkoušky"},
    ExceptionCase{"OutOfMemory", [] { return std::make_exception_ptr(std::bad_alloc()); }, "std::bad_alloc",
                  "Nedostatek paměti"},
    ExceptionCase{"NotAnException", [] { return std::make_exception_ptr(42); }, "int", "Neznámá chyba"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
