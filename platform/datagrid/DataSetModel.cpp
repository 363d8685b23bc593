#include "platform/datagrid/DataSetModel.h"

#include <algorithm>
#include <utility>

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/ui/UiAction.h"

namespace platform {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSource(DataSource* source)
{
    source_ = source;
    resync();
}

ClientDataSet* DataSetModel::dataSet() const
{
    ClientDataSet* dataSet = source_ != nullptr ? source_->DataSet() : nullptr;
    return dataSet != nullptr && dataSet->Active() ? dataSet : nullptr;
}

DataSetModel::Row DataSetModel::readCurrentRow(ClientDataSet& dataSet) const
{
    Row row{dataSet.GetBookmark(), {}};
    for (const Field* field : dataSet.Fields()) {
        Cell cell;
        if (field->DataType() == FieldType::Boolean)
            cell.checked = field->AsBoolean();
        else
            cell.text = QString::fromStdString(field->AsString());
        row.cells.push_back(std::move(cell));
    }
    return row;
}

void DataSetModel::resync()
{
    std::vector<Column> columns;
    std::vector<Row> rows;
    if (ClientDataSet* shown = dataSet()) {
        for (const Field* field : shown->Fields())
            columns.push_back({QString::fromStdString(field->FieldName()), field->DataType() == FieldType::Boolean,
                               !field->Calculated()});
        const bool wasEof = shown->Eof();
        const bool wasBof = shown->Bof();
        const Bookmark current = shown->GetBookmark();
        for (shown->First(); !shown->Eof(); shown->Next())
            rows.push_back(readCurrentRow(*shown));
        if (wasEof) {
            shown->Last();
            shown->Next();
        } else if (wasBof) {
            shown->First();
        } else {
            shown->GotoBookmark(current);
        }
    }

    const auto sameColumn = [](const Column& a, const Column& b) {
        return a.name == b.name && a.check == b.check && a.editable == b.editable;
    };
    const bool sameShape = rows.size() == rows_.size() && columns.size() == columns_.size()
        && std::equal(columns.begin(), columns.end(), columns_.begin(), sameColumn);
    if (!sameShape) {
        beginResetModel();
        columns_ = std::move(columns);
        rows_ = std::move(rows);
        endResetModel();
    } else if (!rows.empty() && !columns.empty()) {
        rows_ = std::move(rows);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int DataSetModel::currentRow() const
{
    const ClientDataSet* shown = dataSet();
    if (shown == nullptr || shown->IsEmpty())
        return -1;
    const int row = shown->RecNo() - 1;
    return row < rowCount() ? row : -1;
}

void DataSetModel::moveTo(int row)
{
    ClientDataSet* shown = dataSet();
    if (shown == nullptr || row < 0 || row >= rowCount())
        return;
    if (shown->GetBookmark() != rows_[row].bookmark)
        shown->GotoBookmark(rows_[row].bookmark);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Column& column = columns_[index.column()];
    const Cell& cell = rows_[index.row()].cells[index.column()];
    if (column.check)
        return role == Qt::CheckStateRole ? QVariant(cell.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell.text;
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columns_[section].name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const Column& column = columns_[index.column()];
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column.editable)
        flags |= column.check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !columns_[index.column()].editable)
        return false;
    const Column& column = columns_[index.column()];
    const Cell& cell = rows_[index.row()].cells[index.column()];
    if (column.check) {
        if (role != Qt::CheckStateRole)
            return false;
        if ((value.toInt() == Qt::Checked) == cell.checked)
            return true;
    } else {
        if (role != Qt::EditRole)
            return false;
        if (value.toString() == cell.text)
            return true;
    }
    return store(index.row(), index.column(), value);
}

bool DataSetModel::store(int row, int column, const QVariant& value)
{
    ClientDataSet* shown = dataSet();
    if (shown == nullptr)
        return false;
    bool stored = false;
    runUiAction([&] {
        moveTo(row);
        Field& field = *shown->Fields()[column];
        shown->Edit();
        if (columns_[column].check)
            field.SetAsBoolean(value.toInt() == Qt::Checked);
        else
            field.SetAsString(value.toString().toStdString());
        stored = true;
    });
    // The cursor's row shows the edit buffer (or what a failed move left current).
    if (const int current = currentRow(); current >= 0) {
        rows_[current] = readCurrentRow(*shown);
        emit dataChanged(index(current, 0), index(current, columnCount() - 1));
    }
    return stored;
}

} // namespace platform
