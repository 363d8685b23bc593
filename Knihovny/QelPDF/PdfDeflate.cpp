#include "Knihovny/QelPDF/PdfDeflate_p.h"

#include "Knihovny/QelPDF/PdfError.h"

#include <libdeflate.h>

#include <memory>

namespace qelpdf {

namespace {

constexpr int kLevel = 6;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a thread, made on its first stream.
libdeflate_compressor& Compressor()
{
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        throw EPdfInvalidOperation("FlateDecode");
    return *compressor;
}

} // namespace

std::string Deflate(std::string_view Data)
{
    libdeflate_compressor& compressor = Compressor();
    std::string packed(libdeflate_zlib_compress_bound(&compressor, Data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(&compressor, Data.data(), Data.size(), packed.data(), packed.size());
    if (size == 0)
        throw EPdfInvalidOperation("FlateDecode");
    packed.resize(size);
    return packed;
}

} // namespace qelpdf
