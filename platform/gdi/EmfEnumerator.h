#pragma once

#include "platform/gdi/EmfReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// One record of an enhanced metafile as the enumerator hands it out. Its size is known to be
// at least 8, a multiple of 4 and inside the metafile; its fields are not checked.
struct EmfRecord {
    std::uint32_t type = 0;
    // The whole record, its type and size included.
    std::string_view bytes;
    // Where the record starts in the metafile.
    std::size_t offset = 0;

    // A reader over the record's bytes, positioned after the type and size; its offsets count
    // from the start of the record, as the records' own offset fields do.
    EmfReader reader() const;
};

// Why an enumeration ended.
enum class EmfEnumEnd {
    EndOfFile, // after the EMR_EOF record
    EndOfData, // the data ended after a whole record, with no EMR_EOF
    Malformed, // at a record that does not fit (see enumEmfRecords)
};

struct EmfEnumResult {
    EmfEnumEnd end = EmfEnumEnd::Malformed;
    // Records handed to the callback.
    std::size_t records = 0;
    // Where the enumeration stopped: after the last record handed out, which is the offset
    // of the malformed record when there is one.
    std::size_t offset = 0;
};

// Walks the records of an enhanced metafile (MS-EMF 2.3) in file order and hands each to
// visit. The first record must be an EMR_HEADER of at least 88 bytes with the " EMF"
// signature; every record needs a size of at least 8, a multiple of 4, that lies inside the
// data. The walk stops after EMR_EOF, at the end of the data, or at the first record that
// breaks these rules, which is not handed out. Exceptions from visit pass through.
EmfEnumResult enumEmfRecords(std::string_view data, const std::function<void(const EmfRecord&)>& visit);

} // namespace platform
