#pragma once

#include <string>
#include <string_view>

#include "platform/format/Currency.h"

namespace forms {

// Amounts in the tax office's filings (the envelope "Pisemnost"). The office's schemas type
// them as XML Schema decimals, so a fraction follows "." where the regional settings have ",";
// nothing else differs from the regional form: no grouping, no trailing zeros, no separator
// for a whole amount.

// The shortest text of the amount ("1250", "1250.5").
std::string CastkaPisemnosti(platform::Currency Castka);
// The amount in the general format of at most 15 significant digits ("123456789012.346").
std::string CisloPisemnosti(double Cislo);
// A text read from the host's data as an amount, with "." in place of the regional decimal
// separator ("52500,5" gives "52500.5"); anything else stays as it is.
std::string TextCastkyPisemnosti(std::string_view Text);

} // namespace forms
