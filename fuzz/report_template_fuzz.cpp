// libFuzzer entry for report templates: any input is read as the bytes of a ".fr3" template.
// A template that is refused gives ReportError; anything else (a crash, a sanitizer report,
// another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/report/ReportError.h"
#include "platform/report/TemplateLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        platform::parseTemplate(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fr3");
    } catch (const platform::ReportError&) {
    }
    return 0;
}
