#include "forms/common/ZapisDoXML.h"

#include <string>

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Orizni.h"
#include "platform/format/NumberText.h"

namespace forms {

TZapisDoXML::TZapisDoXML(platform::XmlElement Node) : FNode(Node)
{
}

void TZapisDoXML::ZapisAtrNodeStr(std::string_view Udaj, std::string_view Text)
{
    if (!Orizni(Text).empty())
        FNode.setAttribute(Udaj, Text);
}

void TZapisDoXML::ZapisAtrNodeInt(std::string_view Udaj, int Cislo)
{
    if (Cislo != 0)
        FNode.setAttribute(Udaj, platform::intToStr(Cislo));
}

void TZapisDoXML::ZapisAtrNodeCurrency(std::string_view Udaj, platform::Currency Cislo)
{
    if (!Cislo.isZero())
        ZapisAtrNodeCurrencyNula(Udaj, Cislo);
}

void TZapisDoXML::ZapisAtrNodeCurrencyNula(std::string_view Udaj, platform::Currency Cislo)
{
    FNode.setAttribute(Udaj, CastkaPisemnosti(Cislo));
}

void TZapisDoXML::ZapisAtrNodeDate(std::string_view Udaj, platform::DateTime Datum)
{
    if (!Datum.isZero())
        FNode.setAttribute(Udaj, Datum.dateText());
}

void TZapisDoXML::ZapisNodeText(std::string_view NazevNode, std::string_view Udaj)
{
    ZapisNode(NazevNode, Orizni(Udaj));
}

void TZapisDoXML::ZapisNodeDatum(std::string_view NazevNode, platform::DateTime Datum)
{
    ZapisNode(NazevNode, Datum.dateText());
}

void TZapisDoXML::ZapisNodeCislo(std::string_view NazevNode, platform::Currency Cislo)
{
    ZapisNode(NazevNode, Cislo.toString());
}

void TZapisDoXML::ZapisNodeTextNepovinne(std::string_view NazevNode, std::string_view Udaj)
{
    if (!Orizni(Udaj).empty())
        ZapisNodeText(NazevNode, Udaj);
}

void TZapisDoXML::ZapisNodeDatumNepovinne(std::string_view NazevNode, platform::DateTime Datum)
{
    if (!Datum.isZero())
        ZapisNodeDatum(NazevNode, Datum);
}

void TZapisDoXML::ZapisNodeCisloNepovinne(std::string_view NazevNode, platform::Currency Cislo)
{
    if (!Cislo.isZero())
        ZapisNodeCislo(NazevNode, Cislo);
}

void TZapisDoXML::ZapisNode(std::string_view NazevNode, std::string_view Text)
{
    FNode.appendChild(NazevNode).setText(Text);
}

} // namespace forms
