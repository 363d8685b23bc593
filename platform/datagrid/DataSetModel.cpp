#include "platform/datagrid/DataSetModel.h"

#include <algorithm>
#include <utility>

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/ui/UiAction.h"

namespace platform {

namespace {

// The characters of the field's longest text: the declared width of text, the digits and
// sign of integers, "False" of booleans, "dd.mm.yyyy", "hh:nn:ss" or both of dates and times,
// money up to millions ("9 999 999,99 Kč"); ten for other numbers with a fraction, memos,
// bytes and text of no declared width.
int fieldDisplayWidth(const Field& field)
{
    switch (field.DataType()) {
    case FieldType::String:
    case FieldType::WideString: return field.Size() > 0 ? field.Size() : 10;
    case FieldType::Int8: return 4;
    case FieldType::Int16: return 6;
    case FieldType::Int32:
    case FieldType::AutoInc: return 11;
    case FieldType::Int64: return 20;
    case FieldType::UInt8: return 3;
    case FieldType::UInt16: return 5;
    case FieldType::UInt32: return 10;
    case FieldType::Boolean: return 5;
    case FieldType::Date: return 10;
    case FieldType::Time: return 8;
    case FieldType::DateTime: return 19;
    case FieldType::Currency: return 15;
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Float:
    case FieldType::Bcd:
    case FieldType::Bytes: break;
    }
    return 10;
}

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd: return true;
    default: return false;
    }
}

} // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent)
{
}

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
        if (field->DataType() == FieldType::Boolean) {
            cell.checked = field->AsBoolean();
        } else {
            cell.text = QString::fromStdString(field->AsString());
            cell.shown = field->DataType() == FieldType::Currency && !field->IsNull()
                ? QString::fromStdString(field->AsCurrency().toCurrencyText(DigitGrouping::Thousands))
                : cell.text;
        }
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
                               !field->Calculated(), isNumeric(field->DataType()), fieldDisplayWidth(*field)});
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
        return a.name == b.name && a.check == b.check && a.editable == b.editable && a.numeric == b.numeric
            && a.displayWidth == b.displayWidth;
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

int DataSetModel::displayWidth(int column) const
{
    return column >= 0 && column < columnCount() ? columns_[column].displayWidth : 0;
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
    if (role == Qt::DisplayRole)
        return cell.shown;
    if (role == Qt::EditRole)
        return cell.text;
    if (role == Qt::TextAlignmentRole && column.numeric)
        return (Qt::AlignRight | Qt::AlignVCenter).toInt();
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
