// libFuzzer entry for Posmik's invoice list: any input is read as the list's client-dataset
// file and walked as a run takes the invoices (the fields "Vyber", "Soubor", "Faktura" and
// "EMail"), every unticked row being ticked as in the grid; the changed list is written
// back in both forms, as closing the window does, and what was written must read again. A
// list that is refused, or that a run stops at, gives DataSetError; anything else (a crash, a
// sanitizer report, another exception, a written list that does not read) is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/files/Files.h"

namespace {

void walk(platform::ClientDataSet& list)
{
    for (list.First(); !list.Eof(); list.Next()) {
        if (list.FieldByName("Vyber").AsBoolean()) {
            platform::normalizeSeparators(list.FieldByName("Soubor").AsString());
            list.FieldByName("Faktura").AsString();
            list.FieldByName("EMail").AsString();
        } else {
            list.Edit();
            list.FieldByName("Vyber").SetAsBoolean(true);
            list.Post();
        }
    }
}

// The list written in one form; none when the writer refuses it.
std::optional<std::string> written(std::string (*writer)(const platform::DataPacket&),
                                   const platform::DataPacket& packet)
{
    try {
        return writer(packet);
    } catch (const platform::DataSetError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::ClientDataSet list;
    try {
        list.SetData(platform::readPacket(std::string_view(reinterpret_cast<const char*>(data), size), "Faktury.xml"));
    } catch (const platform::DataSetError&) {
        return 0;
    }
    try {
        walk(list);
    } catch (const platform::DataSetError&) {
        list.Cancel();
    }
    const platform::DataPacket saved = list.Data();
    if (const auto xml = written(platform::xmlPacket, saved))
        platform::readPacket(*xml, "Faktury.xml");
    if (const auto binary = written(platform::binaryPacket, saved))
        platform::readPacket(*binary, "Faktury.cds");
    return 0;
}
