// The files of a fuzz entry's corpus (CORPUS) through the entry, as libFuzzer runs the files
// given on its command line: an exception out of the entry fails the test, a crash or a
// sanitizer report ends it (after the name of the file that caused it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(CorpusReplay, EveryFileRunsThroughTheEntry)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << CORPUS;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::string bytes = test_support::readBytes(file);
        std::cerr << "Running: " << name << std::endl;
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << ": " << error.what();
        } catch (...) {
            ADD_FAILURE() << name << ": an exception of no standard type";
        }
    }
}

} // namespace
