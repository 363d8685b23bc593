#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "platform/dataset/ClientDataSet.h"

namespace platform {

class DataSource;

// A table model over the dataset of a DataSource: one column per field (headed by the field's
// name), one row per row in the dataset's view, in view order. Boolean fields are check boxes,
// the other fields text in the dataset's AsString form, except that a currency field shows its
// amount as money in the regional currency format ("1 137,50 Kč") and is edited as its
// AsString text; numbers are right-aligned. Every stored field can be edited.
// An edit goes into the dataset's row (Edit and the field's setter) and stays there unposted
// until the dataset's cursor leaves the row (moveTo, or a move of the dataset's own). A value
// the field does not take is shown in the ui layer's error box and refused.
//
// The model shows what resync() read: rows changed other than through the model appear after
// the next resync(). A closed dataset, or no source, shows no rows and no columns.
class DataSetModel : public QAbstractTableModel {
public:
    explicit DataSetModel(QObject* parent = nullptr);

    // Shows the source's dataset (none: nothing) as resync() reads it.
    void setDataSource(DataSource* source);

    // Reads the dataset's columns and rows anew. Reading moves the cursor over every row and
    // back again, so that a modified edit is posted first (an unmodified one is dropped); the
    // current row, and a cursor past the last row (Eof), stay as they were. Raises DataSetError
    // when posting fails.
    void resync();

    // The characters that the column shows by default: a text field's declared width, else
    // the width of the longest text of the field's type; 0 for a column that is not there.
    int displayWidth(int column) const;

    // The dataset's current row as a row of the model; -1 when nothing is shown.
    int currentRow() const;
    // Makes the row the dataset's current one; the row the cursor leaves is posted (see
    // ClientDataSet::GotoBookmark). Raises DataSetError when that fails.
    void moveTo(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Column {
        QString name;
        bool check;    // a Boolean field, shown as a check box
        bool editable; // a stored field
        bool numeric;  // right-aligned
        int displayWidth;
    };
    struct Cell {
        QString text;  // edited
        QString shown; // displayed
        bool checked = false;
    };
    struct Row {
        Bookmark bookmark;
        std::vector<Cell> cells;
    };

    ClientDataSet* dataSet() const;
    Row readCurrentRow(ClientDataSet& dataSet) const;
    // Puts the dataset on the row, edits it and sets the field; false when that failed.
    bool store(int row, int column, const QVariant& value);

    DataSource* source_ = nullptr;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

} // namespace platform
