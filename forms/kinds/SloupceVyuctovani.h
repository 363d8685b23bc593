#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"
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

// How a value of a record is read and when it is written.
enum class TForma {
    Text,       // the text, when it is not blank
    Castka,     // a currency amount, when it is not 0
    CeleCislo,  // a whole number, written as an amount when it is not 0
    Datum,      // a date, when it is not the date 0
    Pevny,      // the literal of the column's place, always
};

// One attribute of a record: its name, the column (for Pevny the literal) and the form.
struct TSloupecVety {
    std::string Atribut;
    std::string Sloupec;
    TForma Forma;
};

// An attribute with its value as read: a text, an amount or a date written when not blank,
// 0 or the date 0; a whole number written when not 0.
struct TAtributVety {
    std::string Atribut;
    std::variant<std::string, platform::Currency, int, platform::DateTime> Hodnota;
};

// Reads the values of the attributes from the current row, in order. Raises the dataset's
// error for a missing column or a value its form cannot read, and platform::XmlError naming
// the column of a text that XML cannot hold.
std::vector<TAtributVety> CtiVetu(platform::ClientDataSet& DataSet, const std::vector<TSloupecVety>& Sloupce);
// Writes the attributes that their forms write, in order.
void ZapisVetu(platform::XmlElement Veta, const std::vector<TAtributVety>& Atributy);
// The text value of an attribute of the list, for the caller to replace before writing.
std::string& HodnotaAtributu(std::vector<TAtributVety>& Atributy, std::string_view Atribut);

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
