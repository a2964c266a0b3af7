#pragma once

#include "engine/ui/TableView.h"

/// A table with a tag, by which a data source that serves several tells them apart.
class CustomTableView : public engine::TableView {
public:
    static CustomTableView* create(engine::TableViewDataSource* dataSource, engine::Size viewSize, int tag) {
        auto* table = engine::make<CustomTableView>(dataSource, viewSize);
        table->setTag(tag);
        return table;
    }
    using TableView::TableView;

    /// The data source is to fill a cell that has scrolled out of view before it builds a new one.
    bool reuseCells = false;
};
