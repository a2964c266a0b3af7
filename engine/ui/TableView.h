#pragma once

#include <map>

#include "engine/ui/ScrollView.h"

namespace engine {

class TableView;

/// One row of a table, anchored at (0, 0). The table places it and gives it its size.
class TableViewCell : public Node {
public:
    /// The row that it shows at present.
    int index() const { return row; }

private:
    friend class TableView;

    int row = 0;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size cellSizeForTable(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int /*index*/) { return cellSizeForTable(table); }
    /// A new cell, or one from TableView::dequeueCell(), filled for that row. Null leaves the row empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int index) = 0;
};

/// A tap on a cell is reported as highlight, unhighlight, touched, touched with touch.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellTouchedWithTouch(TableView* table, TableViewCell* cell, const Touch& touch) = 0;
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

/// A column of rows, from the top down, that has cells only for the rows in view. A hidden table reports no
/// taps.
class TableView : public ScrollView {
public:
    /// The data source is not owned, and is first asked by reloadData().
    TableView(TableViewDataSource* dataSource, Size viewSize);

    /// Not owned; may be null.
    void setDelegate(TableViewDelegate* value);

    /// Asks for the number and the sizes of the rows, and for the cells in view, afresh.
    void reloadData();
    /// A cell that has scrolled out of view, to be filled again; null when there is none.
    TableViewCell* dequeueCell();

protected:
    void onScrolled() override;
    void onPressed(const Touch& touch) override;
    void onTapped(const Touch& touch) override;
    void onTapCancelled() override;

private:
    int rowCount() const { return static_cast<int>(rowTops.size()) - 1; }
    /// The row at this height of the content: -1 above the first, rowCount() below the last.
    int rowAt(float y) const;
    void showRow(int row);
    void recycleRowsOutside(int first, int last);

    TableViewDataSource* dataSource;
    TableViewDelegate* tableDelegate = nullptr;
    /// Counted down from the top of the content, with one more entry for the bottom of the last row.
    std::vector<float> rowTops{0};
    std::map<int, TableViewCell*> cellsInView;
    std::vector<RefPtr<TableViewCell>> spareCells;
    RefPtr<TableViewCell> pressedCell;
};

}  // namespace engine
