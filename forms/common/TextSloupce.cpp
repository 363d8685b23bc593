#include "forms/common/TextSloupce.h"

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

} // namespace forms
