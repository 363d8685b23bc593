// libFuzzer entry for the client-dataset packet reader: any input either reads or gives
// DataSetError; anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        platform::readPacket(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const platform::DataSetError&) {
    }
    return 0;
}
