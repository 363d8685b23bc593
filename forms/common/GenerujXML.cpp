#include "forms/common/GenerujXML.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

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

void TGenerujXML::Generuj()
{
    FXMLDoc.reset();
    platform::XmlDocument dokument("1.0", "windows-1250");
    ZapisObsah(dokument);
    FXMLDoc.emplace(std::move(dokument));
}

void TGenerujXML::Uloz(const std::string& Soubor) const
{
    if (!FXMLDoc)
        throw std::logic_error("Dokument XML nebyl sestaven");
    FXMLDoc->save(Soubor);
}

platform::XmlElement TGenerujXML::ZalozPisemnost(platform::XmlDocument& Dokument, std::string_view Formular)
{
    platform::XmlElement pisemnost = Dokument.createRoot("Pisemnost");
    pisemnost.setAttribute("nazevSW", "MORVAK");
    return pisemnost.appendChild(Formular);
}

std::string TGenerujXML::TextSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    const platform::Field& pole = DataSet.FieldByName(Sloupec);
    std::string text = pole.AsString();
    const std::u32string znaky = platform::utf8ToUtf32(text);
    if (!platform::isValidUtf8(text) || !std::all_of(znaky.begin(), znaky.end(), JeZnakXML))
        throw platform::XmlError("Sloupec " + pole.FieldName() + " obsahuje znak, který XML nepovoluje");
    return text;
}

} // namespace forms
