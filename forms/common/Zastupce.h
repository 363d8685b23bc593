#pragma once

#include <string>
#include <string_view>

#include "platform/dataset/ClientDataSet.h"

namespace forms {

// The representative of a tax-office filing, from the columns of the current row. Each
// raises the dataset's error for a missing column.

// The registration number "ZastEvCislo" when it is not blank, else the company number of the
// column SloupecIC without its leading zeros and trimmed when that is not empty, else the date
// of birth "ZastDatNar" as read.
std::string IdentifikaceZastupce(platform::ClientDataSet& DataSet, std::string_view SloupecIC);
// The representative's name: "ZastNazev" when it is not blank, else "ZastJmeno" + " " +
// "ZastPrijmeni" when the surname is not blank, else the empty text.
std::string JmenoNeboFirma(platform::ClientDataSet& DataSet);

} // namespace forms
