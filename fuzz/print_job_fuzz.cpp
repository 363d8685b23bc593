// libFuzzer entry for the print job: the first byte picks the encoding letter ("K" when odd,
// "L" when even), the rest is the job, which the print-job reader and the mark parser hand
// to the PDF device; the document is written to a stream that drops its bytes, which only
// the writer's own buffers hold on the way. Every job prints: any exception,
// crash or sanitizer report is a finding. The document is begun as on one processor, so that
// its pages are written on the fuzzing thread: the writing and deflating threads that Lentor
// starts for each document on more processors cost many times what a small job does.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

#include <sched.h>

#include "printjob/InfoPDF.h"
#include "printjob/ObsluhaTiskPDF.h"
#include "printjob/PrParamTisku.h"
#include "printjob/TiskDokumentu.h"

namespace {

// A stream buffer that takes every byte and keeps none.
class DroppingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Runs begin on this thread's processor alone, the thread's processors restored after.
template <class Begin>
void onOneProcessor(const Begin& begin)
{
    cpu_set_t all;
    const bool limited = ::sched_getaffinity(0, sizeof all, &all) == 0;
    if (limited) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    begin();
    if (limited)
        ::sched_setaffinity(0, sizeof all, &all);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    lentor::TPrParamTisku param;
    param.Tiskarna = "PDF";
    param.Kodovani = (data[0] & 1) ? 'K' : 'L';
    lentor::TTiskDokumentu document(param);
    const lentor::TInfoPDF info;
    DroppingBuffer dropped;
    std::ostream out(&dropped);
    lentor::TObsluhaTiskPDF pdf(info, out);
    onOneProcessor([&pdf] { pdf.ZacatekTisku(); });
    document.TiskObsahu(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), pdf);
    pdf.KonecTisku();
    return 0;
}
