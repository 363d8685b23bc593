#include "forms/common/GenerujXML.h"

#include <stdexcept>
#include <utility>

namespace forms {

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

} // namespace forms
