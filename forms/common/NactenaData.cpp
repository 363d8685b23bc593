#include "forms/common/NactenaData.h"

#include <stdexcept>

namespace forms {

platform::ClientDataSet& NactenaData(platform::ClientDataSet* DataSet)
{
    if (DataSet == nullptr)
        throw std::runtime_error("Data formuláře nebyla načtena");
    return *DataSet;
}

} // namespace forms
