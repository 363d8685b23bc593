#include "platform/gdi/EmfEnumerator.h"

#include "platform/gdi/EmfConstants.h"

namespace platform {

namespace {

constexpr std::uint32_t minimumRecordSize = 8;
constexpr std::uint32_t minimumHeaderSize = 88;
constexpr std::size_t signatureOffset = 40;

bool isHeader(const EmfRecord& record)
{
    if (record.type != EMR_HEADER || record.bytes.size() < minimumHeaderSize)
        return false;
    EmfReader in = record.reader();
    return in.seek(signatureOffset).u32() == ENHMETA_SIGNATURE && !in.failed();
}

} // namespace

EmfReader EmfRecord::reader() const
{
    EmfReader in(bytes);
    in.seek(minimumRecordSize);
    return in;
}

EmfEnumResult enumEmfRecords(std::string_view data, const std::function<void(const EmfRecord&)>& visit)
{
    EmfReader in(data);
    EmfEnumResult result;
    while (in.remaining() > 0) {
        const std::size_t start = in.offset();
        const std::uint32_t type = in.u32();
        const std::uint32_t size = in.u32();
        if (in.failed() || size < minimumRecordSize || size % 4 != 0)
            return result;
        in.skip(size - minimumRecordSize);
        if (in.failed())
            return result;
        const EmfRecord record{type, data.substr(start, size), start};
        if (result.records == 0 && !isHeader(record))
            return result;
        visit(record);
        ++result.records;
        result.offset = in.offset();
        if (type == EMR_EOF) {
            result.end = EmfEnumEnd::EndOfFile;
            return result;
        }
    }
    result.end = result.records == 0 ? EmfEnumEnd::Malformed : EmfEnumEnd::EndOfData;
    return result;
}

} // namespace platform
