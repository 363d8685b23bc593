#pragma once

#include "platform/dataset/ClientDataSet.h"

namespace forms {

// The dataset a form's operation works on. Raises std::runtime_error "Data formuláře nebyla
// načtena" when there is none: the form's set-up failed before it opened that data file.
platform::ClientDataSet& NactenaData(platform::ClientDataSet* DataSet);

} // namespace forms
