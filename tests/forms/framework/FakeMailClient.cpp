#include "tests/forms/framework/FakeMailClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TestFiles.h"

namespace forms_test {

namespace fs = std::filesystem;

FakeMailClient::FakeMailClient(std::chrono::milliseconds delay)
{
    const fs::path program = folder_.path() / "xdg-email";
    const std::string runs = (folder_.path() / "run").string();
    const long long ms = delay.count();
    const std::string pause =
        ms > 0 ? "sleep " + std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1) + "\n" : "";
    test_support::writeBytes(program, "#!/bin/sh\n" + pause +
                                      "f=$(mktemp '" + runs + ".XXXXXX')\n"
                                      "printf '%s\\0' \"$@\" > \"$f\"\n"
                                      "mv \"$f\" \"$f.argv\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (folder_.path().string() + ":" + oldPath_).c_str(), 1);
}

FakeMailClient::~FakeMailClient()
{
    ::setenv("PATH", oldPath_.c_str(), 1);
}

std::vector<std::vector<std::string>> FakeMailClient::runs() const
{
    std::vector<std::vector<std::string>> result;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        if (entry.path().extension() == ".argv")
            result.push_back(test_support::splitAtNul(test_support::readBytes(entry.path())));
    return result;
}

std::vector<std::vector<std::string>> FakeMailClient::waitForRuns(std::size_t count) const
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (runs().size() < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::vector<std::string>> result = runs();
    EXPECT_EQ(result.size(), count) << "runs of xdg-email";
    return result;
}

} // namespace forms_test
