#pragma once

#include <string>

#include "platform/dataset/FieldType.h"

namespace platform {

// The definition of one column: name, kind and size. `size` is the length in characters of a
// String or WideString column and the number of decimals of a Bcd column (`precision` its
// digits); it is 0 for every other kind.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;
    int precision = 0;
    bool required = false;

    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

} // namespace platform
