#include "Knihovny/QelPDF/PdfDeflate_p.h"

#include "Knihovny/QelPDF/PdfError.h"

#include <libdeflate.h>

#include <array>
#include <memory>

namespace qelpdf {

namespace {

constexpr std::array kLevels{4, 1};

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a thread and level, made on its first stream.
libdeflate_compressor& Compressor(TPdfDeflateLevel Level)
{
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorFree>, kLevels.size()> compressors;
    auto& compressor = compressors[static_cast<std::size_t>(Level)];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(kLevels[static_cast<std::size_t>(Level)]));
    if (!compressor)
        throw EPdfInvalidOperation("FlateDecode");
    return *compressor;
}

} // namespace

std::string Deflate(std::string_view Data, TPdfDeflateLevel Level)
{
    libdeflate_compressor& compressor = Compressor(Level);
    std::string packed(libdeflate_zlib_compress_bound(&compressor, Data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(&compressor, Data.data(), Data.size(), packed.data(), packed.size());
    if (size == 0)
        throw EPdfInvalidOperation("FlateDecode");
    packed.resize(size);
    return packed;
}

} // namespace qelpdf
