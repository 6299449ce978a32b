#pragma once
// Told by a TamoTableView about touches on its cells and about cells leaving the window.
// Every notice does nothing unless overridden.

#include "toolkit/TamoScrollViewDelegate.h"

class TamoTableView;
class TamoTableViewCell;

class TamoTableViewDelegate : public TamoScrollViewDelegate {
  public:
    void scrollViewDidScroll(TamoScrollView* view) override {}
    void scrollViewDidZoom(TamoScrollView* view) override {}

    // A tap on the cell: it went down on the cell and came up inside the table without dragging.
    virtual void tableCellTouched(TamoTableView* table, TamoTableViewCell* cell) {}
    virtual void tableCellHighlight(TamoTableView* table, TamoTableViewCell* cell) {}
    virtual void tableCellUnhighlight(TamoTableView* table, TamoTableViewCell* cell) {}
    // Given just before the cell leaves the window and goes to the free cells.
    virtual void tableCellWillRecycle(TamoTableView* table, TamoTableViewCell* cell) {}
};
