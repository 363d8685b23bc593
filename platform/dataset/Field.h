#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dataset/FieldDef.h"
#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"
#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"

namespace platform {

class ClientDataSet;

// One column of a ClientDataSet, read and written at the dataset's current row: a stored
// column of the table or a calculated one. The dataset creates, owns and destroys its fields.
//
// Reads and writes raise DataSetError "Datová sada není otevřena" while the dataset is closed.
// A conversion that fails raises DataSetError naming the field and the text, e.g.
// "Hodnotu 'abc' pole 'Dny' nelze převést na celé číslo".
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    // Characters of a String or WideString field, decimals of a Bcd field, else 0.
    int Size() const { return def_.size; }
    bool Calculated() const { return calculated_; }
    // The position in the dataset's Fields().
    int Index() const { return index_; }
    ClientDataSet& DataSet() const { return *dataSet_; }

    bool IsNull() const;
    // The value as held: NULL, or the kind of the field's type (see Variant).
    Variant Value() const;

    // The text in the Czech profile: Float and Currency in general float form with ",", Bcd as
    // the shortest currency text, integers in decimal, Date the short date, Time the long time,
    // DateTime the date with the time after a blank unless it is midnight, Boolean "True" or
    // "False", text, memo and bytes as they are. NULL reads as "".
    std::string AsString() const;
    // The reads below take an empty text as NULL.
    // Integers as they are (AsInteger fails outside 32 bits), Float and currencies rounded to
    // the nearest whole number (halves to even), text by strToInt / strToInt64. NULL reads as 0.
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    // Text by its first letter: T, t, Y, y true; F, f, N, n false; any other text fails.
    // NULL reads as false.
    bool AsBoolean() const;
    // Text by Currency::parse; Float rounded to four decimals. NULL reads as 0.
    Currency AsCurrency() const;
    // Text "d.m.yyyy" with an optional time " h:nn[:ss]"; numbers as day numbers. NULL reads
    // as the date 0.
    DateTime AsDateTime() const;
    // Text by strToFloat; dates give their day number. NULL reads as 0.
    double AsFloat() const;
    // Adds AsCurrency() to the sum. A sum past the currency's range raises ConvertError
    // "Přetečení hodnoty typu měna (pole 'X', soubor F)" (without the file when the dataset
    // has none).
    void AddTo(Currency& sum) const;

    // Sets the current row's value, converted to the field's type as the reads above convert
    // (empty text into a field that holds no text clears it). Text of a String or Memo field
    // is held in code page 1250 (a character it lacks becomes '?'); String and WideString text
    // is cut to Size() characters when Size() is not 0; a Date keeps only the day, a Time only
    // the time of day. A stored field can be set only in the Edit and Insert states, a
    // calculated one also during OnCalcFields; otherwise DataSetError "Datová sada není v
    // režimu úprav".
    void SetValue(const Variant& value);
    void SetAsString(std::string_view text);
    void SetAsInteger(std::int32_t value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsBoolean(bool value);
    void SetAsCurrency(Currency value);
    void SetAsDateTime(DateTime value);
    void SetAsFloat(double value);
    void Clear();

private:
    friend class ClientDataSet;

    Field(ClientDataSet& dataSet, FieldDef def, bool calculated, int index, int slot);

    // The value converted to what a column of the definition holds; failures name def.name
    // and the file (when fileName is not empty).
    static Variant convert(const FieldDef& def, const Variant& value, const std::string& fileName);

    ClientDataSet* dataSet_;
    FieldDef def_;
    bool calculated_;
    int index_;
    // The position of the value in a row (stored) or in the calculated values (calculated).
    int slot_;
};

} // namespace platform
