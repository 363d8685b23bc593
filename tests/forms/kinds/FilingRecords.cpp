#include "tests/forms/kinds/FilingRecords.h"

#include <gtest/gtest.h>

#include "platform/xml/XmlDocument.h"

namespace kinds_test {

namespace {

Attributes attributesOf(const platform::XmlElement& element)
{
    Attributes result;
    for (const platform::XmlAttribute& attribute : element.attributes())
        result.emplace_back(attribute.name, attribute.value);
    return result;
}

} // namespace

void PrintTo(const Record& record, std::ostream* out)
{
    *out << record.name;
    for (const auto& [name, value] : record.attributes)
        *out << ' ' << name << "=\"" << value << '"';
}

std::vector<Record> filingRecords(const std::filesystem::path& file, const std::string& form,
                                  const Attributes& envelope)
{
    const platform::XmlDocument document = platform::XmlDocument::load(file.string());
    const platform::XmlElement root = *document.root();
    EXPECT_EQ(root.name(), "Pisemnost");
    EXPECT_EQ(attributesOf(root), envelope);
    const std::vector<platform::XmlElement> forms = root.children();
    std::vector<Record> result;
    if (forms.size() != 1u || forms[0].name() != form) {
        ADD_FAILURE() << "no single " << form;
        return result;
    }
    for (const platform::XmlElement& veta : forms[0].children()) {
        Record record{veta.name(), attributesOf(veta)};
        EXPECT_TRUE(veta.children().empty()) << record.name;
        EXPECT_EQ(veta.text(), "") << record.name;
        result.push_back(record);
    }
    return result;
}

std::vector<Record> named(const std::vector<Record>& all, const std::string& name)
{
    std::vector<Record> found;
    for (const Record& record : all)
        if (record.name == name)
            found.push_back(record);
    return found;
}

} // namespace kinds_test
