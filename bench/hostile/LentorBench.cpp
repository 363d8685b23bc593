// Lentor and its PDF writer on hostile inputs: metafiles whose bitmaps declare huge source
// extents, and print jobs of style marks, of rows below the page and of overlong lines.
#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "platform/gdi/Metafile.h"
#include "printjob/InfoPDF.h"
#include "printjob/ObsluhaTiskPDF.h"
#include "printjob/PrParamTisku.h"
#include "printjob/TiskDokumentu.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void record(std::string& out, std::uint32_t type, std::initializer_list<std::uint32_t> fields,
            const std::string& tail = {})
{
    put32(out, type);
    put32(out, static_cast<std::uint32_t>(8 + 4 * fields.size() + tail.size()));
    for (const std::uint32_t f : fields)
        put32(out, f);
    out += tail;
}

// An enhanced metafile (MS-EMF) of `count` EMR_STRETCHDIBITS records, each of a bitmap of one
// pixel (its colour differing from record to record) from a source rectangle of 4096 × 4096
// pixels, 2^24 in all, into 100 × 100 units.
std::string hugeSourceExtents(int count)
{
    std::string records;
    for (int i = 0; i < count; ++i) {
        std::string bitmap;
        for (const std::uint32_t v : {40u, 1u, 1u, 1u | 24u << 16, 0u, 4u, 0u, 0u, 0u, 0u})
            put32(bitmap, v);
        put32(bitmap, static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
        record(records, 81, {0, 0, 100, 100, 0, 0, 0, 0, 4096, 4096, 80, 40, 120, 4, 0, 0xCC0020, 100, 100}, bitmap);
    }
    record(records, 14, {0, 16, 20});
    // EMR_HEADER: bounds, frame (0.01 mm), signature, version, bytes, records, one handle,
    // no description or palette, the reference device in pixels and millimetres.
    std::string emf;
    const auto bytes = static_cast<std::uint32_t>(88 + records.size());
    const auto count32 = static_cast<std::uint32_t>(count + 2);
    record(emf, 1,
           {0, 0, 100, 100, 0, 0, 2646, 2646, 0x464D4520, 0x10000, bytes, count32, 1, 0, 0, 0, 1920, 1080, 508, 286});
    return emf + records;
}

void renderMetafile(benchmark::State& state)
{
    platform::Metafile metafile;
    metafile.loadFromBytes(hugeSourceExtents(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        qelpdf::TPdfDocument document;
        document.AddPage();
        RenderMetaFile(document.Canvas(), metafile);
        std::ostringstream out;
        document.SaveToStream(out);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(renderMetafile)
    ->Name("StretchDIBits of 4096 x 4096 source pixels, records")
    ->Arg(1)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

void printJob(benchmark::State& state, const std::string& job)
{
    lentor::TPrParamTisku param;
    param.Tiskarna = "PDF";
    param.Kodovani = 'L';
    for (auto _ : state) {
        lentor::TTiskDokumentu document(param);
        const lentor::TInfoPDF info;
        std::ostringstream out;
        lentor::TObsluhaTiskPDF pdf(info, out);
        pdf.ZacatekTisku();
        document.TiskObsahu(job, pdf);
        pdf.KonecTisku();
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * job.size()));
}

// 4 MiB of bold marks switching the style on and off, one text at the end.
void marks(benchmark::State& state)
{
    printJob(state, std::string(std::size_t{4} << 20, '\x02') + "Konec\r\n");
}
BENCHMARK(marks)->Name("Lentor, 4 MiB of style marks")->Unit(benchmark::kMillisecond);

// 100,000 rows on one page, all but the first 70 below its bottom edge.
void rowsBelowThePage(benchmark::State& state)
{
    std::string job;
    for (int row = 0; row < 100000; ++row)
        job += "Radek " + std::to_string(row) + " |\r\n";
    printJob(state, job);
}
BENCHMARK(rowsBelowThePage)->Name("Lentor, 100,000 rows on one page")->Unit(benchmark::kMillisecond);

} // namespace
