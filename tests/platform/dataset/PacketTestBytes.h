#pragma once

// Hand-made binary packets, laid out field by field as the format note describes them, so
// that the reader is checked against the layout and not against our own writer.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packet_test {

// Little-endian bytes appended one field at a time.
class Raw {
public:
    Raw& u8(unsigned value) { return put(value, 1); }
    Raw& u16(unsigned value) { return put(value, 2); }
    Raw& u32(std::uint64_t value) { return put(value, 4); }
    Raw& u64(std::uint64_t value) { return put(value, 8); }
    Raw& f64(double value) { return put(std::bit_cast<std::uint64_t>(value), 8); }
    Raw& bytes(std::string_view data)
    {
        data_ += data;
        return *this;
    }
    // A length of `width` bytes, then the bytes.
    Raw& counted(std::string_view data, std::size_t width)
    {
        put(data.size(), width);
        return bytes(data);
    }

    const std::string& str() const { return data_; }
    operator std::string() const { return data_; }
    operator std::string_view() const { return data_; }

private:
    Raw& put(std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            data_ += static_cast<char>(value >> (8 * i) & 0xFF);
        return *this;
    }

    std::string data_;
};

// A property: u8 name length, name, u16 size, u16 type, then the value bytes as given.
inline std::string property(std::string_view name, unsigned size, unsigned type, std::string_view value)
{
    return Raw().counted(name, 1).u16(size).u16(type).bytes(value);
}

// A column descriptor: name, u16 size, u16 type, u16 attributes, u16 property count, properties.
inline std::string column(std::string_view name, unsigned size, unsigned type, unsigned attributes,
                          const std::vector<std::string>& properties = {})
{
    Raw raw;
    raw.counted(name, 1).u16(size).u16(type).u16(attributes).u16(properties.size());
    for (const std::string& p : properties)
        raw.bytes(p);
    return raw;
}

// A whole packet: the 24-byte header (version 1, metadata included with its length), the
// columns, the dataset properties and the rows' bytes.
inline std::string packet(const std::vector<std::string>& columns, const std::vector<std::string>& datasetProperties,
                          std::uint32_t rowCount, std::string_view rows)
{
    Raw metadata;
    for (const std::string& c : columns)
        metadata.bytes(c);
    metadata.u16(datasetProperties.size());
    for (const std::string& p : datasetProperties)
        metadata.bytes(p);
    const std::size_t firstRow = 24 + metadata.str().size();
    return Raw()
        .bytes("\x96\x19\xE0\xBD")
        .u16(1)
        .u16(0)
        .u32(24)
        .u16(columns.size())
        .u32(rowCount)
        .u32(3)
        .u16(firstRow)
        .bytes(metadata.str())
        .bytes(rows);
}

// The ANSI texts of the hand-made packets, in code page 1250 as `iconv -t cp1250` gives them.
inline constexpr std::string_view kCzech1250 = "P\xF8\xEDli\x9A \x9Elu\x9Do\x75\xE8k\xFD k\xF9\xF2";
inline constexpr std::string_view kMemo1250 = "\xF8\xE1" "dek 1\r\n\xF8\xE1" "dek 2";

// The small hand-made packet: six columns (a variable string, a memo, a date, a time stamp, a
// currency, a required integer), a LCID property and five rows with NULLs and delta states.
inline std::string smallPacket()
{
    const std::vector<std::string> columns = {
        column("Nazev", 1, 0x49, 0, {property("WIDTH", 2, 0x02, Raw().u16(20))}),
        // SUBTYPE as a variable text with a one-byte length.
        column("Poznamka", 4, 0x4B, 0, {property("SUBTYPE", 1, 0x49, Raw().counted(std::string_view("Text\0", 5), 1))}),
        column("Datum", 4, 0x06, 0),
        column("Vytvoreno", 8, 0x08, 0),
        // SUBTYPE as a fixed zero-terminated text.
        column("Castka", 8, 0x04, 0, {property("SUBTYPE", 6, 0x09, std::string_view("Money\0", 6))}),
        column("Pocet", 4, 0x01, 4),
    };
    const std::vector<std::string> datasetProperties = {property("LCID", 4, 0x01, Raw().u32(1029))};
    Raw rows;
    // 1: unmodified, every value present.
    rows.u8(0).u8(0x00).u8(0x00);
    rows.counted(kCzech1250, 1).counted(kMemo1250, 4);
    rows.u32(738960);              // 2024-03-15: day 738960 counted from 0001-01-01 = 1
    rows.f64(63846196215250.0);    // 738960 * 86400000 + 52215250 (14:30:15.250)
    rows.f64(1250.5);
    rows.u32(7);
    // 2: deleted; NULL memo, date, time stamp and currency.
    rows.u8(2).u8(0x54).u8(0x01);
    rows.counted("Smazany", 1).u32(1);
    // 3: the original of row 4; NULL memo and time stamp.
    rows.u8(1).u8(0x44).u8(0x00);
    rows.counted("Puvodni", 1).u32(738885).f64(10.0).u32(2); // 738885: 2023-12-31
    // 4: modified; date, time stamp and currency not changed, count NULL.
    rows.u8(8).u8(0xA0).u8(0x06);
    rows.counted("Zmeneny", 1).counted("nov\xE1", 4);
    // 5: inserted; empty name, NULL memo and date, a time stamp before 1899-12-30.
    rows.u8(4).u8(0x14).u8(0x00);
    rows.counted("", 1);
    rows.f64(693593.0 * 86400000 + 21600000); // 1899-12-29 06:00
    rows.f64(-0.5);
    rows.u32(0xFFFFFFFD); // -3
    return packet(columns, datasetProperties, 5, rows.str());
}

} // namespace packet_test
