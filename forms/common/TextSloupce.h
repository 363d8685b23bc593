#pragma once

#include <string>
#include <string_view>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"

namespace forms {

// The readers of a column's value at the dataset's current row, as a filing writes it. Each
// raises the dataset engine's error for a missing column or a value it cannot read, and a
// reader of the column's text platform::XmlError naming the column when the text holds a
// character that XML 1.0 forbids.

// The text as read.
std::string TextSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);
// The text trimmed.
std::string OrezanyText(platform::ClientDataSet& DataSet, std::string_view Sloupec);
// The amount, the date and the whole number.
platform::Currency CastkaSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);
platform::DateTime DatumSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);
int CisloSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);

// The forms of the tax office's filings: the text read as a whole number (0 for any text that
// is not one); the tax number without its country prefix (TFunkce::OdstranPrefixDIC); the
// company number, the empty text for one that is, trimmed, ten zeros; the first two
// characters of the tax number (its country); the second character of the text; the flag as
// "A" or "N"; the text as an amount (TextCastkyPisemnosti), a zero with blanks around it as
// "0".
int CisloTextu(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string DICBezPrefixu(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string ICSloupce(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string KodStatu(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string DruhyZnak(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string AnoNe(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string TextCastky(platform::ClientDataSet& DataSet, std::string_view Sloupec);

// The forms of the social-security filings (TFunkce): the text trimmed and without leading
// zeros, the date ("yyyy-mm-dd"), the whole number and the amount, a zero date, number or
// amount giving the empty text, and the flag.
std::string TextCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string DatumCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string CisloCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string CastkaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec);
std::string LogickaCSSZ(platform::ClientDataSet& DataSet, std::string_view Sloupec);

// The literal Text itself, whatever the row: a record's fixed value in the place of its column.
std::string PevnyText(platform::ClientDataSet& DataSet, std::string_view Text);

} // namespace forms
