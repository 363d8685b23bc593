// libFuzzer entry for the PDF-info XML: any input is read as the run's PDF-info file and the
// PDF's path made from it. A file that is refused gives XmlError or EChyba; anything else (a
// crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/InputFile.h"
#include "platform/xml/XmlError.h"
#include "printjob/Chyba.h"
#include "printjob/InfoPDF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::InputFile input(".XML");
    lentor::TInfoPDF info;
    try {
        info.PrectiXMLSoubor(input.write(data, size));
    } catch (const platform::XmlError&) {
        return 0;
    } catch (const lentor::EChyba&) {
        return 0;
    }
    info.CestaSouborPDF();
    return 0;
}
