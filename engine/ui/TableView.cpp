/*
 * Keeps cells only for the rows in view and reuses those that scroll out. reloadData() sums the
 * row heights into rowTops; each scroll step looks up the visible range there, recycles the rows
 * outside it and asks the data source for the missing ones. A press remembers its cell until the
 * touch proves to be a tap or is cancelled.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine {

TableView::TableView(TableViewDataSource* dataSource, Size viewSize)
    : ScrollView(viewSize, ScrollDirection::Vertical), dataSource(dataSource) {}

void TableView::setDelegate(TableViewDelegate* value) {
    tableDelegate = value;
    ScrollView::setDelegate(value);
}

void TableView::reloadData() {
    // An empty range, so every cell is recycled.
    recycleRowsOutside(0, -1);
    rowTops = {0};
    const int rows = dataSource->numberOfCellsInTableView(this);
    for (int row = 0; row < rows; ++row) {
        rowTops.push_back(rowTops.back() + dataSource->tableCellSizeForIndex(this, row).height);
    }
    setContentSize({width(), rowTops.back()});
    // setContentSize() does nothing when the size is unchanged, so the rows are asked for here in
    // any case.
    onScrolled();
}

TableViewCell* TableView::dequeueCell() {
    if (spareCells.empty()) return nullptr;
    TableViewCell* cell = spareCells.back();
    // Keeps the cell alive past pop_back(), which drops the list's reference.
    autorelease(cell);
    spareCells.pop_back();
    return cell;
}

int TableView::rowAt(float y) const {
    // With rowTops {0, 100, 150} and a content height of 150, y = 30 lies 120 down; the first
    // greater entry is at 2, so the row is 1.
    const auto below = std::upper_bound(rowTops.begin(), rowTops.end(), content()->height() - y);
    return static_cast<int>(below - rowTops.begin()) - 1;
}

void TableView::onScrolled() {
    const int first = std::max(rowAt(height() - contentOffset().y), 0);
    const int last = std::min(rowAt(-contentOffset().y), rowCount() - 1);
    // Recycling first lets dequeueCell() hand out the cells that have just left.
    recycleRowsOutside(first, last);
    for (int row = first; row <= last; ++row) {
        if (!cellsInView.contains(row)) showRow(row);
    }
}

void TableView::showRow(int row) {
    TableViewCell* cell = dataSource->tableCellAtIndex(this, row);
    if (!cell) return;
    cell->row = row;
    cell->setSize(dataSource->tableCellSizeForIndex(this, row));
    const float bottom = rowTops[static_cast<std::size_t>(row) + 1];
    cellsInView[row] = content()->add(cell, {0, content()->height() - bottom});
}

void TableView::recycleRowsOutside(int first, int last) {
    std::erase_if(cellsInView, [&](const auto& entry) {
        const auto [row, cell] = entry;
        if (row >= first && row <= last) return false;
        // These callbacks run while the map is being walked, so they must not scroll or reload the
        // table.
        if (cell == pressedCell) onTapCancelled();
        if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell);
        // The spare list takes its reference before detach() removes the cell from its parent.
        spareCells.emplace_back(cell);
        cell->detach();
        return true;
    });
}

void TableView::onPressed(const Touch& touch) {
    const auto found = cellsInView.find(rowAt(content()->toNodeSpace(touch.location).y));
    if (found == cellsInView.end() || !tableDelegate) return;
    pressedCell = found->second;
    tableDelegate->tableCellHighlight(this, pressedCell);
}

void TableView::onTapped(const Touch& touch) {
    // Cleared before the handlers run, and held here, because a handler may reload the table and
    // so recycle this cell.
    const RefPtr<TableViewCell> cell = std::exchange(pressedCell, nullptr);
    if (!cell || !tableDelegate || !isShown()) return;
    tableDelegate->tableCellUnhighlight(this, cell);
    tableDelegate->tableCellTouched(this, cell);
    tableDelegate->tableCellTouchedWithTouch(this, cell, touch);
}

void TableView::onTapCancelled() {
    const RefPtr<TableViewCell> cell = std::exchange(pressedCell, nullptr);
    if (cell && tableDelegate) tableDelegate->tableCellUnhighlight(this, cell);
}

}  // namespace engine
