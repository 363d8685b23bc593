#include "tests/platform/gdi/EmfTestSupport.h"

#include "platform/gdi/EmfReader.h"
#include "tests/support/TestFiles.h"

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace emf_test {

std::string readHexFixture(const std::filesystem::path& path)
{
    std::istringstream text(test_support::readBytes(path));
    std::string bytes;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;) {
            const bool label = word.back() == ':';
            const std::string_view digits(word.data(), word.size() - (label ? 1 : 0));
            unsigned long value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            if (error != std::errc() || end != digits.data() + digits.size() || (!label && digits.size() != 2))
                throw std::runtime_error("bad hex word " + word + " in " + path.string());
            if (!label)
                bytes.push_back(static_cast<char>(value));
            else if (value != bytes.size())
                throw std::runtime_error("offset label " + word + " does not match in " + path.string());
        }
    }
    return bytes;
}

Enumerated enumerate(std::string_view bytes)
{
    Enumerated seen;
    seen.result = platform::enumEmfRecords(bytes, [&](const platform::EmfRecord& record) {
        seen.records.push_back({record.type, record.offset, record.bytes.size(), std::string(record.bytes)});
    });
    return seen;
}

platform::MetafileTextMeasure GridMeasurer::measure(const platform::LogFont& font, std::u16string_view text) const
{
    const std::int32_t height = std::abs(font.lfHeight);
    const std::int32_t advance = font.lfWidth != 0 ? font.lfWidth : height / 2;
    return {std::vector<std::int32_t>(text.size(), advance), height * 8 / 10, height - height * 8 / 10};
}

std::uint32_t u32At(std::string_view record, std::size_t offset)
{
    platform::EmfReader in(record);
    const std::uint32_t value = in.seek(offset).u32();
    if (in.failed())
        throw std::runtime_error("read past the record");
    return value;
}

std::int32_t i32At(std::string_view record, std::size_t offset)
{
    return static_cast<std::int32_t>(u32At(record, offset));
}

} // namespace emf_test
