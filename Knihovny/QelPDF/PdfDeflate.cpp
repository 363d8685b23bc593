#include "Knihovny/QelPDF/PdfDeflate_p.h"

#include "Knihovny/QelPDF/PdfError.h"

#include <libdeflate.h>

#include <array>
#include <memory>

namespace qelpdf {

namespace {

constexpr std::array kLevels{4, 1};
// The most room for deflated bytes that a thread keeps between streams.
constexpr std::size_t kKeptRoom = std::size_t{1} << 20;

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
    // Into room of the thread's, kept up to kKeptRoom: only the deflated bytes are copied out,
    // and the room is not cleared for each stream.
    thread_local std::string room;
    const std::size_t bound = libdeflate_zlib_compress_bound(&compressor, Data.size());
    if (room.size() < bound)
        room.resize(bound);
    const std::size_t size = libdeflate_zlib_compress(&compressor, Data.data(), Data.size(), room.data(), bound);
    if (size == 0)
        throw EPdfInvalidOperation("FlateDecode");
    std::string packed = room.substr(0, size);
    if (room.size() > kKeptRoom)
        room = std::string();
    return packed;
}

} // namespace qelpdf
