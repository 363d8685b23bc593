#include "Knihovny/QelPDF/PdfDeflate_p.h"

#include "Knihovny/QelPDF/PdfError.h"

#include <zlib.h>

namespace qelpdf {

std::string Deflate(std::string_view Data)
{
    z_stream zs{};
    if (deflateInit2(&zs, 7, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EPdfInvalidOperation("FlateDecode");
    std::string packed(deflateBound(&zs, static_cast<uLong>(Data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
    zs.avail_in = static_cast<uInt>(Data.size());
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&zs, Z_FINISH);
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    if (result != Z_STREAM_END)
        throw EPdfInvalidOperation("FlateDecode");
    return packed;
}

} // namespace qelpdf
