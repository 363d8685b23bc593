// libFuzzer entry for report templates: any input is read as the bytes of a ".fr3" template
// and as the bytes of a picture in a graphic column. A template that is refused gives
// ReportError; anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/report/ReportError.h"
#include "platform/report/TemplateLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::graphicImage(bytes);
    try {
        platform::parseTemplate(bytes, "fuzz.fr3");
    } catch (const platform::ReportError&) {
    }
    return 0;
}
