// libFuzzer entry for report templates: any input is read as the bytes of a picture in a
// graphic column and as the bytes of a ".fr3" template. The bytes up to the first NUL are the
// template, those after it the file of every base that an inherited template names (none
// without a NUL). The texts, highlights, filters and conditions of a template that is read are
// evaluated with its variables and no data, and the text of every barcode is encoded in its
// symbology with its settings. A template that is refused gives ReportError;
// anything else (a crash, a sanitizer report, another exception, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/report/BandTotals.h"
#include "platform/report/BarcodeSymbol.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateLoader.h"

namespace {

void evaluate(const platform::ExpressionEvaluator& evaluator, const std::vector<platform::ReportObject>& objects)
{
    for (const platform::ReportObject& object : objects) {
        if (const auto* memo = std::get_if<platform::MemoObject>(&object)) {
            evaluator.expand(memo->text, memo->displayFormat);
            for (const platform::Highlight& highlight : memo->highlights)
                evaluator.holds(highlight.condition, platform::Variant());
        } else if (const auto* barcode = std::get_if<platform::BarcodeObject>(&object)) {
            platform::BarcodeSymbol::encode(*barcode, barcode->text);
        }
    }
}

void evaluate(const platform::ReportTemplate& report)
{
    platform::DataLinks links;
    const platform::BandTotals totals(report);
    platform::ExpressionEvaluator evaluator(links, platform::DateTime());
    evaluator.setVariables(report.variables);
    evaluator.setObjects(report);
    evaluator.setTotals(&totals);
    for (const platform::ReportPage& page : report.pages) {
        evaluate(evaluator, page.objects);
        for (const platform::ReportBand& band : page.bands) {
            evaluate(evaluator, band.objects);
            evaluator.evaluate(band.filter);
            evaluator.evaluate(band.condition);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::graphicImage(bytes);
    const std::size_t split = bytes.find('\0');
    const std::optional<std::string> base =
        split == std::string_view::npos ? std::nullopt : std::optional<std::string>(bytes.substr(split + 1));
    try {
        evaluate(platform::parseTemplate(bytes.substr(0, split), "fuzz.fr3", [&](const std::string&) { return base; }));
    } catch (const platform::ReportError&) {
    }
    return 0;
}
