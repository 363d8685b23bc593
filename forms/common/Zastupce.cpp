#include "forms/common/Zastupce.h"

#include "forms/common/Funkce.h"
#include "forms/common/Orizni.h"

namespace forms {

namespace {

bool JePrazdny(std::string_view Text)
{
    return Orizni(Text).empty();
}

} // namespace

std::string IdentifikaceZastupce(platform::ClientDataSet& DataSet, std::string_view SloupecIC)
{
    const std::string evCislo = DataSet.FieldByName("ZastEvCislo").AsString();
    if (!JePrazdny(evCislo))
        return evCislo;
    const std::string ic(Orizni(TFunkce::OdmazPocNuly(DataSet.FieldByName(SloupecIC).AsString())));
    if (!ic.empty())
        return ic;
    return DataSet.FieldByName("ZastDatNar").AsString();
}

std::string JmenoNeboFirma(platform::ClientDataSet& DataSet)
{
    const std::string nazev = DataSet.FieldByName("ZastNazev").AsString();
    if (!JePrazdny(nazev))
        return nazev;
    const std::string prijmeni = DataSet.FieldByName("ZastPrijmeni").AsString();
    if (!JePrazdny(prijmeni))
        return DataSet.FieldByName("ZastJmeno").AsString() + " " + prijmeni;
    return {};
}

} // namespace forms
