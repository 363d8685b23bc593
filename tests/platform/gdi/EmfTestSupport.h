#pragma once

#include "platform/gdi/EmfEnumerator.h"
#include "platform/gdi/MetafileTextMeasurer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emf_test {

// The bytes of a hex fixture: pairs of hexadecimal digits; "#" starts a comment and a word
// ending in ":" is an offset label, which must equal the number of bytes before it. Raises
// std::runtime_error on anything else.
std::string readHexFixture(const std::filesystem::path& path);

// A record as the enumerator handed it out, copied.
struct SeenRecord {
    std::uint32_t type = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::string bytes;
};

struct Enumerated {
    platform::EmfEnumResult result;
    std::vector<SeenRecord> records;
};

// Enumerates the bytes and keeps every record handed out.
Enumerated enumerate(std::string_view bytes);

// A font layer stand-in with round numbers: every UTF-16 unit advances lfWidth (or half of
// |lfHeight| when lfWidth is 0); the ascent is 8/10 of |lfHeight|, the descent the rest.
class GridMeasurer : public platform::MetafileTextMeasurer {
public:
    platform::MetafileTextMeasure measure(const platform::LogFont& font, std::u16string_view text) const override;
};

// Reading helpers over a record's bytes, at an offset from its start.
std::uint32_t u32At(std::string_view record, std::size_t offset);
std::int32_t i32At(std::string_view record, std::size_t offset);

} // namespace emf_test
