#include "forms/common/GenerujXML.h"

#include <stdexcept>
#include <utility>

#include "forms/common/Funkce.h"
#include "forms/common/Text_p.h"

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

std::string TGenerujXML::Presny(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TextSloupce(DataSet, Sloupec);
}

std::string TGenerujXML::Orezany(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return std::string(Orizni(Presny(DataSet, Sloupec)));
}

platform::Currency TGenerujXML::Castka(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsCurrency();
}

platform::DateTime TGenerujXML::Datum(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsDateTime();
}

int TGenerujXML::Cislo(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsInteger();
}

std::string TGenerujXML::TextCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::TextDleCSSZ(Presny(DataSet, Sloupec));
}

std::string TGenerujXML::DatumCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::DatumToFormatCSSZ(Datum(DataSet, Sloupec));
}

std::string TGenerujXML::CisloCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::CisloDleCSSZ(Cislo(DataSet, Sloupec));
}

std::string TGenerujXML::CastkaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::CisloDleCSSZ(Castka(DataSet, Sloupec).toDouble());
}

std::string TGenerujXML::LogickaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::LogickaDleCSSZ(DataSet.FieldByName(Sloupec).AsBoolean());
}

} // namespace forms
