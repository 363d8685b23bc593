#include "platform/gdi/EmfEnumerator.h"

#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/EmfHeader.h"

namespace platform {

namespace {

constexpr std::uint32_t minimumRecordSize = 8;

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
        if (result.records == 0 && !readEmfHeader(record.bytes))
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
