// libFuzzer entry for the print job: the first byte picks the encoding letter ("K" when odd,
// "L" when even), the rest is the job, which the print-job reader and the mark parser hand
// to the PDF device; the document is written into memory. Every job prints: any exception,
// crash or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "printjob/InfoPDF.h"
#include "printjob/ObsluhaTiskPDF.h"
#include "printjob/PrParamTisku.h"
#include "printjob/TiskDokumentu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    lentor::TPrParamTisku param;
    param.Tiskarna = "PDF";
    param.Kodovani = (data[0] & 1) ? 'K' : 'L';
    lentor::TTiskDokumentu document(param);
    const lentor::TInfoPDF info;
    std::ostringstream out;
    lentor::TObsluhaTiskPDF pdf(info, out);
    pdf.ZacatekTisku();
    document.TiskObsahu(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), pdf);
    pdf.KonecTisku();
    return 0;
}
