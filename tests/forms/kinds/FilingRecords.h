#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kinds_test {

// The attributes of a record, in the order written.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// One record of a saved filing: its element name and its attributes.
struct Record {
    std::string name;
    Attributes attributes;

    friend bool operator==(const Record&, const Record&) = default;
};

void PrintTo(const Record& record, std::ostream* out);

// The records of the saved filing's one form element, checking the envelope on the way: the
// root "Pisemnost" with exactly the attributes `envelope`, in that order, one form element named
// `form`, and records without child elements or text. A failed check fails the test.
std::vector<Record> filingRecords(const std::filesystem::path& file, const std::string& form,
                                  const Attributes& envelope);

// The records of that name, in order.
std::vector<Record> named(const std::vector<Record>& all, const std::string& name);

} // namespace kinds_test
