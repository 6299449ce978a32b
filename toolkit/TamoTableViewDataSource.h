#pragma once
// What a TamoTableView asks of the code that owns its data: the size of a cell, the cell node
// to show at an index (perhaps one taken from dequeueCell()) and the number of cells.

#include "engine/math/Size.h"

class TamoTableView;
class TamoTableViewCell;

class TamoTableViewDataSource {
  public:
    virtual ~TamoTableViewDataSource() = default;
    virtual engine::Size cellSizeForTable(TamoTableView* table, unsigned int index) = 0;
    virtual TamoTableViewCell* tableCellAtIndex(TamoTableView* table, unsigned int index) = 0;
    virtual unsigned int numberOfCellsInTableView(TamoTableView* table) = 0;
};
