// libFuzzer entry for report templates: any input is read as the bytes of a picture in a
// graphic column and as the bytes of a ".fr3" template. The bytes up to the first NUL are the
// template, those after it the file of every base that an inherited template names (none
// without a NUL). A template that is refused gives ReportError; anything else (a crash, a
// sanitizer report, another exception, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/ReportError.h"
#include "platform/report/TemplateLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::graphicImage(bytes);
    const std::size_t split = bytes.find('\0');
    const std::optional<std::string> base =
        split == std::string_view::npos ? std::nullopt : std::optional<std::string>(bytes.substr(split + 1));
    try {
        platform::parseTemplate(bytes.substr(0, split), "fuzz.fr3", [&](const std::string&) { return base; });
    } catch (const platform::ReportError&) {
    }
    return 0;
}
