#include "platform/module/SharedModule.h"

#include "platform/files/Files.h"

#include <gtest/gtest.h>

namespace {

using platform::ModuleError;
using platform::SharedModule;

using CountCalls = int(int);

// The module is loaded once: a second SharedModule of it reaches the same state.
TEST(SharedModuleTest, LoadsTheModuleBesideTheProgramOnce)
{
    const SharedModule first = SharedModule::ofProgram(SAMPLE_MODULE);
    EXPECT_EQ(first.function<CountCalls>("sample_count_calls")(2), 2);
    const SharedModule second = SharedModule::ofProgram(SAMPLE_MODULE);
    EXPECT_EQ(second.function<CountCalls>("sample_count_calls")(3), 5);
}

TEST(SharedModuleTest, AMissingModuleOrFunctionIsNamedInTheError)
{
    const std::string folder = platform::programFolder();
    try {
        const SharedModule missing = SharedModule::ofProgram("chybi.so");
        ADD_FAILURE() << "loaded a module that is not there";
    } catch (const ModuleError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Modul " + folder + "chybi.so nelze načíst: ")) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
    const SharedModule sample = SharedModule::ofProgram(SAMPLE_MODULE);
    try {
        sample.function<CountCalls>("sample_missing");
        ADD_FAILURE() << "found a function that is not there";
    } catch (const ModuleError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Modul " + folder + SAMPLE_MODULE + " nemá funkci sample_missing: "))
            << error.what();
    }
}

// A system library is found by its name alone, as the libraries a program is linked with.
TEST(SharedModuleTest, FindsASystemLibraryByItsName)
{
    using Compare = int(const char*, const char*);
    const SharedModule c = SharedModule::ofSystem("libc.so.6");
    EXPECT_EQ(c.function<Compare>("strcmp")("a", "a"), 0);
    EXPECT_THROW(SharedModule::ofSystem("libchybi.so.1"), ModuleError);
}

} // namespace
