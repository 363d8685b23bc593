#pragma once

// A fake `xdg-email` first on PATH while the object lives. Each run records its arguments
// (NUL-separated) in a file of its own, written whole before the program ends; given a delay,
// a run waits that long before it records, as a slow mail client would.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace forms_test {

class FakeMailClient {
public:
    explicit FakeMailClient(std::chrono::milliseconds delay = {});
    ~FakeMailClient();
    FakeMailClient(const FakeMailClient&) = delete;
    FakeMailClient& operator=(const FakeMailClient&) = delete;

    // The arguments of each finished run, in no particular order.
    std::vector<std::vector<std::string>> runs() const;

    // Waits until `count` runs have finished (the mail worker runs on its own thread). Fails
    // the test, rather than hang, when they have not come after a minute.
    std::vector<std::vector<std::string>> waitForRuns(std::size_t count) const;

private:
    test_support::TempFolder folder_;
    std::string oldPath_;
};

} // namespace forms_test
