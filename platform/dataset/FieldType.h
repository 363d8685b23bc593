#pragma once

namespace platform {

// The kinds of column a client dataset holds.
enum class FieldType {
    String,     // ANSI text of at most `size` characters (held as UTF-8, stored in code page 1250)
    WideString, // UTF-16 text of at most `size` characters
    Memo,       // ANSI text of any length
    WideMemo,   // UTF-16 text of any length
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    AutoInc, // 32-bit integer numbered by the host
    Boolean,
    Float,    // double
    Currency, // double with the subtype Money, read as an exact Currency
    Bcd,      // fixed-point decimal of `size` decimals (at most four)
    Date,
    Time,
    DateTime,
    Bytes, // any bytes (a binary or graphic blob)
};

} // namespace platform
