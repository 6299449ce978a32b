#include "TamoTableViewCell.h"

TamoTableViewCell* TamoTableViewCell::create() {
    TamoTableViewCell* cell = new TamoTableViewCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}
