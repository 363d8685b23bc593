#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/common/ProceduryDataSet.h"
#include "forms/common/VetaPisemnosti.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// What the advance-tax and the withholding-tax settlements share: the calculated columns of
// the settlement, the taxpayer record "VetaP", the month suffix of the columns and the
// settlement type.
//
// The calculated columns, appended in this order: "IdentZastupce" (70), "Zastupce" (70),
// "OpravOsoba" (50), "Sestavil" (70), "Sidlo" (100).
void PridejSloupceVyuctovani(TProceduryDataSet& Sloupce);
// Fills the calculated columns of the current row. Raises the dataset's error for a missing
// column.
void SpocitejSloupceVyuctovani(platform::ClientDataSet& Vyuctovani);

// Fills the element with the taxpayer record "VetaP" from the current row of the settlement:
// "dic" is at most DelkaDIC characters of "DIC" from its third character on, "zast_ic" is
// "ZastICO" without its leading zeros when BezNulIC, else as read.
void ZapisVetaPVyuctovani(platform::XmlElement Veta, platform::ClientDataSet& Vyuctovani, std::size_t DelkaDIC,
                          bool BezNulIC);

// The suffix of the month's columns: "01" to "12".
std::string PriponaMesice(int Mesic);

// The form of the settlement by the first character of its type: "R" gives "B", "O" and "D"
// stand. Any other character, and the empty type, raise std::runtime_error with the text.
std::string PrevedTypVyuctovani(std::string_view TypVyuctovani, const char* Chyba);

} // namespace forms
