#pragma once

#include <string>
#include <string_view>

#include "platform/dataset/ClientDataSet.h"

namespace forms {

// The text of the column at the dataset's current row, as a filing writes it. Raises the
// dataset engine's error for a missing column, and platform::XmlError naming the column when
// the text holds a character that XML 1.0 forbids.
std::string TextSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);

} // namespace forms
