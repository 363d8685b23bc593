#include "forms/common/TextSloupce.h"

#include "forms/common/CastkaPisemnosti.h"
#include "forms/common/Funkce.h"
#include "forms/common/Orizni.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlError.h"

namespace forms {

std::string TextSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    const platform::Field& pole = DataSet.FieldByName(Sloupec);
    std::string text = pole.AsString();
    if (!platform::isXmlText(text))
        throw platform::XmlError("Sloupec " + pole.FieldName() + " obsahuje znak, který XML nepovoluje");
    return text;
}

std::string OrezanyText(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return std::string(Orizni(TextSloupce(DataSet, Sloupec)));
}

platform::Currency CastkaSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsCurrency();
}

platform::DateTime DatumSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsDateTime();
}

int CisloSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsInteger();
}

int CisloTextu(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return platform::strToInt(TextSloupce(DataSet, Sloupec));
}

std::string DICBezPrefixu(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::OdstranPrefixDIC(TextSloupce(DataSet, Sloupec));
}

std::string ICSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    std::string ic = TextSloupce(DataSet, Sloupec);
    return Orizni(ic) == "0000000000" ? std::string() : ic;
}

std::string KodStatu(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return std::string(platform::utf8Substr(TextSloupce(DataSet, Sloupec), 0, 2));
}

std::string DruhyZnak(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return std::string(platform::utf8Substr(TextSloupce(DataSet, Sloupec), 1, 1));
}

std::string AnoNe(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return DataSet.FieldByName(Sloupec).AsBoolean() ? "A" : "N";
}

std::string TextCastky(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    const std::string text = TextSloupce(DataSet, Sloupec);
    return Orizni(text) == "0" ? std::string("0") : TextCastkyPisemnosti(text);
}

std::string TextCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::TextDleCSSZ(TextSloupce(DataSet, Sloupec));
}

std::string DatumCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::DatumToFormatCSSZ(DatumSloupce(DataSet, Sloupec));
}

std::string CisloCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::CisloDleCSSZ(CisloSloupce(DataSet, Sloupec));
}

std::string CastkaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::CisloDleCSSZ(CastkaSloupce(DataSet, Sloupec).toDouble());
}

std::string LogickaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec)
{
    return TFunkce::LogickaDleCSSZ(DataSet.FieldByName(Sloupec).AsBoolean());
}

std::string PevnyText(platform::ClientDataSet&, std::string_view Text)
{
    return std::string(Text);
}

} // namespace forms
