#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// A record of a filing as a table: each attribute with the column of the row it comes from
// and the form it is read in. CtiVetu reads the attributes from the current row,
// a generator may replace a value the record's rules change, and ZapisVetu writes them.

// How a value of a record is read and when it is written.
enum class TForma {
    Text,       // the text, when it is not blank
    Castka,     // a currency amount, when it is not 0
    CastkaVzdy, // a currency amount, always, 0 included
    CeleCislo,  // a whole number, when it is not 0
    CisloTextu, // the text read as a whole number, when it is not 0
    Datum,      // a date, when it is not the date 0
    DIC,        // the tax number without its country prefix, when it is not blank
    IC,         // the company number, when it is not blank nor, trimmed, ten zeros
    KodStatu,   // the first two characters of the tax number, when they are not blank
    DruhyZnak,  // the second character of the text, when it is not blank
    AnoNe,      // the flag as "A" or "N", always
    TextCastky, // the text as an amount (TextCastkyPisemnosti), unless its trimmed text is "0"
    Pevny,      // the literal of the column's place, always
    TextVzdy,   // the text as read, always, the empty text included
    TextKrome,  // the text as read, unless it is exactly the attribute's Krome
    // The forms of the social-security filings, always written (TGenerujXML's readers): the
    // text as read, trimmed, and trimmed without leading zeros, the date ("yyyy-mm-dd"), the
    // whole number and the amount (a zero giving the empty text), and the flag.
    Presny,
    Orezany,
    TextCSSZ,
    DatumCSSZ,
    CisloCSSZ,
    CastkaCSSZ,
    LogickaCSSZ,
    // The trimmed text and the date as DatumCSSZ, when not empty.
    OrezanyNepovinny,
    DatumCSSZNepovinny,
};

// One attribute of a record: its name, the column (for Pevny the literal), the form and, for
// TextKrome, the text that leaves the attribute out.
struct TSloupecVety {
    std::string Atribut;
    std::string Sloupec;
    TForma Forma;
    std::string Krome = {};
};

// A text that is written as it stands, also when it is empty.
struct TTextVzdy {
    std::string Text;
};

// An attribute with its value as read: a text, an amount or a date written when not blank,
// 0 or the date 0; a whole number written when not 0; a TTextVzdy always.
struct TAtributVety {
    std::string Atribut;
    std::variant<std::string, platform::Currency, int, platform::DateTime, TTextVzdy> Hodnota;
};

// Reads the values of the attributes from the current row, in order; a TextCastky of "0"
// gives no attribute. Raises the dataset's error for a missing column or a value its form
// cannot read, and platform::XmlError naming the column of a text that XML cannot hold.
std::vector<TAtributVety> CtiVetu(platform::ClientDataSet& DataSet, const std::vector<TSloupecVety>& Sloupce);
// Writes the attributes that their values write, in order.
void ZapisVetu(platform::XmlElement Veta, const std::vector<TAtributVety>& Atributy);
// The text value of an attribute of the list, for the caller to replace before writing.
std::string& HodnotaAtributu(std::vector<TAtributVety>& Atributy, std::string_view Atribut);
// The amount of an attribute of the list.
platform::Currency CastkaAtributu(const std::vector<TAtributVety>& Atributy, std::string_view Atribut);

} // namespace forms
