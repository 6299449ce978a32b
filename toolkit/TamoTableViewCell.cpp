/*
 * Allocates a cell, still without an index, and initialises it.
 */
#include "toolkit/TamoTableViewCell.h"

TamoTableViewCell* TamoTableViewCell::create() {
    TamoTableViewCell* cell = new TamoTableViewCell();
    return engine::finishCreate(cell, cell->init());
}
