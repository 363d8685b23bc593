#pragma once

#include <string_view>

#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// Writes the values of one record or element of a filing into its XML node: attributes
// without namespace (an existing one keeps its place and takes the new value) or child
// elements appended in the node's namespace. Each writer decides by its own rule whether an
// empty or zero value is written. Numbers are written in decimal, dates as the regional short
// date, amounts in their shortest text: those of attributes, the data of the tax office's
// records, as CastkaPisemnosti gives them ("1250.5"), those of elements, which only the
// social-security filings have, with the regional decimal separator ("1250,5").
// A name or text that XML cannot hold raises platform::XmlError.
class TZapisDoXML {
public:
    // The node must outlive the writer.
    explicit TZapisDoXML(platform::XmlElement Node);

    // The text as it is, when its trimmed text is not empty.
    void ZapisAtrNodeStr(std::string_view Udaj, std::string_view Text);
    // When the number is not 0.
    void ZapisAtrNodeInt(std::string_view Udaj, int Cislo);
    // When the amount is not 0.
    void ZapisAtrNodeCurrency(std::string_view Udaj, platform::Currency Cislo);
    // Always, 0 included.
    void ZapisAtrNodeCurrencyNula(std::string_view Udaj, platform::Currency Cislo);
    // When the date is not the date 0.
    void ZapisAtrNodeDate(std::string_view Udaj, platform::DateTime Datum);

    // A child element with the trimmed text, always (an empty element for a blank text).
    void ZapisNodeText(std::string_view NazevNode, std::string_view Udaj);
    // A child element with the date, always (the date 0 too).
    void ZapisNodeDatum(std::string_view NazevNode, platform::DateTime Datum);
    // A child element with the amount, always.
    void ZapisNodeCislo(std::string_view NazevNode, platform::Currency Cislo);
    // A child element with the trimmed text, when it is not empty.
    void ZapisNodeTextNepovinne(std::string_view NazevNode, std::string_view Udaj);
    // A child element with the date, when it is not the date 0.
    void ZapisNodeDatumNepovinne(std::string_view NazevNode, platform::DateTime Datum);
    // A child element with the amount, when it is not 0.
    void ZapisNodeCisloNepovinne(std::string_view NazevNode, platform::Currency Cislo);

private:
    void ZapisNode(std::string_view NazevNode, std::string_view Text);

    platform::XmlElement FNode;
};

} // namespace forms
