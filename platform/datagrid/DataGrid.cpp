#include "platform/datagrid/DataGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/datagrid/DataSetModel.h"
#include "platform/ui/UiAction.h"

namespace platform {

namespace {

// Ctrl+Tab forward, Ctrl+Shift+Tab back: the keys that leave the grid.
bool leavesGrid(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && key.modifiers().testFlag(Qt::ControlModifier);
}

bool forward(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab && !key.modifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

// The grid's delegate, which remembers the cell editor it made last and lets the keys that
// leave the grid through (the delegate's own filter takes any Tab for the next cell).
class DataGrid::EditorTracker : public QStyledItemDelegate {
public:
    explicit EditorTracker(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* made = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = made;
        return made;
    }

    QWidget* editor() const { return editor_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (const auto& key = static_cast<const QKeyEvent&>(*event); leavesGrid(key)) {
                grid_->leave(forward(key));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* grid_;
    mutable QPointer<QWidget> editor_;
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new DataSetModel(this)), tracker_(new EditorTracker(this))
{
    setItemDelegate(tracker_);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::sizeColumns);
    // Connected after the view's own handler, which stores an open editor's text first.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { followCurrentRow(current); });
}

void DataGrid::setDataSource(DataSource* source)
{
    dropEditor();
    model_->setDataSource(source);
    showDataSetRow();
}

void DataGrid::resync()
{
    dropEditor();
    model_->resync();
    showDataSetRow();
}

void DataGrid::commitEditor()
{
    if (QWidget* editor = tracker_->editor(); editor != nullptr && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (leavesGrid(*event))
        leave(forward(*event));
    else
        QTableView::keyPressEvent(event);
}

void DataGrid::leave(bool forward)
{
    commitEditor();
    // The window's focus chain, not the view's own step from cell to cell.
    QWidget::focusNextPrevChild(forward);
}

void DataGrid::dropEditor()
{
    if (QWidget* editor = tracker_->editor(); editor != nullptr && state() == QAbstractItemView::EditingState)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::sizeColumns()
{
    // A cell's text has the delegate's margin on both sides and the grid line beside it.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int room = isVisible() ? viewport()->width() : window()->width();
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const int text = model_->displayWidth(column) * digit + margin;
        const int width = std::max(text, header->sectionSizeHint(column));
        header->resizeSection(column, std::min(width, room));
    }
}

void DataGrid::followCurrentRow(const QModelIndex& current)
{
    if (syncing_ || !current.isValid())
        return;
    bool moved = false;
    runUiAction([&] {
        model_->moveTo(current.row());
        moved = true;
    });
    if (!moved)
        showDataSetRow();
}

void DataGrid::showDataSetRow()
{
    const int row = model_->currentRow();
    if (row < 0 || row == currentIndex().row())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

} // namespace platform
