#pragma once

#include <QTableView>

namespace platform {

class DataSetModel;
class DataSource;

// An editable grid over the dataset of a DataSource (a DataSetModel): the grid's current row
// and the dataset's cursor go together. Selecting a row makes it the dataset's current one,
// posting the row the cursor leaves (a failure is shown in the ui layer's error box and the
// grid goes back to the dataset's row). Typing, F2 or a double click edit a cell; a click
// ticks a check box. Each column is as wide as its display width (DataSetModel::displayWidth)
// in digits of the grid's font, at least as its title and at most as the grid's visible
// width; wider columns together scroll sideways, and the user can resize each.
//
// Tab and Shift+Tab move from cell to cell; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for
// the next or the previous control of the window, an open cell editor's text stored first.
class DataGrid : public QTableView {
public:
    explicit DataGrid(QWidget* parent = nullptr);

    DataSetModel& dataSetModel() const { return *model_; }
    // Shows the source's dataset (none: an empty grid), as resync() does.
    void setDataSource(DataSource* source);

    // Reads the dataset anew (see DataSetModel::resync) and makes the dataset's current row the
    // grid's. A cell editor still open is closed without storing its text: call
    // commitEditor() before the dataset's cursor is moved other than through the grid.
    // Raises DataSetError as DataSetModel::resync does.
    void resync();

    // Stores the text of a cell editor still open into the dataset's current row (unposted)
    // and closes the editor. Nothing when no editor is open.
    void commitEditor();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void leave(bool forward);
    void followCurrentRow(const QModelIndex& current);
    void showDataSetRow();
    void dropEditor();
    void sizeColumns();

    DataSetModel* model_;
    class EditorTracker;
    EditorTracker* tracker_;
    bool syncing_ = false;
};

} // namespace platform
