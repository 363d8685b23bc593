#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// A record of a filing as a table: each attribute with the column of the row it comes from,
// the reader of the column's value (TextSloupce.h) and the rule of when it is written.
// CtiVetu reads the attributes from the current row, a generator may replace a value the
// record's rules change, and ZapisVetu writes those its rule lets through.

// A value as read: a text, an amount, a whole number or a date.
using THodnotaVety = std::variant<std::string, platform::Currency, int, platform::DateTime>;

// How a column's value is read from the current row: one of the readers of TextSloupce.h,
// given the column's name.
using TCteniSloupce = std::function<THodnotaVety(platform::ClientDataSet&, std::string_view)>;

// When an attribute is written; its text is the text, the amount as CastkaPisemnosti, the
// number in decimal or the regional short date.
enum class TZapis {
    Neprazdny, // when it is not blank: a text whose trimmed text is not empty, an amount or a
               // number other than 0, a date other than the date 0
    Vzdy,      // always, an empty text or a 0 included
    Krome,     // unless its text is exactly the column's Krome
};

// One attribute of a record: its name, the column (for PevnyText the literal), its reader,
// the rule and, for TZapis::Krome, the text that leaves the attribute out.
struct TSloupecVety {
    std::string Atribut;
    std::string Sloupec;
    TCteniSloupce Cteni;
    TZapis Zapis = TZapis::Neprazdny;
    std::string Krome = {};
};

// An attribute with its value as read and the rule of its column.
struct TAtributVety {
    std::string Atribut;
    THodnotaVety Hodnota;
    TZapis Zapis = TZapis::Neprazdny;
    std::string Krome = {};
};

// Reads the values of the attributes from the current row, in order. Raises what a reader
// raises.
std::vector<TAtributVety> CtiVetu(platform::ClientDataSet& DataSet, const std::vector<TSloupecVety>& Sloupce);
// Writes the attributes that their rules let through, in order.
void ZapisVetu(platform::XmlElement Veta, const std::vector<TAtributVety>& Atributy);
// The text value of an attribute of the list, for the caller to replace before writing.
std::string& HodnotaAtributu(std::vector<TAtributVety>& Atributy, std::string_view Atribut);
// The amount of an attribute of the list.
platform::Currency CastkaAtributu(const std::vector<TAtributVety>& Atributy, std::string_view Atribut);

} // namespace forms
