#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldDef.h"
#include "platform/dataset/FieldType.h"
#include "platform/dataset/Variant.h"

namespace platform {

class DataSource;

enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields, // while OnCalcFields runs
};

// A row's identity; it survives inserts, deletes of other rows and sorting. The empty
// bookmark names no row.
struct Bookmark {
    std::uint64_t row = 0;

    friend bool operator==(Bookmark, Bookmark) = default;
};

// An in-memory table loaded from a client-dataset file: field definitions, fields (stored and
// calculated), rows and a cursor over the rows in view (all rows, or a detail's rows of the
// master's current row, in index order).
//
// Failures raise DataSetError; an operation on a closed dataset that needs it open raises
// "Datová sada není otevřena", one that needs it closed "Operaci nelze provést s otevřenou
// datovou sadou". An error about a field (a missing one, a value that does not convert)
// ends with the file when the dataset has one: "Pole 'X' nebylo nalezeno (soubor F)".
// Field names are matched without regard to ASCII case.
class ClientDataSet {
public:
    ClientDataSet();
    // Drops the data without saving (Close saves) and unlinks masters and details.
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName);

    // The column definitions: read from the file (UpdateFieldDefs, Open) or added.
    const std::vector<FieldDef>& FieldDefs() const { return fieldDefs_; }
    // Reads the definitions from FileName() without opening the dataset.
    void UpdateFieldDefs();
    // Adds a definition (closed only); a name already defined is an error.
    void AddFieldDef(FieldDef def);

    // Creates a stored field per definition (closed only). Fields created before opening stay
    // across Close; Open binds them by name to the file's columns.
    void CreateFields();
    // Appends a calculated field of type String (of `size` characters), Int32 or Date (closed
    // only). A name that a field already has is an error "Pole 'X' již existuje".
    Field& AddCalculatedField(const std::string& name, FieldType type, int size = 0);

    // Runs at the start of Open, before the file is read.
    void SetBeforeOpen(std::function<void(ClientDataSet&)> handler);
    // Fills the calculated fields of the current row. It runs each time a row becomes current
    // (open, moves, GotoBookmark, Post, Cancel, Delete, a detail's refresh), never on a field
    // read, and only while the dataset has calculated fields. During it the state is
    // CalcFields and only calculated fields may be set.
    void SetOnCalcFields(std::function<void(ClientDataSet&)> handler);

    // Runs BeforeOpen, loads FileName() and positions on the first row. Without fields it
    // creates one per column of the file; otherwise each stored field binds to the file's
    // column of its name and a missing column is the error "Pole 'X' nebylo nalezeno (soubor F)".
    // An empty file name or a missing or damaged file is an error. Does nothing when open.
    void Open();
    // Opens the dataset on a packet held in memory, as Open does on a file's content.
    void SetData(const DataPacket& packet);
    // The stored fields and all rows (also those a detail does not show), with the loaded
    // packet's default order and primary key while the stored fields are its columns in its
    // order.
    DataPacket Data() const;
    // Opens an empty table of the field definitions (closed only).
    void CreateDataSet();
    // Drops an edit or insert not yet posted, saves to FileName() when it is set and the data
    // changed or the file does not exist, then closes. When saving fails the dataset stays
    // open. Does nothing when closed.
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }

    const std::vector<Field*>& Fields() { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // Raises "Pole 'X' nebylo nalezeno (soubor F)" for a name no field has.
    Field& FieldByName(std::string_view name);
    Field* FindField(std::string_view name);

    // Moves the cursor (open only), posting a modified edit or insert first and dropping an
    // unmodified one. Next on the last row sets Eof and stays; Prior on the first sets Bof;
    // First sets Bof, Last sets Eof; on an empty view both are set.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // The current row's number in the view from 1; 0 when the view is empty.
    int RecNo() const;
    int RecordCount() const { return static_cast<int>(view_.size()); }
    bool IsEmpty() const { return view_.empty(); }
    // The current row; the empty bookmark during an insert or on an empty view.
    Bookmark GetBookmark() const;
    // Makes the bookmarked row current; "Záznam nebyl nalezen" when it is not in view.
    void GotoBookmark(Bookmark bookmark);

    // Starts a new row before the current one (Insert) or after the last (Append); in a
    // detail the link fields take the master's values. Posts a modified edit first.
    void Insert();
    void Append();
    // Starts editing the current row; on an empty view it inserts.
    void Edit();
    // Stores the edited or new row (Edit or Insert state only) and makes it current.
    void Post();
    // Drops the edit or the new row; nothing in the Browse state.
    void Cancel();
    // Deletes the current row (an insert is cancelled); the next row becomes current, or the
    // last when the last was deleted. An empty view is an error.
    void Delete();
    // Whether a row was posted or deleted since the data were loaded, created or saved.
    bool DataChanged() const { return dataChanged_; }

    // Writes the stored fields and all rows (posting a modified edit first) atomically, in the
    // form the name asks for (XML for ".xml" in any case, else binary); DataChanged() turns
    // false. SaveToFile() writes to FileName(). Raises DataSetError or FileError.
    void SaveToFile();
    void SaveToFile(const std::string& path);

    // The master link: with a source whose dataset is open, the view holds the rows whose
    // index fields equal the master's current master fields (paired in order), and follows
    // the master's cursor, going to its first row. Field names are separated by ";".
    // IndexFieldNames alone sorts the view (NULL first, texts in code point order); ties keep
    // the order of the table.
    void SetMasterSource(DataSource* source);
    DataSource* MasterSource() const { return masterSource_; }
    void SetMasterFields(std::string names);
    const std::string& MasterFields() const { return masterFields_; }
    void SetIndexFieldNames(std::string names);
    const std::string& IndexFieldNames() const { return indexFieldNames_; }

private:
    friend class Field;
    friend class DataSource;

    struct Row {
        std::uint64_t id;
        std::vector<Variant> values;
    };

    Field& addField(FieldDef def, bool calculated);
    void dropFields();
    void checkActive() const;
    void checkInactive() const;
    void checkBrowseMode();
    void activate(const DataPacket& packet);
    void deactivate();
    void beginInsert(std::size_t position);
    std::vector<std::size_t> storedSlots(const std::string& names);
    bool linked() const;
    // The slots of the index fields paired with the master's fields of the link.
    std::vector<std::pair<std::size_t, Field*>> linkFields();
    void rebuildView();
    // Puts the cursor on the row of that id, or on the row at `fallback` when it left the view.
    void locate(std::uint64_t id, std::size_t fallback);
    void refresh();
    void rowChanged();
    void calculate();
    void notifyDetails();
    void unlinkMaster();

    Variant fieldValue(const Field& field) const;
    void setFieldValue(const Field& field, const Variant& value);

    std::string fileName_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> ownedFields_;
    std::vector<Field*> fields_;
    std::vector<Field*> storedFields_;
    int calculatedCount_ = 0;
    // The fields were made by opening from the columns; closing drops them.
    bool defaultFields_ = false;

    std::function<void(ClientDataSet&)> beforeOpen_;
    std::function<void(ClientDataSet&)> onCalcFields_;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<Row> rows_;
    std::uint64_t nextId_ = 1;
    // The packet's DEFAULT_ORDER and PRIMARY_KEY, kept while the stored fields are its columns
    // in its order (they number the columns).
    std::vector<std::uint16_t> defaultOrder_;
    std::vector<std::uint16_t> primaryKey_;
    // Positions in rows_ of the rows in view, in view order; pos_ indexes it.
    std::vector<std::size_t> view_;
    std::size_t pos_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool dataChanged_ = false;

    // The values of an edit or insert, whether a field was set since and where an insert goes
    // in rows_. The view and the cursor stay as they were until the post.
    std::vector<Variant> buffer_;
    bool modified_ = false;
    std::size_t insertAt_ = 0;
    std::vector<Variant> calculated_;

    DataSource* masterSource_ = nullptr;
    std::string masterFields_;
    std::string indexFieldNames_;
    // The sources that name this dataset: the way to its details.
    std::vector<DataSource*> sources_;
};

} // namespace platform
