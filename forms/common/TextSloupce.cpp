#include "forms/common/TextSloupce.h"

#include <algorithm>

#include "platform/codepage/CodePage.h"
#include "platform/xml/XmlError.h"

namespace forms {

namespace {

// The Char production of XML 1.0.
bool JeZnakXML(char32_t Znak)
{
    return Znak == 0x9 || Znak == 0xA || Znak == 0xD || (Znak >= 0x20 && Znak <= 0xD7FF)
        || (Znak >= 0xE000 && Znak <= 0xFFFD) || (Znak >= 0x10000 && Znak <= 0x10FFFF);
}

} // namespace

std::string TextSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    const platform::Field& pole = DataSet.FieldByName(Sloupec);
    std::string text = pole.AsString();
    const std::u32string znaky = platform::utf8ToUtf32(text);
    if (!platform::isValidUtf8(text) || !std::all_of(znaky.begin(), znaky.end(), JeZnakXML))
        throw platform::XmlError("Sloupec " + pole.FieldName() + " obsahuje znak, který XML nepovoluje");
    return text;
}

} // namespace forms
