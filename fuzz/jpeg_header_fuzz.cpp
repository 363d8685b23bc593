// libFuzzer entry for the JPEG header reader: any input is read as a JPEG file's header.
// A file that is refused gives nothing; anything else (a crash, a sanitizer report, a hang,
// an exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/image/JpegHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::readJpegHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
