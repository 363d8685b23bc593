#include "forms/common/ProceduryDataSet.h"

namespace forms {

TProceduryDataSet::TProceduryDataSet(platform::ClientDataSet& DataSet) : FDataSet(DataSet)
{
}

void TProceduryDataSet::PridejSloupecString(const std::string& NazevSloupce, int Delka)
{
    FDataSet.AddCalculatedField(NazevSloupce, platform::FieldType::String, Delka);
}

void TProceduryDataSet::PridejSloupecInteger(const std::string& NazevSloupce)
{
    FDataSet.AddCalculatedField(NazevSloupce, platform::FieldType::Int32);
}

void TProceduryDataSet::PridejSloupecDatum(const std::string& NazevSloupce)
{
    FDataSet.AddCalculatedField(NazevSloupce, platform::FieldType::Date);
}

} // namespace forms
